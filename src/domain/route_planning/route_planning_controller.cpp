#include "domain/route_planning/route_planning_controller.h"

#include "domain/route_planning/route_planning_controller_group.h"
#include "domain/api/api_service.h"
#include "domain/status/connection_error.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

namespace {

// These three texts are French in every interface language.
QString noPreviousWeekRoutesMessage() {
    return QCoreApplication::translate("RoutePlanningController",
                                       "Aucune route trouvée pour la semaine précédente");
}
QString noPreviousVanStockMessage() {
    return QCoreApplication::translate("RoutePlanningController",
                                       "Aucun stock van trouvé pour la semaine précédente");
}
QString noOperatorRouteMessage() {
    return QCoreApplication::translate("RoutePlanningController", "Aucune route trouvée pour cet opérateur");
}

bool isInWeek(const RouteModel& route, PlanningWeek week) {
    return route.year == week.year && route.weekNumber == week.weekNumber;
}

} // namespace

// Keeps isLoading true for as long as one operation holds it. A coroutine
// may resume after the controller is gone, hence the guard.
class RoutePlanningController::Busy {
public:
    explicit Busy(RoutePlanningController* controller) : m_controller(controller) { controller->beginBusy(); }
    ~Busy() {
        if (m_controller)
            m_controller->endBusy();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    QPointer<RoutePlanningController> m_controller;
};

RoutePlanningController::RoutePlanningController(ApiService* api, QObject* parent)
    : QObject(parent), m_api(api) {
    const PlanningWeek week = currentWeek();
    m_selectedYear = week.year;
    m_selectedWeek = week.weekNumber;
}

void RoutePlanningController::onInit() {
    // Runs on its own; its outcome is published through the observable values.
    static_cast<void>(loadWeekData());
}

// ---- observable values ----

void RoutePlanningController::setState(PlanningState state) {
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void RoutePlanningController::setErrorMessage(const QString& message) {
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged(message);
}

void RoutePlanningController::setLastError(std::exception_ptr error) {
    if (m_lastError == error)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void RoutePlanningController::beginBusy() {
    if (m_busy++ == 0)
        Q_EMIT isLoadingChanged(true);
}

void RoutePlanningController::endBusy() {
    if (--m_busy == 0)
        Q_EMIT isLoadingChanged(false);
}

void RoutePlanningController::selectOperator(const std::optional<QString>& operatorId) {
    const QString value = operatorId.value_or(QString());
    if (m_selectedOperatorId == value)
        return;
    m_selectedOperatorId = value;
    Q_EMIT selectedOperatorIdChanged(value);
}

void RoutePlanningController::selectClient(const QString& clientId) {
    if (m_selectedClientId == clientId)
        return;
    m_selectedClientId = clientId;
    Q_EMIT selectedClientIdChanged(clientId);
}

void RoutePlanningController::setViewMode(ViewMode mode) {
    if (m_viewMode == mode)
        return;
    m_viewMode = mode;
    Q_EMIT viewModeChanged(mode);
}

// ---- weeks ----

void RoutePlanningController::selectWeek(int year, int week) {
    const bool yearChanged = m_selectedYear != year;
    const bool weekChanged = m_selectedWeek != week;
    m_selectedYear = year;
    m_selectedWeek = week;
    if (yearChanged)
        Q_EMIT selectedYearChanged(year);
    if (weekChanged)
        Q_EMIT selectedWeekChanged(week);
    static_cast<void>(loadWeekData());
}

void RoutePlanningController::nextWeek() {
    const PlanningWeek week = ::nextWeek(selected());
    selectWeek(week.year, week.weekNumber);
}

void RoutePlanningController::previousWeek() {
    const PlanningWeek week = ::previousWeek(selected());
    selectWeek(week.year, week.weekNumber);
}

QCoro::Task<> RoutePlanningController::loadWeekData() {
    QPointer<RoutePlanningController> self(this);
    const PlanningWeek week = selected();
    const quint64 generation = ++m_loadGeneration;
    Busy busy(this);
    setErrorMessage(QString());
    setLastError(nullptr);

    std::optional<QList<Operator>> operators;
    std::optional<QList<Client>> clients;
    std::optional<QList<Machine>> machines;
    std::optional<QList<RouteModel>> routes;
    std::exception_ptr failure;
    try {
        PlanningRequestGroup group;
        group.add(m_api->getOperators(), &operators);
        group.add(m_api->getClients(), &clients);
        group.add(m_api->getMachines(), &machines);
        group.add(m_api->getRoutesByWeek(week.year, week.weekNumber), &routes);
        co_await group.wait();
    } catch (...) {
        failure = std::current_exception();
    }
    // A later load (another week, or a refresh) owns what is shown now.
    if (!self || generation != m_loadGeneration)
        co_return;
    if (failure) {
        setLastError(failure);
        setErrorMessage(failureText(failure));
        co_return;
    }
    setState(PlanningState(week.year, week.weekNumber, std::move(*operators), std::move(*clients),
                           std::move(*machines), std::move(*routes)));
}

// ---- week-wide writes ----

QCoro::Task<> RoutePlanningController::resetWeek() {
    if (!m_state)
        co_return;
    QPointer<RoutePlanningController> self(this);
    const QList<RouteModel> routes = m_state->routes();
    Busy busy(this);
    std::exception_ptr failure;
    try {
        for (const RouteModel& route : routes) {
            co_await m_api->deleteRoute(route.routeId);
            if (!self)
                co_return;
        }
        co_await loadWeekData();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        setErrorMessage(failureText(failure));
}

QCoro::Task<> RoutePlanningController::copyFromPreviousWeek() {
    QPointer<RoutePlanningController> self(this);
    const PlanningWeek week = selected();
    const PlanningWeek source = ::previousWeek(week);
    const QList<RouteModel> current = m_state ? m_state->routes() : QList<RouteModel>();
    Busy busy(this);
    std::exception_ptr failure;
    try {
        const QList<RouteModel> all = co_await m_api->getRoutes();
        if (!self)
            co_return;
        QList<RouteModel> sourceRoutes;
        for (const RouteModel& route : all)
            if (isInWeek(route, source))
                sourceRoutes.append(route);
        if (sourceRoutes.isEmpty()) {
            setErrorMessage(noPreviousWeekRoutesMessage());
            co_return;
        }

        for (const RouteModel& route : current) {
            co_await m_api->deleteRoute(route.routeId);
            if (!self)
                co_return;
        }

        for (const RouteModel& from : sourceRoutes) {
            if (!from.employeeId)
                continue;
            const RouteCreate create{*from.employeeId, week.year, week.weekNumber};
            const RouteModel created = co_await m_api->createRoute(create);
            if (!self)
                co_return;
            for (const QString& clientId : from.clientIds) {
                co_await m_api->addClientToRoute(created.routeId, clientId);
                if (!self)
                    co_return;
            }
            for (const QString& machineId : from.machineIds) {
                co_await m_api->addMachineToRoute(created.routeId, machineId);
                if (!self)
                    co_return;
            }
        }
        co_await loadWeekData();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        setErrorMessage(failureText(failure));
}

// ---- attributions ----

QCoro::Task<> RoutePlanningController::saveAttributions(PendingChanges pending) {
    if (pending.isEmpty() || !m_state)
        co_return;
    QPointer<RoutePlanningController> self(this);
    const PlanningWeek week = selected();
    PlanningState working = *m_state;
    Busy busy(this);
    setErrorMessage(QString());

    QStringList toUnassign;
    QStringList operatorOrder;
    QHash<QString, QStringList> machinesByOperator;
    for (const PendingChanges::Entry& entry : pending.entries()) {
        if (entry.operatorId.isEmpty()) {
            toUnassign.append(entry.serialNumber);
            continue;
        }
        if (!machinesByOperator.contains(entry.operatorId))
            operatorOrder.append(entry.operatorId);
        machinesByOperator[entry.operatorId].append(entry.serialNumber);
    }

    std::exception_ptr failure;
    try {
        PlanningRequestGroup removals;
        for (const QString& machineId : toUnassign)
            for (const RouteModel& route : working.routes())
                if (route.machineIds.contains(machineId))
                    removals.add(m_api->removeMachineFromRoute(route.routeId, machineId));
        co_await removals.wait();
        if (!self)
            co_return;

        for (const QString& operatorId : operatorOrder) {
            co_await assignMachinesInternal(machinesByOperator.value(operatorId), operatorId, &working, week);
            if (!self)
                co_return;
        }
        co_await loadWeekData();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self)
            setErrorMessage(failureText(failure));
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> RoutePlanningController::assignMachinesInternal(QStringList machines, QString operatorId,
                                                              PlanningState* working, PlanningWeek week) {
    if (machines.isEmpty())
        co_return;
    QPointer<RoutePlanningController> self(this);
    const RouteModel target = co_await getOrCreateRoute(operatorId, working, week);
    if (!self)
        co_return;

    PlanningRequestGroup removals;
    for (const QString& machineId : machines)
        for (const RouteModel& route : working->routes())
            if (route.routeId != target.routeId && route.machineIds.contains(machineId))
                removals.add(m_api->removeMachineFromRoute(route.routeId, machineId));
    co_await removals.wait();
    if (!self)
        co_return;

    // Also for machines the route already holds: the server takes that as a no-op.
    PlanningRequestGroup additions;
    for (const QString& machineId : machines)
        additions.add(m_api->addMachineToRoute(target.routeId, machineId));
    co_await additions.wait();
    if (!self)
        co_return;

    QStringList clientIds;
    for (const QString& machineId : machines) {
        for (const Machine& machine : working->machines()) {
            if (machine.serialNumber != machineId)
                continue;
            if (machine.clientId && !machine.clientId->isEmpty() && !clientIds.contains(*machine.clientId))
                clientIds.append(*machine.clientId);
            break;
        }
    }
    PlanningRequestGroup clients;
    for (const QString& clientId : clientIds)
        if (!target.clientIds.contains(clientId))
            clients.add(m_api->addClientToRoute(target.routeId, clientId));
    co_await clients.wait();
}

QCoro::Task<RouteModel> RoutePlanningController::getOrCreateRoute(QString operatorId, PlanningState* working,
                                                                  PlanningWeek week) {
    if (std::optional<RouteModel> existing = working->getRouteForOperator(operatorId))
        co_return *existing;
    QPointer<RoutePlanningController> self(this);
    const RouteCreate create{operatorId, week.year, week.weekNumber};
    RouteModel created = co_await m_api->createRoute(create);
    QList<RouteModel> routes = working->routes();
    routes.append(created);
    *working = working->copyWith(std::move(routes));
    // The week on screen learns of the route at once: should the rest of the
    // save or its reload fail, the next save must find this route rather
    // than create a second one for the operator.
    if (self && m_state && selected() == week) {
        QList<RouteModel> shown = m_state->routes();
        shown.append(created);
        setState(m_state->copyWith(std::move(shown)));
    }
    co_return created;
}

// ---- van stock ----

QCoro::Task<> RoutePlanningController::saveVanStock(QString routeId, QList<VanStockItem> items) {
    QPointer<RoutePlanningController> self(this);
    std::exception_ptr failure;
    try {
        co_await m_api->setVanStock(routeId, items);
        if (!self)
            co_return;
        co_await loadWeekData();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self)
            setErrorMessage(failureText(failure));
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> RoutePlanningController::saveVanStockBatch(VanStockBatch batch) {
    QPointer<RoutePlanningController> self(this);
    Busy busy(this);
    setErrorMessage(QString());
    std::exception_ptr failure;
    try {
        for (const auto& [routeId, items] : batch) {
            co_await m_api->setVanStock(routeId, items);
            if (!self)
                co_return;
        }
        co_await loadWeekData();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self)
            setErrorMessage(failureText(failure));
        std::rethrow_exception(failure);
    }
}

QCoro::Task<std::optional<RouteModel>> RoutePlanningController::previousWeekRoute(QString operatorId,
                                                                                  PlanningWeek week) {
    const PlanningWeek source = ::previousWeek(week);
    const QList<RouteModel> all = co_await m_api->getRoutes();
    for (const RouteModel& route : all)
        if (isInWeek(route, source) && route.employeeId == operatorId)
            co_return route;
    co_return std::nullopt;
}

QCoro::Task<> RoutePlanningController::copyVanStockFromPreviousWeek(QString operatorId) {
    QPointer<RoutePlanningController> self(this);
    const std::optional<PlanningState> state = m_state;
    std::exception_ptr failure;
    try {
        const std::optional<RouteModel> source = co_await previousWeekRoute(operatorId, selected());
        if (!self)
            co_return;
        if (!source || source->vanStock.isEmpty()) {
            setErrorMessage(noPreviousVanStockMessage());
            co_return;
        }
        if (!state)
            co_return;
        const std::optional<RouteModel> target = state->getRouteForOperator(operatorId);
        if (!target) {
            setErrorMessage(noOperatorRouteMessage());
            co_return;
        }
        co_await saveVanStock(target->routeId, source->vanStock);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        setErrorMessage(failureText(failure));
}

QCoro::Task<QList<VanStockItem>> RoutePlanningController::getPreviousWeekVanStock(QString operatorId) {
    const std::optional<RouteModel> route = co_await previousWeekRoute(operatorId, selected());
    co_return route ? route->vanStock : QList<VanStockItem>();
}
