#include "domain/route_planning/pending_changes_history.h"

namespace {
// Undo steps kept; a day of planning stays far below it.
constexpr qsizetype maxSteps = 500;
} // namespace

void PendingChangesHistory::record(PendingChanges next) {
    if (next == m_current)
        return;
    m_undo.append(m_current);
    if (m_undo.size() > maxSteps)
        m_undo.removeFirst();
    m_redo.clear();
    m_current = std::move(next);
}

void PendingChangesHistory::assign(const QList<QString>& serialNumbers, const QString& operatorId) {
    PendingChanges next = m_current;
    for (const QString& serial : serialNumbers)
        next.set(serial, operatorId);
    record(std::move(next));
}

void PendingChangesHistory::undo() {
    if (m_undo.isEmpty())
        return;
    m_redo.append(m_current);
    m_current = m_undo.takeLast();
}

void PendingChangesHistory::redo() {
    if (m_redo.isEmpty())
        return;
    m_undo.append(m_current);
    m_current = m_redo.takeLast();
}

void PendingChangesHistory::clear() {
    m_current.clear();
    forgetSteps();
}

void PendingChangesHistory::forgetSteps() {
    m_undo.clear();
    m_redo.clear();
}

PendingChanges withClientAssigned(const PlanningState& state, PendingChanges pending, const QString& clientId,
                                  const QString& operatorId) {
    for (const QString& serial : state.machineSerialsOfClient(clientId))
        pending.set(serial, operatorId);
    return pending;
}
