/*
 * Keeps undo and redo as two stacks of whole snapshots around the current one. A new change pushes
 * the current snapshot on the undo stack, and undo() and redo() move snapshots from one stack to
 * the other.
 */
#include "domain/route_planning/pending_changes_history.h"

namespace {
// Undo steps kept; a day of planning stays far below it.
constexpr qsizetype maxSteps = 500;
} // namespace

void PendingChangesHistory::record(PendingChanges next) {
    // Equality covers order, operators and weeks, so giving a machine the same operator on another
    // week does make a step.
    if (next == m_current)
        return;
    m_undo.append(m_current);
    // The 501st step pushes out the oldest one.
    if (m_undo.size() > maxSteps)
        m_undo.removeFirst();
    // The redo snapshots followed from the state being replaced and no longer lead on from the new
    // one.
    m_redo.clear();
    m_current = std::move(next);
}

void PendingChangesHistory::assign(const QList<QString>& serialNumbers, const QString& operatorId,
                                   IsoWeek week) {
    PendingChanges next = m_current;
    for (const QString& serial : serialNumbers)
        next.set(serial, operatorId, week);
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

void PendingChangesHistory::keepUnsaved(const PendingChanges& saved) {
    m_current = m_current.withoutSaved(saved);
    forgetSteps();
}

void PendingChangesHistory::forgetSteps() {
    m_undo.clear();
    m_redo.clear();
}

PendingChanges withClientAssigned(const PlanningState& state, PendingChanges pending, const QString& clientId,
                                  const QString& operatorId) {
    const IsoWeek week{state.year(), state.weekNumber()};
    // New entries join in the client's machine order; a machine already pending keeps its place.
    for (const QString& serial : state.machineSerialsOfClient(clientId))
        if (!state.isMachineDeleted(serial))
            pending.set(serial, operatorId, week);
    return pending;
}
