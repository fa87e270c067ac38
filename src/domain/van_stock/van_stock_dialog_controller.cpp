#include "domain/van_stock/van_stock_dialog_controller.h"

#include "domain/api/api_service.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"
#include "domain/van_stock/van_stock_texts.h"
#include "shared/l10n/app_shared_localizations.h"

// Marks the confirmation as running for as long as it lives. A cancelled
// confirmation unwinds after the controller is gone, hence the QPointer.
class VanStockDialogController::Confirming {
public:
    // The flag is set before the signal goes out, so a slot that asks canConfirm() in response
    // already gets false.
    explicit Confirming(VanStockDialogController* controller) : m_controller(controller) {
        controller->m_confirming = true;
        Q_EMIT controller->confirmableChanged();
    }
    ~Confirming() {
        if (!m_controller)
            return;
        m_controller->m_confirming = false;
        Q_EMIT m_controller->confirmableChanged();
    }
    // With a copy, the first of the two to be destroyed would clear the flag while the
    // confirmation still ran.
    Confirming(const Confirming&) = delete;
    Confirming& operator=(const Confirming&) = delete;

private:
    QPointer<VanStockDialogController> m_controller;
};

VanStockDialogController::VanStockDialogController(ApiService* api, RoutePlanningController* planning,
                                                   QObject* parent, QLocale locale)
    : QObject(parent), m_api(api), m_planning(planning), m_loadState(new LoadState(this)),
      m_locale(std::move(locale)) {
    connect(m_loadState, &LoadState::changed, this, &VanStockDialogController::confirmableChanged);
    if (!m_planning)
        return;
    connect(m_planning, &RoutePlanningController::stateChanged, this,
            &VanStockDialogController::confirmableChanged);
    connect(m_planning, &RoutePlanningController::isLoadingChanged, this,
            &VanStockDialogController::confirmableChanged);
    connect(m_planning, &RoutePlanningController::selectedWeekChanged, this,
            &VanStockDialogController::confirmableChanged);
}

VanStockDialogController::~VanStockDialogController() = default;

QCoro::Task<> VanStockDialogController::loadData() {
    LoadState::Load load = m_loadState->startLoad();
    const std::optional<QList<Category>> categories =
        co_await load.run(m_tasks, [&] { return m_api->getCategories(); });
    if (!categories)
        co_return;
    const std::optional<QList<Item>> items = co_await load.run(m_tasks, [&] { return m_api->getItems(); });
    if (!items)
        co_return;
    m_categories = *categories;
    m_items = *items;
    m_catalogueLoaded = true;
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
    // The fields stay as they are while a confirmation writes them.
    if (m_pendingTicks.contains(operatorId) || m_confirming)
        co_return;
    if (!ticked) {
        m_ticked.remove(operatorId);
        m_texts.remove(operatorId);
        // No confirmableChanged() here: canConfirm() does not depend on who is ticked. With nobody
        // ticked, a confirmation simply clears the listed routes.
        Q_EMIT operatorChanged(operatorId);
        co_return;
    }
    if (!m_planning)
        co_return;
    // Pending from before the wait, so a second click on the same box is ignored. It also holds
    // back Confirm, which would otherwise find the operator not yet in m_ticked and clear the
    // route.
    m_pendingTicks.insert(operatorId);
    Q_EMIT confirmableChanged();
    QList<VanStockItem> previous;
    try {
        previous = co_await m_tasks.guard(m_planning->getPreviousWeekVanStock(operatorId));
    } catch (const TaskCancelled&) {
        // Rethrown ahead of the catch-all: swallowing it would let the coroutine go on to the
        // members of a controller that may be gone.
        throw;
    } catch (...) {
        // Ticked all the same, with empty fields.
    }
    m_pendingTicks.remove(operatorId);
    QHash<QString, QString> texts;
    for (const VanStockItem& line : previous)
        texts.insert(line.itemId, formatQuantity(line.loadedQuantity));
    m_ticked.insert(operatorId);
    m_texts.insert(operatorId, texts);
    Q_EMIT operatorChanged(operatorId);
    Q_EMIT confirmableChanged();
}

bool VanStockDialogController::setText(const QString& operatorId, const QString& itemId,
                                       const QString& text) {
    if (!isQuantityInput(text) || !m_ticked.contains(operatorId) || m_confirming)
        return false;
    // The ticked check above matters here, because operator[] would create an entry for an
    // operator without one.
    m_texts[operatorId].insert(itemId, text);
    return true;
}

// Runs to its end even when the dialog goes first, so it holds nothing of it.
// One write of the planning controller, clears included, so that it is
// refused with nothing sent on a past week or while another write runs.
QCoro::Task<> VanStockDialogController::writeAll(QPointer<RoutePlanningController> planning,
                                                 QList<QPair<QString, QList<VanStockItem>>> batch,
                                                 QStringList clears) {
    // The arguments are taken by value, so the batch and the clears live in this coroutine's own
    // frame until the write ends.
    if (planning)
        co_await planning->saveVanStockBatch(batch, clears);
}

bool VanStockDialogController::canConfirm() const {
    if (!m_planning)
        return false;
    const bool busy = m_confirming || !m_pendingTicks.isEmpty() || !m_catalogueLoaded ||
                      m_loadState->showsProgress() || m_loadState->hasFailure();
    return mayWriteVanStock(m_planning->state(), m_planning->selectedWeek(), m_planning->isLoading(), busy);
}

QCoro::Task<bool> VanStockDialogController::onConfirm() {
    if (!canConfirm())
        co_return false;
    // canConfirm() is false without a week, so the state can be dereferenced here.
    const PlanningState state = *m_planning->state();
    QList<QPair<QString, QList<VanStockItem>>> batch;
    QStringList clears;
    for (const Operator& op : getOperatorsWithRoutes()) {
        // The list was built with the same lookup and nothing is awaited in between, so the route
        // exists.
        const QString routeId = state.getRouteForOperator(op.employeeId)->routeId;
        if (!m_ticked.contains(op.employeeId)) {
            clears.append(routeId);
            continue;
        }
        const StockReading reading = readStock(m_items, m_texts.value(op.employeeId), m_locale);
        // The first unreadable text ends the pass before anything is sent, even when the operators
        // before it were read without trouble.
        if (!reading.unreadable.isEmpty()) {
            const auto& [item, text] = reading.unreadable.first();
            Q_EMIT failed(VanStockTexts::unreadableQuantity(item.name, text));
            co_return false;
        }
        batch.append({routeId, reading.stock});
    }
    // Nothing is awaited between canConfirm() and this line, so a second confirmation cannot start
    // in the gap.
    Confirming confirming(this);
    std::exception_ptr failure;
    try {
        co_await m_tasks.guard(writeAll(m_planning, batch, clears));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The Confirming object is still alive here, so a slot called directly by failed() sees
        // isConfirming() as true; confirmableChanged() follows on return.
        Q_EMIT failed(AppSharedLocalizations::error() + QStringLiteral(": ") + failureText(failure));
        co_return false;
    }
    co_return true;
}

void VanStockDialogController::startConfirm(std::function<void(bool)> done) {
    // The lambda captures nothing and takes its values as parameters, which are kept in the
    // coroutine frame. Captures would live in the temporary lambda object and be gone after the
    // first suspension.
    m_tasks.start([](VanStockDialogController* self, std::function<void(bool)> report) -> QCoro::Task<> {
        const bool confirmed = co_await self->onConfirm();
        // Reached for true and false alike, but not on cancellation, when TaskCancelled passes
        // straight through.
        report(confirmed);
    }(this, std::move(done)));
}
