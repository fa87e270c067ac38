#pragma once

#include "domain/route_planning/planning_state.h"

#include <QList>

// A client that cannot be drawn on the map (no latitude or no longitude).
struct UnlocatedClient {
    Client client;
    // No saved route lists the client; pending changes do not matter here.
    bool unrouted = false;
};

// The week's clients without coordinates, in list order; in creation mode
// those marked deleted are left out.
QList<UnlocatedClient> unlocatedClients(const PlanningState& state);

// Whether chips of these widths, laid left to right with `spacing` between
// them and wrapped at `available` pixels, take more than two rows.
bool chipsTakeMoreThanTwoRows(const QList<int>& chipWidths, int available, int spacing);
