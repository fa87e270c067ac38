#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The requests in flight on behalf of one owner (a TaskScope's), so that
// they end with it instead of holding a connection open until their reply
// or their time-out. The set knows nothing of HTTP: whoever starts a request
// enlists one abort callback for it, and the entry leaves the set when the
// request ends, so the set never keeps a finished request (nor, through a
// QPointer in the callback, a reply) alive.
//
// Which set a request belongs to is the *ambient* set: the one made current,
// for a synchronous stretch of code, by an Ambient on the stack. TaskScope's
// guard() makes its own set ambient while it starts the owner's request, and
// the HTTP transport makes a request's set ambient again while it resumes the
// request's coroutine, so that a request started from that continuation (the
// second of two sequential ones) belongs to the same owner. An Ambient never
// lives across a suspension: outside these stretches there is none.
//
// The aborts of a cancelled set run from the event loop, never from within
// cancel(): cancel() comes from an owner's destructor, and aborting resumes
// the coroutines that awaited the requests, which must not unwind into an
// object still half destroyed (see task_scope.h).
class AbortSet : public std::enable_shared_from_this<AbortSet> {
public:
    class Entry;
    class Ambient;

    AbortSet() = default;
    AbortSet(const AbortSet&) = delete;
    AbortSet& operator=(const AbortSet&) = delete;

    // The set the code running now works for; null outside any.
    static std::shared_ptr<AbortSet> ambient();

    // Adds a request in flight, ended by `abort`; it stays until the entry
    // goes. In a cancelled set, the request is aborted as soon as the event
    // loop runs. The set must be owned by a shared_ptr.
    [[nodiscard]] Entry enlist(std::function<void()> abort);

    // Aborts every request enlisted, now and from now on.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // Requests enlisted that have not ended yet.
    int size() const { return int(m_entries.size()); }

private:
    void leave(std::uint64_t id);
    void scheduleAborts();
    void abortAll();

    std::vector<std::pair<std::uint64_t, std::function<void()>>> m_entries;
    std::uint64_t m_lastId = 0;
    bool m_cancelled = false;
    bool m_scheduled = false;
};

// One request's place in its set; leaves it when destroyed or left.
class AbortSet::Entry {
public:
    Entry() = default;
    Entry(Entry&& other) noexcept : m_set(std::move(other.m_set)), m_id(other.m_id) {}
    Entry& operator=(Entry&& other) noexcept;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { leave(); }

    void leave();

private:
    friend class AbortSet;
    Entry(std::shared_ptr<AbortSet> set, std::uint64_t id) : m_set(std::move(set)), m_id(id) {}

    std::shared_ptr<AbortSet> m_set;
    std::uint64_t m_id = 0;
};

// Makes `set` (null: none) the ambient set until it goes, then restores the
// one before: nesting is safe. Keeps the set alive meanwhile.
class AbortSet::Ambient {
public:
    explicit Ambient(std::shared_ptr<AbortSet> set);
    ~Ambient();
    Ambient(const Ambient&) = delete;
    Ambient& operator=(const Ambient&) = delete;

private:
    std::shared_ptr<AbortSet> m_set;
    AbortSet* m_previous;
};
