#include "domain/route_planning/previous_planned_week.h"

#include "domain/api/api_service.h"

QCoro::Task<PreviousPlan> fetchPreviousPlannedWeek(ApiService* api, PlanningWeek week, int maxWeeks) {
    PlanningWeek looked = week;
    for (int step = 0; step < maxWeeks; ++step) {
        looked = previousWeek(looked);
        // One week after the other: the nearest planned one ends the search.
        QList<RouteModel> routes = co_await api->getRoutesByWeek(looked.year, looked.weekNumber);
        if (!routes.isEmpty())
            co_return PreviousPlan{looked, std::move(routes)};
    }
    co_return PreviousPlan{};
}
