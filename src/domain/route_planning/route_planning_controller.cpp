/*
 * Loads one planning week from the API, publishes it, and sends changes to its routes one write at
 * a time. A public write hands its steps coroutine to runWrite, which refuses or marks the write,
 * awaits the steps through m_tasks and turns an exception into a message or a rethrow. Steps that
 * send their changes finish with loadWeekData, so the screen then shows what the server holds.
 * Progress and failure text live in m_loadState, whose changed signal leads to publishLoadState
 * and the controller's own signals. Code that changes what writeRefusal reads has to call
 * updateCanWrite afterwards.
 */
#include "domain/route_planning/route_planning_controller.h"

#include "domain/api/api_service.h"
#include "domain/api/errors.h"
#include "domain/status/connection_error.h"
#include "domain/status/failure_reporting.h"
#include "shared/utils/request_group.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <functional>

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

QString pastWeekRefusal() {
    return QCoreApplication::translate("RoutePlanningController", "Cannot modify a past week");
}
QString weekNotLoadedRefusal() {
    return QCoreApplication::translate("RoutePlanningController",
                                       "The selected week is not loaded. Reload it, then try again.");
}
QString writeRunningRefusal() {
    return QCoreApplication::translate("RoutePlanningController",
                                       "Another change is still being saved. Try again once it is done.");
}

QCoro::Task<> nothing() {
    co_return;
}

// An exception_ptr reveals its type only when rethrown, hence the throw and catch. 409 is HTTP's
// Conflict; another status or another exception type gives false. The pointer must not be null,
// since std::rethrow_exception requires a real exception.
bool isConflict(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        return e.status() == 409;
    } catch (...) {
        return false;
    }
}

bool isInWeek(const RouteModel& route, PlanningWeek week) {
    return route.year == week.year && route.weekNumber == week.weekNumber;
}

PlanningWeek weekOf(const PlanningState& state) {
    return PlanningWeek{state.year(), state.weekNumber()};
}

// The four lists of a week, requested together.
QCoro::Task<PlanningState> fetchWeek(ApiService* api, PlanningWeek week) {
    std::optional<QList<Operator>> operators;
    std::optional<QList<Client>> clients;
    std::optional<QList<Machine>> machines;
    std::optional<QList<RouteModel>> routes;
    // Declared after the four lists, so it is destroyed before them: it was given pointers to
    // them. The dereferences below count on wait() returning normally only when each list has been
    // filled.
    RequestGroup group;
    group.add(api->getOperators(), &operators);
    group.add(api->getClients(), &clients);
    group.add(api->getMachines(), &machines);
    group.add(api->getRoutesByWeek(week.year, week.weekNumber), &routes);
    co_await group.wait();
    co_return PlanningState(week.year, week.weekNumber, std::move(*operators), std::move(*clients),
                            std::move(*machines), std::move(*routes));
}

} // namespace

// Marks the one write that may run at a time.
class RoutePlanningController::Writing {
public:
    // The hold is taken in the initialiser list, so a slot on isWritingChanged already finds the
    // progress held. Destruction goes the other way: the body clears the flag, then m_busy is
    // released with the members.
    explicit Writing(RoutePlanningController* controller)
        : m_controller(controller), m_busy(controller->m_loadState.holdBusy()) {
        controller->setWriting(true);
    }
    ~Writing() {
        if (m_controller)
            m_controller->setWriting(false);
    }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

private:
    QPointer<RoutePlanningController> m_controller;
    LoadState::Hold m_busy;
};

RoutePlanningController::RoutePlanningController(ApiService* api, QObject* parent)
    : QObject(parent), m_api(api) {
    connect(&m_loadState, &LoadState::changed, this, &RoutePlanningController::publishLoadState);
    m_selectedWeek = currentWeek();
}

void RoutePlanningController::onInit() {
    // Runs on its own; its outcome is published through the observable values.
    m_tasks.start(loadWeekData());
}

PlanningWeek RoutePlanningController::shownWeek() const {
    return m_state ? weekOf(*m_state) : m_selectedWeek;
}

bool RoutePlanningController::showsSelectedWeek() const {
    return m_state && weekOf(*m_state) == m_selectedWeek;
}

// The order of the checks picks the message and protects the last one. A write ends with a reload,
// so a running write is tested first; otherwise the user would read that the week is not loaded.
// isPastWeek() may go through m_state only because showsSelectedWeek() has just shown that it
// holds a value.
std::optional<QString> RoutePlanningController::writeRefusal() const {
    if (m_writing)
        return writeRunningRefusal();
    if (!showsSelectedWeek() || m_loadState.isLoading())
        return weekNotLoadedRefusal();
    if (m_state->isPastWeek())
        return pastWeekRefusal();
    return std::nullopt;
}

// canWrite() is computed afresh at each call; m_canWrite only remembers the last announced answer.
// Callers may therefore invoke this freely, even when a condition changed and the answer did not.
void RoutePlanningController::updateCanWrite() {
    const bool now = canWrite();
    if (now == m_canWrite)
        return;
    m_canWrite = now;
    Q_EMIT canWriteChanged(now);
}

void RoutePlanningController::setWriting(bool writing) {
    if (m_writing == writing)
        return;
    m_writing = writing;
    Q_EMIT isWritingChanged(writing);
    updateCanWrite();
}

// ---- observable values ----

void RoutePlanningController::setState(PlanningState state) {
    m_state = std::move(state);
    Q_EMIT stateChanged();
    updateCanWrite();
}

// The text is wrapped in a PlanningFailure and stored as the load state's failure, from which
// errorMessage() reads it back. m_errorPublished is not written here: it holds the last text
// announced by publishLoadState().
void RoutePlanningController::setErrorMessage(const QString& message) {
    if (message.isEmpty())
        m_loadState.clearFailure();
    else
        m_loadState.recordFailure(std::make_exception_ptr(PlanningFailure(message)));
}

void RoutePlanningController::setLastError(std::exception_ptr error) {
    if (m_lastError == error)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void RoutePlanningController::publishLoadState() {
    // The failure before the end of the loading: a screen that redraws when
    // loading ends finds the error text already there.
    if (const QString error = m_loadState.failureText(); error != m_errorPublished) {
        m_errorPublished = error;
        Q_EMIT errorMessageChanged(error);
    }
    if (const bool loading = m_loadState.showsProgress(); loading != m_loadingPublished) {
        m_loadingPublished = loading;
        Q_EMIT isLoadingChanged(loading);
    }
    updateCanWrite();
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

void RoutePlanningController::selectWeek(PlanningWeek week) {
    const bool changed = m_selectedWeek != week;
    m_selectedWeek = week;
    if (changed)
        Q_EMIT selectedWeekChanged(week);
    // The published state may now belong to another week, so writes are announced as refused
    // before the load starts. Choosing the week already selected sends no selectedWeekChanged but
    // still loads, which makes it a refresh.
    updateCanWrite();
    m_tasks.start(loadWeekData());
}

void RoutePlanningController::nextWeek() {
    selectWeek(::nextWeek(m_selectedWeek));
}

void RoutePlanningController::previousWeek() {
    selectWeek(::previousWeek(m_selectedWeek));
}

QCoro::Task<> RoutePlanningController::loadWeekData() {
    const PlanningWeek week = m_selectedWeek;
    // Loading on, errorMessage "" and lastError none; a later load (another
    // week, or a refresh) replaces this one and owns what is shown.
    LoadState::Load load = m_loadState.startLoad();
    setLastError(nullptr);

    std::optional<PlanningState> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await m_tasks.guard([&] { return fetchWeek(m_api, week); });
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Weeks chosen in quick succession leave several loads running. If week 12 answers after week
    // 13 was chosen, its load is no longer current, and neither its data nor its failure may reach
    // the screen.
    if (!load.isCurrent())
        co_return;
    if (failure) {
        setLastError(failure);
        load.fail(failure);
        co_return;
    }
    // Published before the load is reported as finished, so whoever reacts to the end of loading
    // reads the new week.
    setState(std::move(*loaded));
    load.succeed();
}

void RoutePlanningController::reload() {
    m_tasks.start(loadWeekData());
}

// ---- writes ----

QCoro::Task<> RoutePlanningController::runWrite(std::function<QCoro::Task<>()> steps, AfterFailure after) {
    // Nothing suspends between this check and the Writing mark below, so two writes started one
    // after the other cannot both get through: the second finds m_writing set.
    if (const std::optional<QString> refusal = writeRefusal()) {
        if (after == AfterFailure::rethrow)
            throw PlanningWriteRefused(*refusal);
        setErrorMessage(*refusal);
        co_return;
    }
    // Lives until the coroutine ends, so the reload inside the steps and the one after a conflict
    // still belong to the write, and no other write can start before them.
    Writing writing(this);
    setErrorMessage(QString());
    // The failure is carried out of the handler because C++ forbids co_await inside a catch block,
    // and the conflict path has to await a reload.
    std::exception_ptr failure;
    try {
        co_await m_tasks.guard(steps);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (isConflict(failure)) {
        // Another user planned this week meanwhile: show what the server now
        // holds; the caller keeps what the user meant to change.
        co_await loadWeekData();
        // Replaced only after the reload, which begins by clearing the error text; a message
        // recorded earlier would be lost. With rethrow, the caller receives WeekChangedElsewhere
        // in place of the ApiException.
        failure = std::make_exception_ptr(WeekChangedElsewhere(weekChangedElsewhereText()));
        // A screen that learns only through errorMessage must still be told.
        if (after == AfterFailure::absorb)
            setErrorMessage(weekChangedElsewhereText());
    } else {
        setErrorMessage(failureText(failure));
    }
    if (after == AfterFailure::rethrow)
        std::rethrow_exception(failure);
}

QCoro::Task<> RoutePlanningController::resetWeek() {
    if (!m_state)
        return nothing();
    return runWrite([this] { return resetWeekSteps(m_state->routes()); }, AfterFailure::absorb);
}

QCoro::Task<> RoutePlanningController::resetWeekSteps(QList<RouteModel> routes) {
    // The list is this coroutine's own copy, so a week published during the awaits cannot pull it
    // away from the loop. The first deletion that fails ends the loop by exception; earlier ones
    // are not undone.
    for (const RouteModel& route : routes)
        co_await m_tasks.guard([&] { return m_api->deleteRoute(route.routeId); });
    co_await loadWeekData();
}

QCoro::Task<> RoutePlanningController::copyFromPreviousWeek() {
    // m_state needs no test here: the lambda dereferences it only after writeRefusal() has let the
    // write through, which requires a loaded week.
    return runWrite([this] { return copyWeekSteps(weekOf(*m_state), m_state->routes()); },
                    AfterFailure::absorb);
}

QCoro::Task<> RoutePlanningController::copyWeekSteps(PlanningWeek week, QList<RouteModel> current) {
    const PlanningWeek source = ::previousWeek(week);
    const QList<RouteModel> all = co_await m_tasks.guard([&] { return m_api->getRoutes(); });
    QList<RouteModel> sourceRoutes;
    for (const RouteModel& route : all)
        if (isInWeek(route, source))
            sourceRoutes.append(route);
    // Tested before the first deletion, so a previous week without routes leaves the current ones
    // untouched. Returning without a reload also keeps the message, which loadWeekData() would
    // clear at its start.
    if (sourceRoutes.isEmpty()) {
        setErrorMessage(noPreviousWeekRoutesMessage());
        co_return;
    }

    for (const RouteModel& route : current)
        co_await m_tasks.guard([&] { return m_api->deleteRoute(route.routeId); });

    for (const RouteModel& from : sourceRoutes) {
        if (!from.employeeId)
            continue;
        const RouteCreate create{*from.employeeId, week.year, week.weekNumber};
        const RouteModel created = co_await m_tasks.guard([&] { return m_api->createRoute(create); });
        for (const QString& clientId : from.clientIds)
            co_await m_tasks.guard([&] { return m_api->addClientToRoute(created.routeId, clientId); });
        for (const QString& machineId : from.machineIds)
            co_await m_tasks.guard([&] { return m_api->addMachineToRoute(created.routeId, machineId); });
    }
    co_await loadWeekData();
}

// ---- attributions ----

QCoro::Task<> RoutePlanningController::saveAttributions(PendingChanges pending) {
    if (pending.isEmpty() || !m_state)
        return nothing();
    return runWrite([this, pending] { return saveAttributionsSteps(pending, *m_state); },
                    AfterFailure::rethrow);
}

QCoro::Task<> RoutePlanningController::saveAttributionsSteps(PendingChanges pending, PlanningState working) {
    const PlanningWeek week = weekOf(working);
    QStringList toUnassign;
    QStringList operatorOrder;
    QHash<QString, QStringList> machinesByOperator;
    // Groups the entries by operator; an empty operator id means the machine leaves its routes.
    // With A to o2, B to o1, C to o2 and D to nobody, toUnassign is [D], operatorOrder is [o2, o1]
    // and o2 gets [A, C]. The separate order list is needed because QHash iterates in no defined
    // order.
    for (const PendingChanges::Entry& entry : pending.entries()) {
        if (entry.operatorId.isEmpty()) {
            toUnassign.append(entry.serialNumber);
            continue;
        }
        if (!machinesByOperator.contains(entry.operatorId))
            operatorOrder.append(entry.operatorId);
        machinesByOperator[entry.operatorId].append(entry.serialNumber);
    }

    // Kept outside the lambda, since the task from wait() is still awaited after the lambda has
    // returned. The same holds for the groups in assignMachinesInternal().
    RequestGroup removals;
    co_await m_tasks.guard([&] {
        for (const QString& machineId : toUnassign)
            for (const RouteModel& route : working.routes())
                if (route.machineIds.contains(machineId))
                    removals.add(m_api->removeMachineFromRoute(route.routeId, machineId));
        return removals.wait();
    });

    for (const QString& operatorId : operatorOrder)
        co_await assignMachinesInternal(machinesByOperator.value(operatorId), operatorId, &working, week);
    co_await loadWeekData();
}

QCoro::Task<> RoutePlanningController::assignMachinesInternal(QStringList machines, QString operatorId,
                                                              PlanningState* working, PlanningWeek week) {
    if (machines.isEmpty())
        co_return;
    const RouteModel target = co_await getOrCreateRoute(operatorId, working, week);

    RequestGroup removals;
    co_await m_tasks.guard([&] {
        // A machine found in several routes is taken out of each one but the target. The wait ends
        // before the additions start, so a machine that moves has left its old route when the new
        // one receives it.
        for (const QString& machineId : machines)
            for (const RouteModel& route : working->routes())
                if (route.routeId != target.routeId && route.machineIds.contains(machineId))
                    removals.add(m_api->removeMachineFromRoute(route.routeId, machineId));
        return removals.wait();
    });

    // Also for machines the route already holds: the server takes that as a no-op.
    RequestGroup additions;
    co_await m_tasks.guard([&] {
        for (const QString& machineId : machines)
            additions.add(m_api->addMachineToRoute(target.routeId, machineId));
        return additions.wait();
    });

    // The clients of these machines, each once, in machine order: M1 and M2 of client C1 with M3
    // of no client give [C1]. The first record with a matching serial decides, and a serial
    // without a record adds nothing.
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
    RequestGroup clients;
    co_await m_tasks.guard([&] {
        for (const QString& clientId : clientIds)
            if (!target.clientIds.contains(clientId))
                clients.add(m_api->addClientToRoute(target.routeId, clientId));
        return clients.wait();
    });
}

// A new route goes into `working` for the rest of this save and into m_state for the next one.
// m_state is touched only if it still shows `week`, since the user may have moved to another week
// while the request ran. `working` points into the frame of saveAttributionsSteps(), which stays
// alive while it awaits.
QCoro::Task<RouteModel> RoutePlanningController::getOrCreateRoute(QString operatorId, PlanningState* working,
                                                                  PlanningWeek week) {
    if (std::optional<RouteModel> existing = working->getRouteForOperator(operatorId))
        co_return *existing;
    const RouteCreate create{operatorId, week.year, week.weekNumber};
    RouteModel created = co_await m_tasks.guard([&] { return m_api->createRoute(create); });
    QList<RouteModel> routes = working->routes();
    routes.append(created);
    *working = working->copyWith(std::move(routes));
    // The week on screen learns of the route at once: should the rest of the
    // save or its reload fail, the next save must find this route rather
    // than create a second one for the operator.
    if (m_state && weekOf(*m_state) == week) {
        QList<RouteModel> shown = m_state->routes();
        shown.append(created);
        setState(m_state->copyWith(std::move(shown)));
    }
    co_return created;
}

// ---- van stock ----

QCoro::Task<> RoutePlanningController::saveVanStock(QString routeId, QList<VanStockItem> items) {
    return runWrite([this, routeId, items] { return saveVanStockSteps(routeId, items); },
                    AfterFailure::rethrow);
}

QCoro::Task<> RoutePlanningController::saveVanStockSteps(QString routeId, QList<VanStockItem> items) {
    co_await m_tasks.guard([&] { return m_api->setVanStock(routeId, items); });
    co_await loadWeekData();
}

QCoro::Task<> RoutePlanningController::saveVanStockBatch(VanStockBatch batch, QStringList toClear) {
    return runWrite([this, batch, toClear] { return saveVanStockBatchSteps(batch, toClear); },
                    AfterFailure::rethrow);
}

QCoro::Task<> RoutePlanningController::saveVanStockBatchSteps(VanStockBatch batch, QStringList toClear) {
    // Named members, not a structured binding: clang before 16 refuses a
    // lambda that captures a binding (the fuzz build uses clang).
    for (const QPair<QString, QList<VanStockItem>>& step : batch)
        co_await m_tasks.guard([&] { return m_api->setVanStock(step.first, step.second); });
    for (const QString& routeId : toClear)
        co_await m_tasks.guard([&] { return m_api->clearVanStock(routeId); });
    co_await loadWeekData();
}

// Filters the full route list locally. The first match in the order received wins, and a route
// without an operator cannot match, as an empty optional never equals a value.
QCoro::Task<std::optional<RouteModel>> RoutePlanningController::previousWeekRoute(QString operatorId,
                                                                                  PlanningWeek week) {
    const PlanningWeek source = ::previousWeek(week);
    const QList<RouteModel> all = co_await m_tasks.guard([&] { return m_api->getRoutes(); });
    for (const RouteModel& route : all)
        if (isInWeek(route, source) && route.employeeId == operatorId)
            co_return route;
    co_return std::nullopt;
}

QCoro::Task<> RoutePlanningController::copyVanStockFromPreviousWeek(QString operatorId) {
    return runWrite([this, operatorId] { return copyVanStockSteps(operatorId, m_state, weekOf(*m_state)); },
                    AfterFailure::absorb);
}

QCoro::Task<> RoutePlanningController::copyVanStockSteps(QString operatorId,
                                                         std::optional<PlanningState> state,
                                                         PlanningWeek week) {
    const std::optional<RouteModel> source = co_await previousWeekRoute(operatorId, week);
    // A missing route and a route with empty stock are treated alike, so copying never replaces
    // the current stock with an empty one.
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
    // Calls the steps, not saveVanStock(): that would go through runWrite() again and be refused,
    // because this write is still running.
    co_await saveVanStockSteps(target->routeId, source->vanStock);
}

QCoro::Task<QList<VanStockItem>> RoutePlanningController::getPreviousWeekVanStock(QString operatorId) {
    // A read that bypasses runWrite(), so it also works during a write or for a past week.
    const std::optional<RouteModel> route = co_await previousWeekRoute(operatorId, shownWeek());
    co_return route ? route->vanStock : QList<VanStockItem>();
}
