#pragma once

#include "domain/configuration/category.h"
#include "domain/refills/refill_history_rows.h"
#include "domain/refills/refill_summary.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class ApiService;
class LoadState;
class RefillsDatabase;
class RefillsSyncService;

// What the refill history pane shows and does, without a widget: the first
// load (past weeks brought into the store, then the catalogue, then today's
// week), the selected week and its stepping, the operator filter and the
// client picked in the left panel.
//
// Week loads may overlap when the user steps quickly; only the latest one
// publishes its summary (LoadState), so the summary on screen is always the
// one of the selected week.
class RefillsHistoryController : public QObject {
    Q_OBJECT
public:
    // Without an API client nothing is loaded. The store defaults to the
    // process-wide one.
    explicit RefillsHistoryController(ApiService* api, QObject* parent = nullptr);
    RefillsHistoryController(ApiService* api, RefillsDatabase& store, QObject* parent = nullptr);
    ~RefillsHistoryController() override;

    LoadState* loadState() const { return m_loadState; }
    // The past-weeks synchronisation runs (the small indicator by the title).
    bool isSyncing() const { return m_syncRuns > 0; }

    // None until the first load has chosen today's week.
    const std::optional<RefillWeek>& selectedWeek() const { return m_selectedWeek; }
    const std::optional<QString>& operatorFilter() const { return m_operatorFilter; }
    const std::optional<ClientSelection>& selection() const { return m_selection; }
    const std::optional<DailySummaryResponse>& summary() const { return m_summary; }
    // Grows each time a summary is put in place, so views redraw lists only then.
    int summaryVersion() const { return m_summaryVersion; }
    // Grows each time the past weeks were brought into the store and the
    // catalogue loaded: what the trends wait for before reading the store.
    int syncedVersion() const { return m_syncedVersion; }
    const QHash<QString, QString>& itemCategories() const { return m_itemCategories; }
    const QHash<QString, Category>& categories() const { return m_categories; }

    // The operators of the loaded summary that pass the filter.
    QList<OperatorSummary> shownOperators() const;
    // A summary is loaded and at least one operator passes the filter.
    bool hasContent() const;

    // The first load, also run by Refresh: synchronisation, catalogue, then
    // the selected week (today's ISO week when none is selected yet).
    QCoro::Task<> loadInitialData();
    // Loads `week` (clearing the selection) and shows it once it is the latest load.
    QCoro::Task<> loadWeek(RefillWeek week);

    // Selects the week, clears the operator filter, then loads the week.
    void goToWeek(RefillWeek week);
    void previousWeek();
    void nextWeek();
    // Both Retry buttons: the selected week again, or the whole first load
    // when no week was selected yet.
    void retry();
    // Refresh: the whole first load, keeping the selected week.
    void refresh();

    // None shows every operator; either way the selection is cleared.
    void setOperatorFilter(std::optional<QString> operatorId);
    // Reset: no filter, no selection.
    void resetFilters();
    void select(ClientSelection selection);

Q_SIGNALS:
    // The week, filter, selection, summary, catalogue or syncing changed.
    void changed();
    // Another week is selected (changed() follows too).
    void selectedWeekChanged(IsoWeek week);

private:
    ApiService* m_api;
    std::unique_ptr<RefillsSyncService> m_sync;
    // Selects the week and tells so, without loading it.
    void setSelectedWeek(RefillWeek week);

    LoadState* m_loadState;
    int m_syncRuns = 0;
    QHash<QString, QString> m_itemCategories;
    QHash<QString, Category> m_categories;
    std::optional<RefillWeek> m_selectedWeek;
    std::optional<QString> m_operatorFilter;
    std::optional<ClientSelection> m_selection;
    std::optional<DailySummaryResponse> m_summary;
    int m_summaryVersion = 0;
    int m_syncedVersion = 0;
    TaskScope m_tasks; // last: cancelled first
};
