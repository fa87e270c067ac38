/*
 * Computes each operator's machine and client counts as they would stand after saving, without
 * recounting the whole week. changesOf turns the pending changes into signed differences per
 * operator, workloadOf adds one operator's difference to its saved tally, and
 * computeEffectiveWorkloads does this for the state's operators in their order. Differences for an
 * operator id that is not loaded are computed but not picked up.
 */
#include "domain/route_planning/operator_workload.h"

#include <QHash>
#include <QSet>

namespace {

// What the pending changes add to (or take from) one operator's routes.
struct WorkloadChange {
    // A net difference, negative when the operator loses more machines than it gains.
    int machines = 0;
    QHash<QString, int> machinesOfClient;
    bool hasPending = false;

    void add(const std::optional<QString>& clientId, int step) {
        machines += step;
        // A record without a client still moves the machine count but touches no client count.
        if (clientId)
            machinesOfClient[*clientId] += step;
    }
};

// The saved routes' tally stays as it is; each pending change only moves its
// own machine records from their route operator to their pending one.
QHash<QString, WorkloadChange> changesOf(const PlanningState& state, const PendingChanges& pending) {
    QHash<QString, WorkloadChange> changes;
    const RouteTally& tally = state.routeTally();
    for (const QString& serial : pending.serialNumbers()) {
        const auto records = tally.countedRecords.constFind(serial);
        // The saved tally holds nothing for such a serial, so there is nothing to move.
        if (records == tally.countedRecords.constEnd())
            continue;
        const std::optional<QString> from = state.routeOperatorOf(serial);
        const QString to = pending.value(serial).value_or(QString());
        // Moves one machine per record, as the saved tally counts them: a serial shared by two
        // records shifts the counts by 2.
        for (const std::optional<QString>& clientId : *records) {
            // When the pending operator equals the route operator, this -1 and the +1 below cancel
            // out, yet hasPending is still set.
            if (from && !from->isEmpty())
                changes[*from].add(clientId, -1);
            if (!to.isEmpty()) {
                // Taken after the lookup of the old operator, because inserting into the hash can
                // invalidate references to its values.
                WorkloadChange& change = changes[to];
                change.add(clientId, +1);
                change.hasPending = true;
            }
        }
    }
    return changes;
}

OperatorWorkload workloadOf(const QString& operatorId, const RouteTally::OfOperator& saved,
                            const WorkloadChange& change) {
    OperatorWorkload workload{operatorId};
    workload.machineCount = saved.machines + change.machines;
    // The size is the number of distinct clients because the tally creates a client's entry only
    // when counting a machine for it, so no saved entry is zero.
    workload.clientCount = int(saved.machinesOfClient.size());
    for (auto it = change.machinesOfClient.cbegin(); it != change.machinesOfClient.cend(); ++it) {
        const int before = saved.machinesOfClient.value(it.key());
        const int after = before + it.value();
        // The client count moves only when a client appears or disappears: 2 saved machines with
        // -2 drop the client, 0 with +1 add it, and 2 with -1 change nothing.
        if (before == 0 && after > 0)
            ++workload.clientCount;
        else if (before > 0 && after == 0)
            --workload.clientCount;
    }
    workload.hasPending = change.hasPending;
    return workload;
}

} // namespace

QList<OperatorWorkload> computeEffectiveWorkloads(const PlanningState& state, const PendingChanges& pending) {
    const RouteTally& tally = state.routeTally();
    const QHash<QString, WorkloadChange> changes = changesOf(state, pending);
    // Shared empty values for operators missing from either hash; being lvalues, they let the
    // conditionals below pass references without copying.
    static const RouteTally::OfOperator nothingSaved;
    static const WorkloadChange nothingPending;
    QList<OperatorWorkload> workloads;
    workloads.reserve(state.operators().size());
    QSet<QString> seen;
    for (const Operator& op : state.operators()) {
        // The first of two operators sharing an id gets the work, as with the colours.
        if (seen.contains(op.employeeId)) {
            // A repeated id still gets a row, with zero counts, so the result matches
            // state.operators() position by position.
            workloads.append({op.employeeId});
            continue;
        }
        seen.insert(op.employeeId);
        const auto saved = tally.byOperator.constFind(op.employeeId);
        const auto change = changes.constFind(op.employeeId);
        workloads.append(workloadOf(op.employeeId, saved == tally.byOperator.cend() ? nothingSaved : *saved,
                                    change == changes.cend() ? nothingPending : *change));
    }
    return workloads;
}
