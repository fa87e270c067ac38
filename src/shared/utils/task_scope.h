#pragma once

#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// Thrown at an await of a TaskScope that was cancelled: the object that
// started the work is gone, so the coroutine unwinds instead of going on.
class TaskCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "task cancelled: its owner is gone"; }
};

// The coroutines of one object (a controller, a pane), tied to its life.
// Make it the object's last member, so it is destroyed first.
//
//     m_tasks.start(loadWeekData());                    // owned start
//     const auto routes = co_await m_tasks.guard(m_api->getRoutes());
//
// start() is the one way to launch work without awaiting it. guard() is how
// the object's own coroutines await anything outside themselves (a request,
// a request group): the guarded task runs to its end, and the awaiting
// coroutine is resumed normally only while the scope lives; once the scope
// is gone it is resumed with TaskCancelled instead, so no statement after
// the await runs on a destroyed object.
//
// Why unwinding rather than destroying the suspended frames: with QCoro 0.8 a
// task that awaits another leaves a bare continuation handle in the awaited
// task, and a task's frame outlives its Task object until it ends. Destroying
// a suspended frame would leave those handles dangling (use after free when
// the request ends), and never resuming it would leak the frame and everything
// it holds. Unwinding lets every frame end and free itself once the request
// it waits for is over; the cost is that, for a moment, catch handlers and
// destructors of locals still run. Hence the two rules for an object's
// coroutines: a catch handler lets TaskCancelled through untouched (use the
// failure-reporting helper rather than a bare catch (...)), and a local whose
// destructor reaches the object checks that the object still exists
// (a QPointer, or a LoadState hold).
class TaskScope {
public:
    TaskScope();
    // Cancels: the owner's coroutines never resume into its code again.
    ~TaskScope();
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

    // Starts a task that nobody awaits. Its failure is logged (work started
    // this way should report its own failures); a cancellation is silent.
    void start(QCoro::Task<> task);

    // Awaits `task` on behalf of the owner: its result or failure when the
    // scope still lives, TaskCancelled when it is gone.
    template <typename T> QCoro::Task<T> guard(QCoro::Task<T> task) const {
        return guarded<T>(m_state, std::move(task));
    }

    // Cancels now, ahead of destruction.
    void cancel();
    bool isCancelled() const { return m_state->cancelled; }
    // Tasks started here that have not ended yet.
    int running() const { return m_state->running; }

private:
    struct State {
        bool cancelled = false;
        int running = 0;
    };

    static QCoro::Task<> launched(std::shared_ptr<State> state, QCoro::Task<> task);

    template <typename T>
    static QCoro::Task<T> guarded(std::shared_ptr<const State> state, QCoro::Task<T> task) {
        std::exception_ptr failure;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await std::move(task);
            } catch (...) {
                failure = std::current_exception();
            }
            if (state->cancelled)
                throw TaskCancelled();
            if (failure)
                std::rethrow_exception(failure);
        } else {
            std::optional<T> value;
            try {
                value.emplace(co_await std::move(task));
            } catch (...) {
                failure = std::current_exception();
            }
            if (state->cancelled)
                throw TaskCancelled();
            if (failure)
                std::rethrow_exception(failure);
            co_return std::move(*value);
        }
    }

    std::shared_ptr<State> m_state;
};
