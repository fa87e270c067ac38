#include "shared/utils/abort_set.h"

#include <QTimer>
#include <algorithm>

namespace {
// Kept alive by the Ambient that installed it.
thread_local AbortSet* ambientSet = nullptr;
} // namespace

std::shared_ptr<AbortSet> AbortSet::ambient() {
    return ambientSet != nullptr ? ambientSet->shared_from_this() : nullptr;
}

AbortSet::Entry AbortSet::enlist(std::function<void()> abort) {
    m_entries.emplace_back(++m_lastId, std::move(abort));
    if (m_cancelled)
        scheduleAborts();
    return Entry(shared_from_this(), m_lastId);
}

void AbortSet::cancel() {
    m_cancelled = true;
    if (!m_entries.empty())
        scheduleAborts();
}

void AbortSet::leave(std::uint64_t id) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found != m_entries.end())
        m_entries.erase(found);
}

void AbortSet::scheduleAborts() {
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, [self = shared_from_this()] { self->abortAll(); });
}

void AbortSet::abortAll() {
    m_scheduled = false;
    // One at a time, each taken out before it runs: an abort resumes the
    // coroutines that awaited its request, which may end other requests of
    // the set (their entries leave) or start new ones (they are aborted too).
    while (!m_entries.empty()) {
        std::function<void()> abort = std::move(m_entries.front().second);
        m_entries.erase(m_entries.begin());
        abort();
    }
}

AbortSet::Entry& AbortSet::Entry::operator=(Entry&& other) noexcept {
    if (this != &other) {
        leave();
        m_set = std::move(other.m_set);
        m_id = other.m_id;
    }
    return *this;
}

void AbortSet::Entry::leave() {
    if (const std::shared_ptr<AbortSet> set = std::exchange(m_set, nullptr))
        set->leave(m_id);
}

AbortSet::Ambient::Ambient(std::shared_ptr<AbortSet> set) : m_set(std::move(set)), m_previous(ambientSet) {
    ambientSet = m_set.get();
}

AbortSet::Ambient::~Ambient() {
    ambientSet = m_previous;
}
