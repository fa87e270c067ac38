#include "domain/van_stock/van_stock_controller.h"

#include "domain/api/api_service.h"
#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"
#include "domain/van_stock/van_stock_texts.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/request_group.h"

VanStockController::VanStockController(ApiService* api, RoutePlanningController* planning, QObject* parent)
    : QObject(parent), m_api(api), m_planning(planning), m_loadState(new LoadState(this)) {
    connect(m_planning, &RoutePlanningController::stateChanged, this, &VanStockController::syncWithState);
    syncWithState();
}

VanStockController::~VanStockController() = default;

QCoro::Task<> VanStockController::loadItems() {
    LoadState::Load load = m_loadState->startLoad();
    std::optional<QList<Category>> categories;
    std::optional<QList<Item>> items;
    RequestGroup group;
    group.add(m_api->getCategories(), &categories);
    group.add(m_api->getItems(), &items);
    const std::optional<bool> done = co_await load.run(m_tasks, [](RequestGroup* g) -> QCoro::Task<bool> {
        co_await g->wait();
        co_return true;
    }(&group));
    if (!done)
        co_return;
    m_categories = *categories;
    m_items = *items;
    load.succeed();
    Q_EMIT catalogueChanged();
}

void VanStockController::refresh() {
    if (m_planning)
        m_tasks.start(m_planning->loadWeekData());
    m_tasks.start(loadItems());
}

void VanStockController::syncWithState() {
    if (!m_planning || !m_planning->state())
        return;
    const PlanningState& state = *m_planning->state();
    for (const Operator& op : state.operators())
        if (m_buffers.bind(op.employeeId, state.getRouteForOperator(op.employeeId)))
            Q_EMIT refilled(op.employeeId);
}

VanStockStatus VanStockController::status(const QString& operatorId) const {
    if (!m_planning || !m_planning->state())
        return VanStockStatus::noRoute;
    return vanStockStatus(m_planning->state()->getRouteForOperator(operatorId));
}

QList<StockGroup> VanStockController::groups(const QString& operatorId) const {
    return screenStockGroups(m_categories, m_items, m_buffers.edits(operatorId));
}

bool VanStockController::showsKeepPreviousNote(const QString& operatorId) const {
    if (!m_planning || !m_planning->state())
        return false;
    const std::optional<RouteModel> route = m_planning->state()->getRouteForOperator(operatorId);
    return route && ::showsKeepPreviousNote(*route, m_buffers.edits(operatorId));
}

void VanStockController::setQuantityText(const QString& operatorId, const QString& itemId,
                                         const QString& text) {
    m_buffers.setText(operatorId, itemId, text);
}

void VanStockController::publishFailure(const std::exception_ptr& failure) {
    Q_EMIT notice(AppSharedLocalizations::error() + QStringLiteral(": ") + failureText(failure),
                  VanStockNotice::error);
}

QCoro::Task<> VanStockController::saveStock(QString operatorId) {
    const QString routeId = m_buffers.routeOf(operatorId);
    if (!m_planning || routeId.isEmpty())
        co_return;
    const QList<VanStockItem> stock = stockFromTexts(m_items, m_buffers.texts(operatorId));
    std::exception_ptr failure;
    try {
        co_await m_tasks.guard(m_planning->saveVanStock(routeId, stock));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        publishFailure(failure);
    else
        Q_EMIT notice(VanStockTexts::stockSaved(), VanStockNotice::success);
}

void VanStockController::resetStock(const QString& operatorId) {
    m_buffers.reset(operatorId);
    Q_EMIT refilled(operatorId);
}

QCoro::Task<> VanStockController::keepPreviousStock(QString operatorId) {
    const QString routeId = m_buffers.routeOf(operatorId);
    if (!m_planning || routeId.isEmpty())
        co_return;
    resetStock(operatorId);
    std::exception_ptr failure;
    try {
        co_await m_tasks.guard(m_planning->saveVanStock(routeId, {}));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        publishFailure(failure);
    else
        Q_EMIT notice(VanStockTexts::keepPreviousStock(), VanStockNotice::info);
}

QCoro::Task<> VanStockController::copyFromPreviousWeek(QString operatorId) {
    if (!m_planning)
        co_return;
    std::exception_ptr failure;
    try {
        co_await m_tasks.guard(m_planning->copyVanStockFromPreviousWeek(operatorId));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Q_EMIT notice(AppLocalizations::errorGeneric(failureText(failure)), VanStockNotice::error);
        co_return;
    }
    // The previous week's stock now is the route's: the fields show it, even
    // when the reload found the same route as before.
    // A refused copy (no stock last week) left everything as it was; its
    // message is in the planning error view.
    if (!m_planning->errorMessage().isEmpty() || !m_planning->state())
        co_return;
    if (const std::optional<RouteModel> route = m_planning->state()->getRouteForOperator(operatorId)) {
        m_buffers.bind(operatorId, route);
        m_buffers.fill(operatorId, route->vanStock);
        Q_EMIT refilled(operatorId);
    }
}

PicklistDocument VanStockController::picklist(const QString& operatorId) const {
    if (!m_planning || !m_planning->state())
        return buildPicklist(0, 0, {}, m_categories, m_items);
    const PlanningState& state = *m_planning->state();
    QList<PicklistStock> stocks;
    for (const Operator& op : state.operators()) {
        if (!operatorId.isEmpty() && op.employeeId != operatorId)
            continue;
        if (!state.getRouteForOperator(op.employeeId))
            continue;
        stocks.append(PicklistStock{op, m_buffers.edits(op.employeeId)});
    }
    return buildPicklist(state.year(), state.weekNumber(), stocks, m_categories, m_items);
}
