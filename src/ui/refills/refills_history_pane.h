#pragma once

#include "domain/refills/refill_history_rows.h"
#include "shared/utils/task_scope.h"
#include "ui/widgets/record_table_model.h"

#include <QWidget>

class CircularSpinner;
class PaneHost;
class QComboBox;
class QListView;
class QPushButton;
class QStackedWidget;
class RefillDetailsPanel;
class QTabWidget;
class RefillTrendsController;
class RefillTrendsView;
class RefillsHistoryController;
class StatusPane;
class WeekSelector;
struct PaneServices;

// Pane 3 of the dashboard and the page of "/refills". Its History tab shows
// one ISO week of refill visits, per operator, day and client, with the
// chosen client's machine visits beside; its Trends tab charts the weeks the
// same first load brought into the local store. The view only draws
// RefillsHistoryController and RefillTrendsController and forwards the
// user's choices to them.
class RefillsHistoryPane : public QWidget {
    Q_OBJECT
public:
    explicit RefillsHistoryPane(const PaneServices& services, QWidget* parent = nullptr);
    ~RefillsHistoryPane() override;

    RefillsHistoryController* controller() const { return m_controller; }
    StatusPane* statusPane() const { return m_status; }
    RefillTrendsController* trendsController() const { return m_trends; }
    RefillTrendsView* trendsView() const { return m_trendsView; }
    QTabWidget* tabs() const { return m_tabs; }

    // Writes the shown operators' week to `path` and tells the user how it went.
    bool exportCsvTo(const QString& path);

private:
    QWidget* buildFilters();
    QWidget* buildContent();
    void redraw();
    void redrawOperatorChoices();
    void onOperatorChosen(int index);
    void onRowActivated(const QModelIndex& index);
    void onTabChanged(int index);
    QCoro::Task<> exportCsv();

    PaneHost* m_host;
    RefillsHistoryController* m_controller;
    RefillTrendsController* m_trends;
    QTabWidget* m_tabs = nullptr;
    RefillTrendsView* m_trendsView = nullptr;
    CircularSpinner* m_syncSpinner = nullptr;
    QPushButton* m_exportButton = nullptr;
    WeekSelector* m_weekSelector = nullptr;
    QComboBox* m_operators = nullptr;
    QStackedWidget* m_contentStack = nullptr;
    QWidget* m_columns = nullptr;
    QWidget* m_emptyView = nullptr;
    QListView* m_rowList = nullptr;
    RecordTableModel<RefillHistoryRow>* m_rowModel = nullptr;
    RefillDetailsPanel* m_details = nullptr;
    StatusPane* m_status = nullptr;
    // The summary and filter the left panel was last drawn for.
    int m_drawnVersion = -1;
    std::optional<QString> m_drawnFilter;
    TaskScope m_tasks; // last: cancelled first
};
