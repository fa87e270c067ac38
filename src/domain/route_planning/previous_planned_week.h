#pragma once

#include "domain/route_planning/week_rules.h"
#include "domain/routes/route_model.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class ApiService;

// The week a planner last planned before a given one.
struct PreviousPlan {
    std::optional<PlanningWeek> week;
    QList<RouteModel> routes;
};

// The routes of the latest week before `week` that has any, looking back
// week by week (the planning's stepping) at most `maxWeeks` weeks. API
// failures reach the caller.
QCoro::Task<PreviousPlan> fetchPreviousPlannedWeek(ApiService* api, PlanningWeek week, int maxWeeks = 8);
