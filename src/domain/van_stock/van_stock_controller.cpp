#include "domain/van_stock/van_stock_controller.h"

#include "domain/api/api_service.h"
#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"
#include "domain/van_stock/van_stock_texts.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/request_group.h"

// Marks a write of this screen as running for as long as it lives. A
// cancelled write unwinds after the controller is gone, hence the QPointer.
class VanStockController::Writing {
public:
    explicit Writing(VanStockController* controller) : m_controller(controller) {
        // The flag is set before the signal, so a slot that asks canWrite() sees the new value. It
        // is a flag and not a count: the first Writing to end clears it, so two must never
        // overlap, and a write must pass canWrite() before it creates one.
        controller->m_writing = true;
        Q_EMIT controller->writableChanged();
    }
    ~Writing() {
        if (!m_controller)
            return;
        m_controller->m_writing = false;
        Q_EMIT m_controller->writableChanged();
    }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

private:
    QPointer<VanStockController> m_controller;
};

VanStockController::VanStockController(ApiService* api, RoutePlanningController* planning, QObject* parent,
                                       QLocale locale)
    : QObject(parent), m_api(api), m_planning(planning), m_loadState(new LoadState(this)),
      m_buffers(std::move(locale)) {
    connect(m_planning, &RoutePlanningController::stateChanged, this, &VanStockController::syncWithState);
    connect(m_planning, &RoutePlanningController::stateChanged, this, &VanStockController::writableChanged);
    connect(m_planning, &RoutePlanningController::isLoadingChanged, this, &VanStockController::writableChanged);
    connect(m_planning, &RoutePlanningController::selectedWeekChanged, this,
            &VanStockController::writableChanged);
    connect(m_loadState, &LoadState::changed, this, &VanStockController::writableChanged);
    syncWithState();
}

VanStockController::~VanStockController() = default;

QCoro::Task<> VanStockController::loadItems() {
    LoadState::Load load = m_loadState->startLoad();
    std::optional<QList<Category>> categories;
    std::optional<QList<Item>> items;
    RequestGroup group;
    const std::optional<bool> done = co_await load.run(m_tasks, [&] {
        group.add(m_api->getCategories(), &categories);
        group.add(m_api->getItems(), &items);
        return [](RequestGroup* g) -> QCoro::Task<bool> {
            co_await g->wait();
            co_return true;
        }(&group);
    });
    if (!done)
        co_return;
    m_categories = *categories;
    m_items = *items;
    m_catalogueLoaded = true;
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
    // Each operator is synced separately, so one whose edits are kept gets no refilled() while
    // others are refilled.
    for (const Operator& op : state.operators())
        if (m_buffers.sync(op.employeeId, state.getRouteForOperator(op.employeeId), m_items))
            Q_EMIT refilled(op.employeeId);
}

VanStockStatus VanStockController::status(const QString& operatorId) const {
    if (!m_planning || !m_planning->state())
        return VanStockStatus::noRoute;
    return vanStockStatus(m_planning->state()->getRouteForOperator(operatorId));
}

QList<StockGroup> VanStockController::groups(const QString& operatorId) const {
    // Built from the typed texts rather than the saved stock, so the groups can change with each
    // edit; an unreadable text counts as 0.
    return screenStockGroups(m_categories, m_items, m_buffers.edits(operatorId));
}

bool VanStockController::showsKeepPreviousNote(const QString& operatorId) const {
    if (!m_planning || !m_planning->state())
        return false;
    const std::optional<RouteModel> route = m_planning->state()->getRouteForOperator(operatorId);
    // The :: is needed: without it the name finds this member instead of the free function.
    return route && ::showsKeepPreviousNote(*route, m_buffers.edits(operatorId));
}

bool VanStockController::canWrite() const {
    if (!m_planning)
        return false;
    const bool catalogueReady = m_catalogueLoaded && !m_loadState->showsProgress() && !m_loadState->hasFailure();
    return mayWriteVanStock(m_planning->state(), m_planning->selectedWeek(), m_planning->isLoading(),
                            m_writing || !catalogueReady);
}

// An empty operatorId selects every operator who has a route. The callers dereference the state
// and the route without testing them again, which holds because nothing is listed when either is
// missing.
QList<Operator> VanStockController::operatorsWithRoutes(const QString& operatorId) const {
    QList<Operator> out;
    if (!m_planning || !m_planning->state())
        return out;
    const PlanningState& state = *m_planning->state();
    for (const Operator& op : state.operators())
        if ((operatorId.isEmpty() || op.employeeId == operatorId) && state.getRouteForOperator(op.employeeId))
            out.append(op);
    return out;
}

bool VanStockController::hasUnsavedStock(const QString& operatorId) const {
    for (const Operator& op : operatorsWithRoutes(operatorId)) {
        const RouteModel route = *m_planning->state()->getRouteForOperator(op.employeeId);
        // Fields not tied to this route (none yet) show nothing of their own.
        if (m_buffers.routeOf(op.employeeId) != route.routeId)
            continue;
        // Compares with the route's stock as it is now, whereas hasEdits() of the buffers compares
        // with the stock the fields were filled from.
        if (stockDiffers(m_items, m_buffers.texts(op.employeeId), route.vanStock, m_buffers.locale()))
            return true;
    }
    return false;
}

void VanStockController::setQuantityText(const QString& operatorId, const QString& itemId,
                                         const QString& text) {
    m_buffers.setText(operatorId, itemId, text);
}

void VanStockController::publishFailure(const std::exception_ptr& failure) {
    Q_EMIT notice(AppSharedLocalizations::error() + QStringLiteral(": ") + failureText(failure),
                  VanStockNotice::error);
}

// The id is taken by value: a reference could dangle once the coroutine has suspended.
QCoro::Task<> VanStockController::saveStock(QString operatorId) {
    co_await writeStock(std::move(operatorId));
}

QCoro::Task<bool> VanStockController::writeStock(QString operatorId) {
    // Empty when the operator has no buffer or one not tied to a route, and then there is nothing
    // to save to.
    const QString routeId = m_buffers.routeOf(operatorId);
    if (routeId.isEmpty() || !canWrite())
        co_return false;
    // One unreadable text stops the whole save before any request is sent. Only the first is
    // named, so with two of them the user meets the second on the next try.
    const StockReading reading = readStock(m_items, m_buffers.texts(operatorId), m_buffers.locale());
    if (!reading.unreadable.isEmpty()) {
        const auto& [item, text] = reading.unreadable.first();
        Q_EMIT notice(VanStockTexts::unreadableQuantity(item.name, text), VanStockNotice::error);
        co_return false;
    }
    // Created after the checks, since canWrite() takes m_writing into account. It lives until the
    // coroutine ends, so the notices below go out while the write still counts as running.
    Writing writing(this);
    std::exception_ptr failure;
    try {
        // A cancellation is thrown on without touching a member, because the controller may be
        // gone by then; any other failure is kept and reported after the handler.
        co_await m_tasks.guard(m_planning->saveVanStock(routeId, reading.stock));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        publishFailure(failure);
        co_return false;
    }
    Q_EMIT notice(VanStockTexts::stockSaved(), VanStockNotice::success);
    co_return true;
}

QCoro::Task<bool> VanStockController::saveForPicklist(QString operatorId) {
    for (const Operator& op : operatorsWithRoutes(operatorId)) {
        if (!hasUnsavedStock(op.employeeId))
            continue;
        // The Writing inside writeStock() is destroyed before this coroutine resumes, so the
        // canWrite() check for the next operator does not trip over the previous save. Operators
        // are saved one after another, and the first one that is not saved ends the loop; those
        // before it stay saved.
        const bool saved = co_await writeStock(op.employeeId);
        if (!saved)
            co_return false;
    }
    // Checked again because a field may have been edited while a save was awaited; the picklist
    // would not show that edit.
    co_return !hasUnsavedStock(operatorId);
}

void VanStockController::resetStock(const QString& operatorId) {
    if (!canWrite())
        return;
    m_buffers.reset(operatorId);
    // buffers.reset() sends no signal, so the view learns from this one that its fields are now
    // empty.
    Q_EMIT refilled(operatorId);
}

QCoro::Task<> VanStockController::keepPreviousStock(QString operatorId) {
    const QString routeId = m_buffers.routeOf(operatorId);
    if (routeId.isEmpty() || !canWrite())
        co_return;
    // Must come before the Writing: resetStock() asks canWrite() again, and with m_writing set it
    // could turn the reset down.
    resetStock(operatorId);
    Writing writing(this);
    std::exception_ptr failure;
    try {
        // Saves an empty list without reading the fields, so an unreadable text cannot stop it as
        // it stops writeStock().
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
    if (!canWrite())
        co_return;
    Writing writing(this);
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
    // when they held edits of their own.
    // A refused copy (no stock last week) left everything as it was; its
    // message is in the planning error view.
    if (!m_planning->errorMessage().isEmpty() || !m_planning->state())
        co_return;
    // Looked up after the await, so the fields are filled from the state as it is now, not as it
    // was when the copy began.
    if (const std::optional<RouteModel> route = m_planning->state()->getRouteForOperator(operatorId)) {
        m_buffers.fill(operatorId, *route);
        Q_EMIT refilled(operatorId);
    }
}

PicklistDocument VanStockController::picklist(const QString& operatorId) const {
    // Without a state the result still has its title and column heads, but no pages.
    if (!m_planning || !m_planning->state())
        return buildPicklist(0, 0, {}, m_categories, m_items);
    const PlanningState& state = *m_planning->state();
    QList<PicklistStock> stocks;
    for (const Operator& op : operatorsWithRoutes(operatorId)) {
        // A named route: a loop over a member of the returned temporary would
        // outlive it.
        const std::optional<RouteModel> route = state.getRouteForOperator(op.employeeId);
        QHash<QString, double> saved;
        // If a route has two lines for the same item, the later one replaces the earlier; they are
        // not added up.
        for (const VanStockItem& line : route->vanStock)
            saved.insert(line.itemId, line.loadedQuantity);
        stocks.append(PicklistStock{op, saved});
    }
    return buildPicklist(state.year(), state.weekNumber(), stocks, m_categories, m_items);
}
