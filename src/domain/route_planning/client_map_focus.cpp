/*
 * Picks out the clients that have coordinates in three ways: as the zones they lie in, by one
 * zone, or by the operator who serves them. Each function makes one pass over the snapshot's
 * clients, which keeps its lists in client order; only the grouping by operator also looks at
 * machines and pending changes.
 */
#include "domain/route_planning/client_map_focus.h"

#include "domain/route_planning/effective_assignment.h"

#include <QSet>

QList<QString> mapZoneIds(const PlanningState& state) {
    QList<QString> zones;
    QSet<QString> seen;
    for (const Client& client : state.clients()) {
        if (client.hasCoordinates() && client.zoneId && !client.zoneId->isEmpty() &&
            !seen.contains(*client.zoneId)) {
            seen.insert(*client.zoneId);
            zones.append(*client.zoneId);
        }
    }
    return zones;
}

QList<Client> locatedClientsOfZone(const PlanningState& state, const QString& zoneId) {
    QList<Client> clients;
    for (const Client& client : state.clients())
        if (client.hasCoordinates() && client.zoneId == zoneId)
            clients.append(client);
    return clients;
}

QHash<QString, QList<Client>> locatedClientsByEffectiveOperator(const PlanningState& state,
                                                                const PendingChanges& pending) {
    QHash<QString, QList<Client>> served;
    for (const Client& client : state.clients()) {
        if (!client.hasCoordinates())
            continue;
        // Starts afresh for each client, so machines held by A, A and B put the client once under
        // A and once under B.
        QSet<QString> operators;
        for (const QString& serial : state.machineSerialsOfClient(client.clientId)) {
            const std::optional<QString> op = getEffectiveOperator(state, pending, serial);
            if (op && !op->isEmpty() && !operators.contains(*op)) {
                operators.insert(*op);
                served[*op].append(client);
            }
        }
    }
    return served;
}
