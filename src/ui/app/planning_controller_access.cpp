#include "ui/app/planning_controller_access.h"

#include "domain/route_planning/route_planning_controller.h"
#include "domain/api/api_service.h"
#include "ui/navigation/service_registry.h"

#include <stdexcept>

RoutePlanningController* planningController() {
    ServiceRegistry& registry = ServiceRegistry::instance();
    if (auto* existing = registry.find<RoutePlanningController>())
        return existing;
    auto* api = registry.find<ApiService>();
    if (!api)
        throw std::logic_error("planningController: no ApiService registered");
    // Registration runs onInit(), which starts loading the current week.
    return registry.put(new RoutePlanningController(api));
}
