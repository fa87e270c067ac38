#pragma once

#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"

#include <QList>
#include <QString>

// The attribution screen's pending changes with their undo and redo steps.
// Each step keeps the whole map as it was, so undoing restores the order of
// the machines exactly. A change that alters nothing makes no step. Saving,
// resetting and changing the week start over (clear()).
class PendingChangesHistory {
public:
    const PendingChanges& current() const { return m_current; }

    // Makes `next` the pending changes, as one undoable step.
    void record(PendingChanges next);
    // One step: every machine in `serialNumbers` pending to `operatorId`,
    // made on `week`.
    void assign(const QList<QString>& serialNumbers, const QString& operatorId, IsoWeek week);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // Nothing happens when there is nothing to undo (redo).
    void undo();
    void redo();

    // No pending change and no step left to undo or redo.
    void clear();
    // Forgets the steps, keeps the pending changes (after a failed save, say).
    void forgetSteps();
    // After a save of `saved`: what the user changed since stays pending,
    // without undo steps (they would bring back what the server now holds).
    void keepUnsaved(const PendingChanges& saved);

private:
    PendingChanges m_current;
    QList<PendingChanges> m_undo;
    QList<PendingChanges> m_redo;
};

// The pending changes after sending every machine of the client that the
// assignment dialog would let the user select (none marked deleted) to
// `operatorId`, "" meaning to nobody; made on the state's week.
PendingChanges withClientAssigned(const PlanningState& state, PendingChanges pending, const QString& clientId,
                                  const QString& operatorId);
