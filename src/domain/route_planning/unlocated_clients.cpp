/*
 * Filters the week's clients down to those without coordinates, and simulates the wrapping of
 * chips to count their rows.
 */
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

bool chipsTakeMoreThanTwoRows(const QList<int>& chipWidths, int available, int spacing) {
    int rows = chipWidths.isEmpty() ? 0 : 1;
    int x = 0;
    for (const int width : chipWidths) {
        // The first chip of a row never wraps, however wide. With 100 available and spacing 10,
        // widths 50 and 40 fill one row exactly, and a third chip starts the second.
        if (x > 0 && x + width > available) {
            if (++rows > 2)
                return true;
            x = 0;
        }
        x += width + spacing;
    }
    return false;
}
