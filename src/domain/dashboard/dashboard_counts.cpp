/*
 * Makes one pass over each list and adds up the dashboard's figures without keeping any state
 * between calls. Clients and machines in the bin are skipped before any counter moves, while the
 * route total takes the whole list. One record can raise several counters, as each badge has its
 * own test.
 */
#include "domain/dashboard/dashboard_counts.h"

#include "domain/machines/completion_rules.h"

#include <QSet>

namespace {

bool isEmpty(const std::optional<QString>& value) {
    return !value || value->isEmpty();
}

} // namespace

DashboardCounts computeDashboardCounts(const QList<Client>& clients, const QList<Machine>& machines,
                                       const QList<RouteModel>& routes, const IsoWeek& currentWeek) {
    DashboardCounts counts;
    counts.routes = int(routes.size());

    // Records in the bin are out of every list the cards open: counting
    // them would point a badge at machines nobody can find.
    for (const Client& client : clients) {
        if (client.isDeleted())
            continue;
        ++counts.clients;
        if (client.criticalMachineCount > 0)
            ++counts.criticalClients;
        // One client adds one here however many of these are missing: no zone and no position
        // still count as 1.
        if (isEmpty(client.zoneId) || isEmpty(client.visitId) || !client.latitude || !client.longitude ||
            client.frictionMachineCount > 0)
            ++counts.frictionClients;
        if (isEmpty(client.phone) || isEmpty(client.email))
            ++counts.comfortClients;
    }

    QSet<QString> duplicatePrefixes;
    for (const Machine& machine : machines) {
        if (machine.isDeleted())
            continue;
        ++counts.machines;
        if (isEmpty(machine.clientId))
            ++counts.machinesWithoutClient;
        if (isEmpty(machine.locationId))
            ++counts.machinesWithoutLocation;
        switch (getSerialIssue(machine.serialNumber)) {
        case SerialIssue::temporary:
            ++counts.temporarySerials;
            break;
        case SerialIssue::duplicate:
            // Groups are counted, not machines: the text before the first colon is the key, so
            // "A:1", "A:2" and "B:1" give 2 groups.
            duplicatePrefixes.insert(machine.serialNumber.section(QLatin1Char(':'), 0, 0));
            break;
        case SerialIssue::none:
            break;
        }
    }
    counts.duplicateSerialGroups = int(duplicatePrefixes.size());

    for (const RouteModel& route : routes) {
        if (!isEmpty(route.employeeId))
            continue;
        // A route of the current week still counts; one from an earlier week does not, even
        // without an operator.
        if (IsoWeek{route.year, route.weekNumber} >= currentWeek)
            ++counts.routesWithoutOperator;
    }
    return counts;
}
