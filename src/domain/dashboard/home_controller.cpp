/*
 * Fetches four lists in sequence and publishes the result only when all have arrived. Each step
 * ends the load when its optional comes back empty, so later requests are not sent and the members
 * keep their former values.
 */
#include "domain/dashboard/home_controller.h"

#include "domain/api/api_service.h"
#include "domain/status/load_state.h"
#include "shared/utils/iso_week.h"

#include <stdexcept>

HomeController::HomeController(ApiService* api, QObject* parent)
    : QObject(parent), m_api(api), m_loadState(new LoadState(this)) {}

HomeController::~HomeController() = default;

void HomeController::reload() {
    // The task scope holds the running load, whose requests go through the same scope.
    m_tasks.start(load());
}

QCoro::Task<> HomeController::load() {
    LoadState::Load load = m_loadState->startLoad();
    if (m_api == nullptr) {
        // Reported through the load state like any other failure, so a view needs no separate case
        // for a null client.
        load.fail(std::make_exception_ptr(std::runtime_error("No API client")));
        co_return;
    }
    // One after the other, as each reply is small.
    std::optional<QList<Operator>> operators =
        co_await load.run(m_tasks, [&] { return m_api->getOperators(); });
    if (!operators)
        co_return;
    std::optional<QList<Client>> clients = co_await load.run(m_tasks, [&] { return m_api->getClients(); });
    if (!clients)
        co_return;
    std::optional<QList<Machine>> machines = co_await load.run(m_tasks, [&] { return m_api->getMachines(); });
    if (!machines)
        co_return;
    std::optional<QList<RouteModel>> routes = co_await load.run(m_tasks, [&] { return m_api->getRoutes(); });
    if (!routes)
        co_return;
    // Both members are set before the signal, so a slot never sees new counters beside old
    // operators.
    m_counts = computeDashboardCounts(*clients, *machines, *routes, IsoWeek::current());
    m_operators = std::move(*operators);
    load.succeed();
    Q_EMIT changed();
}
