#pragma once

#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"

#include <QSet>
#include <QString>
#include <optional>

// The week as the attribution screen shows it before saving: a snapshot seen
// through its pending changes. The table, the workload bar and the map all
// ask these functions, so they never disagree.

// The serial numbers of the client's machines; in creation mode machines
// marked deleted are left out.
QSet<QString> getClientMachineIds(const PlanningState& state, const QString& clientId);

// The pending operator when the machine has a pending change ("" meaning
// none), otherwise the operator of the first route holding it.
std::optional<QString> getEffectiveOperator(const PlanningState& state, const PendingChanges& pending,
                                            const QString& serialNumber);

// How many of the client's machines the operator effectively serves.
int getEffectiveMachineCount(const PlanningState& state, const PendingChanges& pending,
                             const QString& clientId, const QString& operatorId);

// Some pending change moves one of the client's machines to the operator.
bool hasPendingForOperator(const PlanningState& state, const PendingChanges& pending, const QString& clientId,
                           const QString& operatorId);

// None of the client's machines has an effective operator (true for a client
// without machines).
bool isClientUnassignedEffective(const PlanningState& state, const PendingChanges& pending,
                                 const QString& clientId);

// The client's machines are split between at least two operators.
bool isClientMultiOperatorEffective(const PlanningState& state, const PendingChanges& pending,
                                    const QString& clientId);

// Machines of the week (in creation mode without deleted ones) that nobody
// effectively serves.
int getEffectiveUnassignedCount(const PlanningState& state, const PendingChanges& pending);
