#pragma once

#include "domain/configuration/visit_definition.h"
#include "domain/route_planning/attribution_lookups.h"
#include "domain/route_planning/attribution_suggestion.h"
#include "domain/route_planning/pending_changes_history.h"
#include "shared/utils/task_scope.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class ApiService;
class AttributionFindBar;
class AttributionTable;
class ClientMap;
class ClientsWithoutCoordsPanel;
class OperatorColumnsButton;
class OperatorSummaryBar;
class PaneHost;
class PlanningBody;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolButton;
class RoutePlanningController;
class VisitDayLoadPanel;
class WeekSelector;
struct PaneServices;

// Who serves which client's machines this week (pane "attribution" and the
// page of "/planning/attribution"). Assignments first become pending
// changes, drawn at once over the saved week, and are then saved through
// the planning controller. Pending changes outlive a refresh and a week
// change; leaving with some asks first.
class AttributionScreenContent : public QWidget {
    Q_OBJECT
public:
    explicit AttributionScreenContent(const PaneServices& services, QWidget* parent = nullptr);
    ~AttributionScreenContent() override;

    const PendingChanges& pendingChanges() const { return m_history.current(); }
    bool savedOnce() const { return m_savedOnce; }
    AttributionTable* table() const { return m_table; }
    OperatorSummaryBar* summaryBar() const { return m_summaryBar; }
    PlanningBody* body() const { return m_body; }
    AttributionFindBar* findBar() const { return m_findBar; }
    OperatorColumnsButton* columnsButton() const { return m_columns; }
    ClientsWithoutCoordsPanel* unlocatedPanel() const { return m_coordsPanel; }
    QSplitter* splitter() const { return m_splitter; }
    VisitDayLoadPanel* dayLoadPanel() const { return m_dayLoad; }

    // Pending changes, as the assignment dialog reports them: one entry per
    // machine, drawn at once.
    void assignMachines(const QList<QString>& serialNumbers, const QString& operatorId);
    // Every machine of each client to `operatorId` ("" nobody), as one undo step.
    void assignClients(const QStringList& clientIds, const QString& operatorId);
    // Ctrl+K: choose an operator by name for the focused client's machines.
    void openOperatorPicker();
    void undo();
    void redo();
    // Ctrl+Shift+A: asks the planning assistant's options, then makes its
    // suggestion the pending changes (one undo step) and shows its summary.
    // Nothing for a past week (which it tells), and nothing when the week
    // or its pending changes changed while the suggestion was worked out.
    QCoro::Task<> suggest();
    // Ctrl+D: the panel of visits per weekday.
    void setDayLoadShown(bool shown);
    // Opens the client's machine assignment (none for a past week, which
    // only tells so), then saves what it left pending.
    QCoro::Task<> showMachineAssignment(QString clientId, QString operatorId = {});
    QCoro::Task<> saveChanges();
    // Whether the screen may be left: at once without pending changes,
    // otherwise the user's answer to Cancel / Discard / Save.
    QCoro::Task<bool> onWillPop();
    // The back button and the platform's back action.
    QCoro::Task<> goBack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader(const PaneServices& services);
    QWidget* buildIndicators();
    QWidget* buildToolbar();
    QWidget* buildContent();
    void redrawState();
    void redrawPending();
    void redrawViewMode();
    void redrawMap();
    void redrawOperatorFilter();
    // The table's rows after a change of search, filters or snapshot.
    void applyQuery(bool searchChanged);
    void redrawZones();
    void redrawShownOperators();
    QCoro::Task<> loadZoneNames();
    QCoro::Task<> loadVisitDefinitions();
    void redrawDayLoad();
    // Save, Van Stock, Copy W-1, Reset, the read-only badge and the
    // indicators, from what the controller lets the screen write now.
    void redrawWriteControls();
    // The week the pending changes are made on: the published state's.
    IsoWeek shownWeek() const;
    // Whether an assignment can be made on what is shown (the selected
    // week's state, not a past week); tells the user when it is a past week.
    bool assignmentAllowed(const PlanningState& state);
    QCoro::Task<> confirmReset();
    QCoro::Task<> confirmCopy();
    QCoro::Task<> closeWindowAfterAsking();
    void openVanStock();
    QCoro::Task<> showVanStockDialog();

    PaneHost* m_host;
    AttributionLookups m_lookups;
    RoutePlanningController* m_controller;
    bool m_insideDashboard;
    PendingChangesHistory m_history;
    bool m_savedOnce = false;
    bool m_closeAllowed = false;
    bool m_askingToLeave = false;

    QLabel* m_badge = nullptr;
    WeekSelector* m_weekSelector = nullptr;
    QToolButton* m_undo = nullptr;
    QToolButton* m_redo = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_vanStock = nullptr;
    QWidget* m_indicators = nullptr;
    QLabel* m_machinesIndicator = nullptr;
    QLabel* m_averageIndicator = nullptr;
    QLabel* m_unassignedIcon = nullptr;
    QLabel* m_unassignedIndicator = nullptr;
    QButtonGroup* m_viewModes = nullptr;
    QComboBox* m_operatorFilter = nullptr;
    QLabel* m_readOnly = nullptr;
    QLabel* m_readOnlyLock = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_reset = nullptr;
    ClientMap* m_map = nullptr;
    QSplitter* m_splitter = nullptr;
    AttributionFindBar* m_findBar = nullptr;
    OperatorColumnsButton* m_columns = nullptr;
    QScrollArea* m_summaryScroll = nullptr;
    QToolButton* m_sortByLoad = nullptr;
    QToolButton* m_suggest = nullptr;
    QToolButton* m_dayLoadToggle = nullptr;
    VisitDayLoadPanel* m_dayLoad = nullptr;
    QList<VisitDefinition> m_visitDefinitions;
    bool m_visitDefinitionsAsked = false;
    bool m_suggesting = false;
    // Offered again by the next suggestion.
    SuggestionOptions m_suggestionOptions;
    // The entries the last suggestion added: a new suggestion replaces those
    // the planner left as they were.
    PendingChanges m_lastSuggestion;
    QHash<QString, QString> m_zoneNames;
    // Clients marked on the map with Shift-drag: keys assign them all.
    QStringList m_mapSelection;
    // The client a search found, shown on the map once typing pauses.
    QTimer* m_showFound = nullptr;
    AttributionTable* m_table = nullptr;
    ClientsWithoutCoordsPanel* m_coordsPanel = nullptr;
    OperatorSummaryBar* m_summaryBar = nullptr;
    PlanningBody* m_body = nullptr;
    QPointer<QWidget> m_watchedWindow;
    TaskScope m_tasks;
};
