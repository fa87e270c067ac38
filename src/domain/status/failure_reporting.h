#pragma once

#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QString>
#include <functional>

// What happens to a failure once its text is published.
enum class AfterFailure {
    absorb,  // the operation "never fails": the published text is all
    rethrow, // the caller also gets the failure, e.g. for a notice
};

// Awaits `task` for the owner of `scope`. On failure the failure's text form
// (the one error views and notices show) goes to `publish`, then the failure
// is absorbed or rethrown. Returns whether the task succeeded.
//
// This is the catch clause of an owner's coroutines: a cancellation (the
// owner is gone) passes through untouched and nothing is published.
QCoro::Task<bool> runReportingFailure(const TaskScope& scope, QCoro::Task<> task,
                                      std::function<void(const QString&)> publish, AfterFailure after);
