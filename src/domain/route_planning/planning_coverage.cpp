/*
 * Counts the live records of a week and how many of them its routes hold. One template serves
 * clients and machines; the callers give it the records, the routed ids and a way to read an id.
 */
#include "domain/route_planning/planning_coverage.h"

namespace {

template <typename Record, typename IdOf>
PlanningCoverage coverage(const QList<Record>& records, const QSet<QString>& assignedIds, IdOf idOf) {
    PlanningCoverage result;
    // One record per id: the server may list an id twice, the routes hold it once.
    QSet<QString> seen;
    for (const Record& record : records) {
        // Tested before the id is marked as seen, so a deleted record cannot hide a live one with
        // the same id.
        if (record.isDeleted())
            continue;
        const QString id = idOf(record);
        if (seen.contains(id))
            continue;
        seen.insert(id);
        ++result.total;
        if (assignedIds.contains(id))
            ++result.assigned;
    }
    return result;
}

} // namespace

PlanningCoverage clientCoverage(const PlanningState& state) {
    return coverage(state.clients(), state.assignedClientIds(), [](const Client& c) { return c.clientId; });
}

PlanningCoverage machineCoverage(const PlanningState& state) {
    return coverage(state.machines(), state.assignedMachineIds(), [](const Machine& m) { return m.serialNumber; });
}
