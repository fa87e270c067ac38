/*
 * Works out who would serve each machine if the pending changes were saved, by laying them over
 * the operators the routes give. The questions about one client's operators walk its machine list
 * from the snapshot and resolve serials through getEffectiveOperator, except
 * hasPendingForOperator, which looks at the pending values alone. The unassigned total instead
 * starts from the snapshot's tally and corrects it for machines with a pending change.
 */
#include "domain/route_planning/effective_assignment.h"

QSet<QString> getClientMachineIds(const PlanningState& state, const QString& clientId) {
    const QList<QString> serials = state.machineSerialsOfClient(clientId);
    return QSet<QString>(serials.begin(), serials.end());
}

std::optional<QString> getEffectiveOperator(const PlanningState& state, const PendingChanges& pending,
                                            const QString& serialNumber) {
    // Tests whether an entry exists, not its text: a pending "" still enters this branch, so it
    // hides the route operator instead of falling through to it.
    if (const std::optional<QString> pendingOperator = pending.value(serialNumber)) {
        if (pendingOperator->isEmpty())
            return std::nullopt;
        return pendingOperator;
    }
    return state.routeOperatorOf(serialNumber);
}

int getEffectiveMachineCount(const PlanningState& state, const PendingChanges& pending,
                             const QString& clientId, const QString& operatorId) {
    int count = 0;
    // An optional without a value equals no string, so a machine whose effective operator is none
    // is not counted, even for an empty operatorId.
    for (const QString& serial : state.machineSerialsOfClient(clientId))
        if (getEffectiveOperator(state, pending, serial) == operatorId)
            ++count;
    return count;
}

bool hasPendingForOperator(const PlanningState& state, const PendingChanges& pending, const QString& clientId,
                           const QString& operatorId) {
    // Compares the raw pending value, so an untouched machine matches nothing, while an empty
    // operatorId finds machines pending to nobody.
    for (const QString& serial : state.machineSerialsOfClient(clientId))
        if (pending.value(serial) == operatorId)
            return true;
    return false;
}

bool isClientUnassignedEffective(const PlanningState& state, const PendingChanges& pending,
                                 const QString& clientId) {
    for (const QString& serial : state.machineSerialsOfClient(clientId))
        if (getEffectiveOperator(state, pending, serial))
            return false;
    return true;
}

bool isClientMultiOperatorEffective(const PlanningState& state, const PendingChanges& pending,
                                    const QString& clientId) {
    std::optional<QString> first;
    // Machines without an operator are skipped rather than treated as a second one: A, none, A is
    // not split, while A, none, B is.
    for (const QString& serial : state.machineSerialsOfClient(clientId)) {
        const std::optional<QString> op = getEffectiveOperator(state, pending, serial);
        if (!op)
            continue;
        if (!first)
            first = op;
        else if (*first != *op)
            return true;
    }
    return false;
}

int getEffectiveUnassignedCount(const PlanningState& state, const PendingChanges& pending) {
    const RouteTally& tally = state.routeTally();
    int count = tally.unassigned;
    for (const QString& serial : pending.serialNumbers()) {
        // A serial without a counted record is not part of tally.unassigned, so its pending change
        // must not shift the total.
        if (!tally.countedRecords.contains(serial))
            continue;
        const bool before = !state.routeOperatorOf(serial);
        const bool after = pending.value(serial).value_or(QString()).isEmpty();
        // Taking a machine from A to "" adds 1, giving an unassigned one to B subtracts 1, and
        // moving it from A to B leaves the total alone.
        count += int(after) - int(before);
    }
    return count;
}
