#pragma once

#include "domain/clients/client.h"
#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"

#include <QList>
#include <QString>

// One row of the attribution table: a client and, per operator (in operator
// order), how many of its machines that operator effectively serves and
// whether a pending change sends one there. Computed in one pass over the
// client's machines, so redrawing after an assignment stays cheap.
struct AttributionRow {
    Client client;
    QList<int> counts;
    QList<bool> pending;
    bool multiOperator = false; // isClientMultiOperatorEffective
    bool unassigned = false;    // isClientUnassignedEffective
    // One of its machines has no effective operator: work left to plan.
    bool hasUnassignedMachine = false;
    bool withoutCoordinates = false;

    int count(int operatorIndex) const { return counts.value(operatorIndex); }
    bool isPending(int operatorIndex) const { return pending.value(operatorIndex); }
};

// The rows of the table: the clients in order, without deleted ones in
// creation mode.
QList<AttributionRow> attributionRows(const PlanningState& state, const PendingChanges& pending);
AttributionRow attributionRow(const PlanningState& state, const PendingChanges& pending,
                              const Client& client);

// The indicators above the attribution table.
// Machines of the week: in creation mode without deleted ones.
int indicatorMachineTotal(const PlanningState& state);
// "moy. 3.5/op.": the total per operator with one decimal, "moy. 0/op."
// without operators. French in both languages.
QString averagePerOperatorText(const PlanningState& state);
// "tout assigné", "1 non assignée", "2 non assignées": French in both languages.
QString unassignedText(int unassignedCount);
