#pragma once

#include "shared/utils/abort_set.h"

#include <QCoroTask>
#include <concepts>
#include <exception>
#include <functional>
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
//     const auto routes = co_await m_tasks.guard([&] { return m_api->getRoutes(); });
//     co_await m_tasks.guard(m_host->confirm(question)); // someone else's work
//
// start() is the one way to launch work without awaiting it. guard() is how
// the object's own coroutines await anything outside themselves (a request,
// a request group, a dialog): the guarded task runs to its end, and the
// awaiting coroutine is resumed normally only while the scope lives; once
// the scope is gone it is resumed with TaskCancelled instead, so no
// statement after the await runs on a destroyed object.
//
// Reads end with the scope (a write goes on to its end: the HTTP transport
// enlists only GET and HEAD requests). Tasks are eager: by the time guard() is
// handed a task, its request is already sent, and nothing tells whose it is.
// So the owner's requests are started *inside* guard(), which is given the
// function that starts them: while it runs, the scope's abort set is the
// ambient one (abort_set.h), and every request the HTTP transport sends
// meanwhile enlists there, as does any request sent later from a coroutine
// resumed by one of their replies (a helper's second, sequential request).
// When the scope goes or is cancelled, those still in flight are aborted on
// the event loop's next turn: the server sees the connection closed at once,
// and the awaiting coroutines unwind (the abort's TransportError becomes
// TaskCancelled here, like any outcome once the scope is cancelled). Give
// guard() the task itself only for work that is not the owner's to end: a
// dialog, another controller's task (whose own scope owns its requests).
// Requests that an owner's coroutine sends after any other kind of
// suspension (a timer, a dialog) and outside guard() belong to no one, and
// run to their reply or their time-out.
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
// (a QPointer, or a LoadState hold). Aborting the requests keeps to this: an
// abort runs from the event loop once the owner's destructor has returned,
// so the frames unwind as they would at the reply, only sooner.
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

    // Starts the task `start()` returns on behalf of the owner, then awaits
    // it as above: the requests it sends are aborted when the scope goes.
    // `start` is called at once and not kept (a lambda capturing by
    // reference is fine).
    template <typename Start>
    requires std::invocable<Start&>
    auto guard(Start&& start) const { return guard(startOnBehalf(start)); }

    // Cancels now, ahead of destruction.
    void cancel();
    bool isCancelled() const { return m_state->cancelled; }
    // Tasks started here that have not ended yet.
    int running() const { return m_state->running; }

private:
    struct State {
        bool cancelled = false;
        int running = 0;
        // The requests in flight on the owner's behalf.
        std::shared_ptr<AbortSet> requests = std::make_shared<AbortSet>();
    };

    template <typename Start> std::invoke_result_t<Start&> startOnBehalf(Start& start) const {
        const AbortSet::Ambient ambient(m_state->requests);
        return std::invoke(start);
    }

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
