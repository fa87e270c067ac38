#pragma once

#include "domain/clients/client.h"
#include "domain/machines/machine.h"
#include "domain/operators/operator.h"
#include "domain/route_planning/route_tally.h"
#include "domain/routes/route_model.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

// How the attribution screen shows the week.
enum class ViewMode { map, table, split };

// One planned week as the controller publishes it. Never changed after it is
// built: a change gives a new snapshot. Copies share the records.
class PlanningState {
public:
    PlanningState() : PlanningState(0, 0, {}, {}, {}, {}) {}
    PlanningState(int year, int weekNumber, QList<Operator> operators, QList<Client> clients,
                  QList<Machine> machines, QList<RouteModel> routes);

    int year() const { return m_year; }
    int weekNumber() const { return m_weekNumber; }
    // Server order; an operator's position here fixes its colour.
    const QList<Operator>& operators() const { return m_operators; }
    // Every client and machine the server returned, deleted ones included.
    const QList<Client>& clients() const { return m_clients; }
    const QList<Machine>& machines() const { return m_machines; }
    const QList<RouteModel>& routes() const { return m_routes; }

    bool hasExistingRoutes() const { return !m_routes.isEmpty(); }
    // The week has no route yet.
    bool isCreationMode() const { return m_routes.isEmpty(); }

    // Each identifier counted once, whether or not it matches a loaded record.
    QSet<QString> assignedMachineIds() const;
    int assignedMachinesCount() const { return int(assignedMachineIds().size()); }
    QSet<QString> assignedClientIds() const;
    int assignedClientsCount() const { return int(assignedClientIds().size()); }
    QSet<QString> assignedOperatorIds() const;
    int assignedOperatorsCount() const { return int(assignedOperatorIds().size()); }

    QList<Client> clientsWithCoords() const;
    QList<Client> clientsWithoutCoords() const;

    // The first route of the operator, in route order.
    std::optional<RouteModel> getRouteForOperator(const QString& operatorId) const;

    bool isPastWeek() const;

    PlanningState copyWith(QList<RouteModel> routes) const;

    // A copy of the same snapshot (copies share every record): what was
    // worked out from one holds for the other.
    bool isSameSnapshot(const PlanningState& other) const { return m_index == other.m_index; }

    // Lookups behind the effective-assignment rules, built once per snapshot.
    // The machines of a client (in creation mode without deleted ones), in list order.
    QList<QString> machineSerialsOfClient(const QString& clientId) const;
    // The serial numbers counted by the unassigned total, in list order.
    const QList<QString>& countedMachineSerials() const;
    // The operator of the first route holding the machine; none when no route
    // holds it or that route has no operator.
    std::optional<QString> routeOperatorOf(const QString& serialNumber) const;
    // A machine of that serial number is marked deleted (in the bin).
    bool isMachineDeleted(const QString& serialNumber) const;
    // The route operators of the client's machines, in the client's machine
    // order, one per machine a route holds (none for the others, nor for a
    // route without operator): what the map colours by when no pending
    // change touches the client.
    const QList<QString>& routeOperatorsOfClient(const QString& clientId) const;
    // The clients listing a machine of that serial number (one, unless two
    // machine records share the serial).
    QList<QString> clientsOfMachine(const QString& serialNumber) const;
    // The routes' own workloads and unassigned total, before any pending change.
    const RouteTally& routeTally() const;

private:
    struct Index;
    static std::shared_ptr<const Index> buildIndex(const QList<Machine>& machines,
                                                   const QList<RouteModel>& routes);

    int m_year;
    int m_weekNumber;
    QList<Operator> m_operators;
    QList<Client> m_clients;
    QList<Machine> m_machines;
    QList<RouteModel> m_routes;
    std::shared_ptr<const Index> m_index;
};
