#include "shared/utils/task_scope.h"

#include <QDebug>

TaskScope::TaskScope() : m_state(std::make_shared<State>()) {}

TaskScope::~TaskScope() {
    cancel();
}

void TaskScope::cancel() {
    m_state->cancelled = true;
    m_state->requests->cancel();
}

void TaskScope::start(QCoro::Task<> task) {
    // Dropping the wrapper's Task detaches it: its frame frees itself when it
    // ends, which it does once the work it waits for is over.
    static_cast<void>(launched(m_state, std::move(task)));
}

QCoro::Task<> TaskScope::launched(std::shared_ptr<State> state, QCoro::Task<> task) {
    ++state->running;
    try {
        co_await std::move(task);
    } catch (const TaskCancelled&) {
    } catch (const std::exception& error) {
        qWarning() << "[tasks] unreported failure:" << error.what();
    } catch (...) {
        qWarning() << "[tasks] unreported failure";
    }
    --state->running;
}
