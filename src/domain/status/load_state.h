#pragma once

#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <concepts>
#include <exception>
#include <optional>

// What a pane's body shows about its data: whether a load runs, how the last
// load failed, and whether some other long operation holds the progress
// indicator. Only the latest load publishes: a load replaced by a newer one
// (a second Refresh) neither records its outcome nor keeps the indicator up.
//
//     LoadState::Load load = m_loadState.startLoad();
//     std::optional<QList<Category>> records =
//         co_await load.run(m_tasks, [&] { return m_api->getCategories(); });
//     if (!records)
//         co_return;              // failed (recorded) or replaced
//     m_records = keepActive(*records);
//     load.succeed();
class LoadState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
public:
    class Load;
    class Hold;

    explicit LoadState(QObject* parent = nullptr);

    // Loading on and the failure cleared, as one change; an earlier load
    // still running is replaced.
    Load startLoad();
    // Keeps the progress indicator up for as long as the hold lives.
    Hold holdBusy();
    // The failure of an action other than a load (a write), shown as a
    // failed load's is, until the next load starts or clearFailure(). A
    // running load is not ended by it.
    void recordFailure(std::exception_ptr failure);
    void clearFailure();

    bool isLoading() const { return m_loading; }
    int busyCount() const { return m_busy; }
    bool showsProgress() const { return m_loading || m_busy > 0; }
    // The failure of the last load, null when it succeeded or runs.
    std::exception_ptr failure() const { return m_failure; }
    QString failureText() const { return m_failureText; }
    bool hasFailure() const { return m_failure != nullptr; }

Q_SIGNALS:
    // One signal per change, so a view redraws once.
    void changed();

private:
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    void finish(quint64 generation, std::exception_ptr failure);
    void release();

    quint64 m_generation = 0;
    bool m_loading = false;
    int m_busy = 0;
    std::exception_ptr m_failure;
    QString m_failureText;
};

// One load. It ends with succeed() or a failure inside run(); leaving it
// otherwise (an early return) ends it as a success without data.
class LoadState::Load {
public:
    Load(Load&& other) noexcept;
    Load& operator=(Load&&) = delete;
    Load(const Load&) = delete;
    ~Load();

    // Still the latest load of a living state.
    bool isCurrent() const { return m_state && m_state->isCurrent(m_generation); }

    // Starts one request of the load on behalf of the owner of `scope` (see
    // TaskScope::guard) and awaits it. Gives the result while this load is
    // current; gives nothing when the load was replaced, or when the request
    // failed (the failure is then recorded and the load over).
    template <typename Start>
    requires std::invocable<Start&>
    auto run(const TaskScope& scope, Start&& start) {
        return settle(scope.guard(std::forward<Start>(start)));
    }
    // The same for a task that is not the owner's own request (another
    // controller's work): awaited through the scope, not ended with it.
    template <typename T> QCoro::Task<std::optional<T>> run(const TaskScope& scope, QCoro::Task<T> task) {
        return settle(scope.guard(std::move(task)));
    }

    // The data is in place: loading ends.
    void succeed() { end(nullptr); }
    // For a load that awaits its requests itself: records the failure
    // (when the load is still current) and ends it.
    void fail(std::exception_ptr failure) { end(std::move(failure)); }

private:
    friend class LoadState;
    Load(LoadState* state, quint64 generation) : m_state(state), m_generation(generation) {}
    void end(std::exception_ptr failure);

    template <typename T> QCoro::Task<std::optional<T>> settle(QCoro::Task<T> guarded) {
        std::exception_ptr failure;
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(guarded));
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!isCurrent())
            co_return std::nullopt;
        if (failure) {
            end(failure);
            co_return std::nullopt;
        }
        co_return value;
    }

    QPointer<LoadState> m_state;
    quint64 m_generation;
    bool m_ended = false;
};

// Holds the progress indicator for an operation other than a load.
class LoadState::Hold {
public:
    Hold(Hold&& other) noexcept : m_state(other.m_state) { other.m_state = nullptr; }
    Hold& operator=(Hold&&) = delete;
    Hold(const Hold&) = delete;
    ~Hold();

private:
    friend class LoadState;
    explicit Hold(LoadState* state) : m_state(state) {}
    // Null when the state went first (its owner is gone).
    QPointer<LoadState> m_state;
};
