/*
 * Runs the loads behind the refill history and holds the state they fill. Each load is a coroutine
 * started in m_tasks that passes its requests through a LoadState load, and an empty result ends
 * it early. The first load goes on into loadWeek, which is also where stepping and retrying end
 * up. Every change of state is followed by changed(), from which views read the getters again.
 */
#include "domain/refills/refills_history_controller.h"

#include "domain/api/api_service.h"
#include "domain/refills/refill_history_rules.h"
#include "domain/refills/refills_database.h"
#include "domain/refills/refills_sync_service.h"
#include "domain/status/load_state.h"

RefillsHistoryController::RefillsHistoryController(ApiService* api, QObject* parent)
    : RefillsHistoryController(api, RefillsDatabase::instance(), parent) {}

// Without an API client m_sync stays null, and both loads test that before doing anything. The
// load state is a child of this object, which deletes it.
RefillsHistoryController::RefillsHistoryController(ApiService* api, RefillsDatabase& store, QObject* parent)
    : QObject(parent), m_api(api),
      m_sync(api != nullptr ? std::make_unique<RefillsSyncService>(*api, store) : nullptr),
      m_loadState(new LoadState(this)) {}

// Defined here because the unique_ptr needs the complete RefillsSyncService to delete it.
RefillsHistoryController::~RefillsHistoryController() = default;

QList<OperatorSummary> RefillsHistoryController::shownOperators() const {
    if (!m_summary)
        return {};
    return visibleOperators(*m_summary, m_operatorFilter);
}

bool RefillsHistoryController::hasContent() const {
    return !shownOperators().isEmpty();
}

QCoro::Task<> RefillsHistoryController::loadInitialData() {
    if (m_sync == nullptr)
        co_return;
    LoadState::Load load = m_loadState->startLoad();

    // A count and not a flag, since Refresh can start a second run before the first ends: 1, 2, 1,
    // 0. It is lowered before the result is tested, so a failed run is counted out too.
    ++m_syncRuns;
    Q_EMIT changed();
    const std::optional<int> synced = co_await load.run(m_tasks, [&] { return m_sync->syncPastWeeks(); });
    // Only reached while this object lives (the scope throws otherwise).
    --m_syncRuns;
    Q_EMIT changed();
    if (!synced)
        co_return;

    const std::optional<QList<Item>> items = co_await load.run(m_tasks, [&] { return m_api->getItems(); });
    if (!items)
        co_return;
    const std::optional<QList<Category>> categories =
        co_await load.run(m_tasks, [&] { return m_api->getCategories(); });
    if (!categories)
        co_return;

    // Items and categories are replaced only after both requests succeeded, so a failure leaves
    // the previous catalogue whole.
    m_itemCategories = itemCategoryMap(*items);
    m_categories.clear();
    for (const Category& category : *categories)
        m_categories.insert(category.categoryId, category);
    ++m_syncedVersion;
    // Refresh keeps the week on screen.
    if (!m_selectedWeek)
        setSelectedWeek(RefillWeek::current());
    Q_EMIT changed();
    // The week load takes over as the latest load; this one ends silently.
    co_await loadWeek(*m_selectedWeek);
}

QCoro::Task<> RefillsHistoryController::loadWeek(RefillWeek week) {
    if (m_sync == nullptr)
        co_return;
    LoadState::Load load = m_loadState->startLoad();
    // Only the selection is cleared; the previous summary stays in m_summary until the new one
    // replaces it.
    m_selection.reset();
    Q_EMIT changed();
    std::optional<DailySummaryResponse> summary =
        co_await load.run(m_tasks, [&] { return m_sync->getWeeklySummary(week.year, week.weekNumber); });
    // Failed (recorded) or overtaken by a later week load: nothing to show.
    if (!summary)
        co_return;
    m_summary = std::move(*summary);
    ++m_summaryVersion;
    Q_EMIT changed();
    load.succeed();
}

void RefillsHistoryController::setSelectedWeek(RefillWeek week) {
    if (m_selectedWeek == week)
        return;
    m_selectedWeek = week;
    Q_EMIT selectedWeekChanged(week);
}

// Going to the week already selected emits no selectedWeekChanged, but still clears the filter and
// loads again.
void RefillsHistoryController::goToWeek(RefillWeek week) {
    setSelectedWeek(week);
    m_operatorFilter.reset();
    Q_EMIT changed();
    m_tasks.start(loadWeek(*m_selectedWeek));
}

void RefillsHistoryController::previousWeek() {
    if (!m_selectedWeek)
        return;
    goToWeek(previousRefillWeek(*m_selectedWeek));
}

void RefillsHistoryController::nextWeek() {
    if (!m_selectedWeek)
        return;
    goToWeek(nextRefillWeek(*m_selectedWeek));
}

void RefillsHistoryController::retry() {
    if (m_selectedWeek)
        m_tasks.start(loadWeek(*m_selectedWeek));
    else
        m_tasks.start(loadInitialData());
}

void RefillsHistoryController::refresh() {
    m_tasks.start(loadInitialData());
}

// Needs no new load, as shownOperators() applies the filter to the summary already held.
void RefillsHistoryController::setOperatorFilter(std::optional<QString> operatorId) {
    m_operatorFilter = std::move(operatorId);
    m_selection.reset();
    Q_EMIT changed();
}

void RefillsHistoryController::resetFilters() {
    m_operatorFilter.reset();
    m_selection.reset();
    Q_EMIT changed();
}

void RefillsHistoryController::select(ClientSelection selection) {
    m_selection = std::move(selection);
    Q_EMIT changed();
}
