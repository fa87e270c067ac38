/*
 * Awaits a task through its owner's scope and, when it fails, publishes the failure's text before
 * dropping the failure or throwing it on.
 */
#include "domain/status/failure_reporting.h"

#include "domain/status/connection_error.h"

#include <exception>

QCoro::Task<bool> runReportingFailure(const TaskScope& scope, QCoro::Task<> task,
                                      std::function<void(const QString&)> publish, AfterFailure after) {
    std::exception_ptr failure;
    try {
        // TaskCancelled needs its own handler ahead of the catch-all, which would otherwise store
        // the cancellation and publish it as a failure.
        co_await scope.guard(std::move(task));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    publish(failureText(failure));
    if (after == AfterFailure::rethrow)
        std::rethrow_exception(failure);
    co_return false;
}
