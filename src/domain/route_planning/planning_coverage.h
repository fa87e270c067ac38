#pragma once

#include "domain/route_planning/planning_state.h"

// How much of the week is planned, as the planning dashboard's cards show
// it: "{assigned}/{total}" over the records that are not in the bin, so a
// binned client or machine, which no one will ever visit, neither inflates
// the total nor counts as planned, and a fully planned week reads n/n.
struct PlanningCoverage {
    int assigned = 0;
    int total = 0;

    bool operator==(const PlanningCoverage&) const = default;
};

PlanningCoverage clientCoverage(const PlanningState& state);
PlanningCoverage machineCoverage(const PlanningState& state);
