/*
 * Holds one week's records and answers lookups on them from an index computed once, in the
 * constructor. buildIndex reads the machines and routes, and the lookups by serial or client read
 * its result; the assigned-id sets, coordinate lists and route search scan the lists directly.
 * Copies of a state share the index through a pointer to const, while copyWith goes through the
 * constructor and gets a new one.
 */
#include "domain/route_planning/planning_state.h"

#include "domain/route_planning/week_rules.h"

struct PlanningState::Index {
    QHash<QString, QList<QString>> machinesByClient;
    // Distinct serials in the order they first appear in the machine list.
    QList<QString> countedMachines;
    // A key whose value is none means a route holds the machine but has no operator; a missing key
    // means no route holds it.
    QHash<QString, std::optional<QString>> routeOperatorBySerial;
    QSet<QString> deletedMachines;
    QHash<QString, QList<QString>> routeOperatorsByClient;
    QHash<QString, QList<QString>> clientsBySerial;
    RouteTally tally;
};

// The index is built from the members, since the parameters have been moved from by then. Members
// are initialised in declaration order, so m_index must stay declared after m_machines and
// m_routes.
PlanningState::PlanningState(int year, int weekNumber, QList<Operator> operators, QList<Client> clients,
                             QList<Machine> machines, QList<RouteModel> routes)
    : m_year(year), m_weekNumber(weekNumber), m_operators(std::move(operators)),
      m_clients(std::move(clients)), m_machines(std::move(machines)), m_routes(std::move(routes)),
      m_index(buildIndex(m_machines, m_routes)) {}

// Works in passes that depend on each other: machines fill the lists by client and the counted
// records, routes fill the operator by serial, and the tally and the per-client operators then
// combine both.
std::shared_ptr<const PlanningState::Index> PlanningState::buildIndex(const QList<Machine>& machines,
                                                                      const QList<RouteModel>& routes) {
    auto index = std::make_shared<Index>();
    // An unplanned week is built from live machines only; once routes exist,
    // a deleted machine can still sit in one and must stay visible.
    const bool creationMode = routes.isEmpty();
    QSet<QString> seen;
    seen.reserve(machines.size());
    index->machinesByClient.reserve(machines.size() / 2);
    RouteTally& tally = index->tally;
    tally.countedRecords.reserve(machines.size());
    for (const Machine& machine : machines) {
        // Recorded before the skip below, so isMachineDeleted also answers for machines that
        // creation mode leaves out.
        if (machine.isDeleted())
            index->deletedMachines.insert(machine.serialNumber);
        if (creationMode && machine.isDeleted())
            continue;
        // One entry per machine record, none standing for a record without a client; a serial in
        // two records therefore has two entries.
        tally.countedRecords[machine.serialNumber].append(machine.clientId);
        // The set grows only for a new serial, so comparing sizes detects a repeat without a
        // separate lookup.
        const qsizetype before = seen.size();
        seen.insert(machine.serialNumber);
        if (seen.size() != before)
            index->countedMachines.append(machine.serialNumber);
        if (machine.clientId) {
            // A client holds a handful of machines: its own list tells a repeat
            // faster than a set per client would.
            QList<QString>& ofClient = index->machinesByClient[*machine.clientId];
            if (!ofClient.contains(machine.serialNumber))
                ofClient.append(machine.serialNumber);
        }
    }
    for (const RouteModel& route : routes) {
        for (const QString& serial : route.machineIds) {
            // The first route wins even when it has no operator: if it holds a machine and a later
            // route of B holds it too, the machine stays without operator.
            if (!index->routeOperatorBySerial.contains(serial))
                index->routeOperatorBySerial.insert(serial, route.employeeId);
        }
    }
    // Unassigned counts serials while an operator's machines count records: a serial in two
    // records adds 1 to unassigned when nobody has it, but 2 to its operator's machines.
    for (auto it = tally.countedRecords.cbegin(); it != tally.countedRecords.cend(); ++it) {
        const std::optional<QString> routeOperator = index->routeOperatorBySerial.value(it.key(), std::nullopt);
        if (!routeOperator) {
            ++tally.unassigned;
            continue;
        }
        // An empty operator id counts neither as unassigned nor for an operator.
        if (routeOperator->isEmpty())
            continue;
        RouteTally::OfOperator& ofOperator = tally.byOperator[*routeOperator];
        for (const std::optional<QString>& clientId : it.value()) {
            ++ofOperator.machines;
            if (clientId)
                ++ofOperator.machinesOfClient[*clientId];
        }
    }
    for (auto it = index->machinesByClient.cbegin(); it != index->machinesByClient.cend(); ++it) {
        // Creates an entry even for a client whose machines no route holds. Repeats are kept, so
        // two machines of A give A twice.
        QList<QString>& operators = index->routeOperatorsByClient[it.key()];
        for (const QString& serial : it.value()) {
            // A client's list holds a serial once, so a client is not repeated here.
            index->clientsBySerial[serial].append(it.key());
            const std::optional<QString> op = index->routeOperatorBySerial.value(serial, std::nullopt);
            if (op && !op->isEmpty())
                operators.append(*op);
        }
    }
    return index;
}

QSet<QString> PlanningState::assignedMachineIds() const {
    QSet<QString> ids;
    for (const RouteModel& route : m_routes)
        for (const QString& id : route.machineIds)
            ids.insert(id);
    return ids;
}

QSet<QString> PlanningState::assignedClientIds() const {
    QSet<QString> ids;
    for (const RouteModel& route : m_routes)
        for (const QString& id : route.clientIds)
            ids.insert(id);
    return ids;
}

QSet<QString> PlanningState::assignedOperatorIds() const {
    QSet<QString> ids;
    for (const RouteModel& route : m_routes)
        if (route.employeeId)
            ids.insert(*route.employeeId);
    return ids;
}

QList<Client> PlanningState::clientsWithCoords() const {
    QList<Client> result;
    for (const Client& client : m_clients)
        if (client.hasCoordinates())
            result.append(client);
    return result;
}

QList<Client> PlanningState::clientsWithoutCoords() const {
    QList<Client> result;
    for (const Client& client : m_clients)
        if (!client.hasCoordinates())
            result.append(client);
    return result;
}

std::optional<RouteModel> PlanningState::getRouteForOperator(const QString& operatorId) const {
    // A route without an operator equals no id, so it is passed over.
    for (const RouteModel& route : m_routes)
        if (route.employeeId == operatorId)
            return route;
    return std::nullopt;
}

bool PlanningState::isPastWeek() const {
    // The leading :: reaches the free function; without it, name lookup would stop at this member,
    // which takes no arguments.
    return ::isPastWeek(m_year, m_weekNumber);
}

// Rebuilds the index because the routes decide both the tally and creation mode. The result is not
// the same snapshot to isSameSnapshot, even with equal routes.
PlanningState PlanningState::copyWith(QList<RouteModel> routes) const {
    return PlanningState(m_year, m_weekNumber, m_operators, m_clients, m_machines, std::move(routes));
}

QList<QString> PlanningState::machineSerialsOfClient(const QString& clientId) const {
    return m_index->machinesByClient.value(clientId);
}

const QList<QString>& PlanningState::countedMachineSerials() const {
    return m_index->countedMachines;
}

std::optional<QString> PlanningState::routeOperatorOf(const QString& serialNumber) const {
    // Gives none both for a machine in no route and for one whose first route has no operator.
    return m_index->routeOperatorBySerial.value(serialNumber, std::nullopt);
}

const QList<QString>& PlanningState::routeOperatorsOfClient(const QString& clientId) const {
    // A reference is returned, so the empty answer needs an object that outlives the call. A found
    // list lives in the index and stays valid while some copy of this snapshot exists.
    static const QList<QString> none;
    const auto it = m_index->routeOperatorsByClient.constFind(clientId);
    return it == m_index->routeOperatorsByClient.constEnd() ? none : it.value();
}

QList<QString> PlanningState::clientsOfMachine(const QString& serialNumber) const {
    return m_index->clientsBySerial.value(serialNumber);
}

bool PlanningState::isMachineDeleted(const QString& serialNumber) const {
    return m_index->deletedMachines.contains(serialNumber);
}

const RouteTally& PlanningState::routeTally() const {
    return m_index->tally;
}
