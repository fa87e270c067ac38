#pragma once

#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"

#include <QList>
#include <QString>

// What one operator will serve this week once the pending changes are saved.
struct OperatorWorkload {
    QString operatorId;
    int machineCount = 0;
    // Distinct clients of those machines: a client split between two
    // operators counts once for each.
    int clientCount = 0;
    // One of the counted machines got its operator from a pending change.
    bool hasPending = false;

    bool operator==(const OperatorWorkload&) const = default;
};

// One workload per operator of the state, in operator order, also for
// operators with nothing to do. Machines without an effective operator, or
// whose operator is not a loaded one, count for nobody; in creation mode
// deleted machines are skipped.
QList<OperatorWorkload> computeEffectiveWorkloads(const PlanningState& state, const PendingChanges& pending);
