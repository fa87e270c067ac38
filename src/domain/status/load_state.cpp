#include "domain/status/load_state.h"

#include "domain/status/connection_error.h"

LoadState::LoadState(QObject* parent) : QObject(parent) {}

LoadState::Load LoadState::startLoad() {
    ++m_generation;
    m_loading = true;
    m_failure = nullptr;
    m_failureText.clear();
    Q_EMIT changed();
    return Load(this, m_generation);
}

void LoadState::recordFailure(std::exception_ptr failure) {
    m_failureText = ::failureText(failure);
    m_failure = std::move(failure);
    Q_EMIT changed();
}

void LoadState::clearFailure() {
    if (!m_failure)
        return;
    m_failure = nullptr;
    m_failureText.clear();
    Q_EMIT changed();
}

LoadState::Hold LoadState::holdBusy() {
    ++m_busy;
    Q_EMIT changed();
    return Hold(this);
}

void LoadState::finish(quint64 generation, std::exception_ptr failure) {
    // The m_loading test lets the first outcome stand: after run() has recorded a failure, a later
    // succeed() on the same load cannot clear it.
    if (!isCurrent(generation) || !m_loading)
        return;
    m_loading = false;
    // The text is taken before the move empties the pointer. The :: reaches the free function,
    // which the member of the same name hides.
    m_failureText = ::failureText(failure);
    m_failure = std::move(failure);
    Q_EMIT changed();
}

void LoadState::release() {
    // Holds may overlap: with two alive, the first to end leaves 1 and the indicator stays up.
    --m_busy;
    Q_EMIT changed();
}

LoadState::Load::Load(Load&& other) noexcept
    : m_state(other.m_state), m_generation(other.m_generation), m_ended(other.m_ended) {
    // Otherwise the moved-from object's destructor would end the load that the new object still
    // runs.
    other.m_ended = true;
}

LoadState::Load::~Load() {
    if (!m_ended)
        end(nullptr);
}

void LoadState::Load::end(std::exception_ptr failure) {
    m_ended = true;
    if (m_state)
        m_state->finish(m_generation, std::move(failure));
}

LoadState::Hold::~Hold() {
    if (m_state)
        m_state->release();
}
