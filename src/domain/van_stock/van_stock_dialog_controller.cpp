#include "domain/van_stock/van_stock_dialog_controller.h"

#include "domain/api/api_service.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"
#include "shared/l10n/app_shared_localizations.h"

VanStockDialogController::VanStockDialogController(ApiService* api, RoutePlanningController* planning,
                                                   QObject* parent)
    : QObject(parent), m_api(api), m_planning(planning), m_loadState(new LoadState(this)) {}

VanStockDialogController::~VanStockDialogController() = default;

QCoro::Task<> VanStockDialogController::loadData() {
    LoadState::Load load = m_loadState->startLoad();
    const std::optional<QList<Category>> categories = co_await load.run(m_tasks, m_api->getCategories());
    if (!categories)
        co_return;
    const std::optional<QList<Item>> items = co_await load.run(m_tasks, m_api->getItems());
    if (!items)
        co_return;
    m_categories = *categories;
    m_items = *items;
    load.succeed();
    Q_EMIT catalogueChanged();
}

QList<Operator> VanStockDialogController::getOperatorsWithRoutes() const {
    QList<Operator> operators;
    if (!m_planning || !m_planning->state())
        return operators;
    const PlanningState& state = *m_planning->state();
    for (const Operator& op : state.operators())
        if (state.getRouteForOperator(op.employeeId))
            operators.append(op);
    return operators;
}

QCoro::Task<> VanStockDialogController::onOperatorChecked(QString operatorId, bool ticked) {
    if (!ticked) {
        m_ticked.remove(operatorId);
        m_texts.remove(operatorId);
        Q_EMIT operatorChanged(operatorId);
        co_return;
    }
    if (!m_planning)
        co_return;
    QList<VanStockItem> previous;
    try {
        previous = co_await m_tasks.guard(m_planning->getPreviousWeekVanStock(operatorId));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // Ticked all the same, with empty fields.
    }
    QHash<QString, QString> texts;
    for (const VanStockItem& line : previous)
        texts.insert(line.itemId, formatQuantity(line.loadedQuantity));
    m_ticked.insert(operatorId);
    m_texts.insert(operatorId, texts);
    Q_EMIT operatorChanged(operatorId);
}

bool VanStockDialogController::setText(const QString& operatorId, const QString& itemId,
                                       const QString& text) {
    if (!isDigitsQuantity(text) || !m_ticked.contains(operatorId))
        return false;
    m_texts[operatorId].insert(itemId, text);
    return true;
}

// Runs to its end even when the dialog goes first, so it holds nothing of it.
QCoro::Task<> VanStockDialogController::writeAll(QPointer<RoutePlanningController> planning, ApiService* api,
                                                 QList<QPair<QString, QList<VanStockItem>>> batch,
                                                 QStringList clears) {
    if (!batch.isEmpty() && planning)
        co_await planning->saveVanStockBatch(batch);
    for (const QString& routeId : clears)
        co_await api->clearVanStock(routeId);
    if (planning)
        co_await planning->loadWeekData();
}

QCoro::Task<bool> VanStockDialogController::onConfirm() {
    if (!m_planning || !m_planning->state())
        co_return false;
    const PlanningState state = *m_planning->state();
    QList<QPair<QString, QList<VanStockItem>>> batch;
    QStringList clears;
    for (const Operator& op : getOperatorsWithRoutes()) {
        const QString routeId = state.getRouteForOperator(op.employeeId)->routeId;
        if (m_ticked.contains(op.employeeId))
            batch.append({routeId, stockFromTexts(m_items, m_texts.value(op.employeeId))});
        else
            clears.append(routeId);
    }
    std::exception_ptr failure;
    try {
        co_await m_tasks.guard(writeAll(m_planning, m_api, batch, clears));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Q_EMIT failed(AppSharedLocalizations::error() + QStringLiteral(": ") + failureText(failure));
        co_return false;
    }
    co_return true;
}

void VanStockDialogController::startConfirm(std::function<void(bool)> done) {
    m_tasks.start([](VanStockDialogController* self, std::function<void(bool)> report) -> QCoro::Task<> {
        const bool confirmed = co_await self->onConfirm();
        report(confirmed);
    }(this, std::move(done)));
}
