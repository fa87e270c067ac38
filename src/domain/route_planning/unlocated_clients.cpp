#include "domain/route_planning/unlocated_clients.h"

QList<UnlocatedClient> unlocatedClients(const PlanningState& state) {
    const QSet<QString> routed = state.assignedClientIds();
    const bool creationMode = state.isCreationMode();
    QList<UnlocatedClient> result;
    for (const Client& client : state.clients()) {
        if (client.hasCoordinates() || (creationMode && client.isDeleted()))
            continue;
        result.append({client, !routed.contains(client.clientId)});
    }
    return result;
}
