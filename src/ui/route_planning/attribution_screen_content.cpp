/*
 * Lets the user assign a week's machines to operators on a map and in a table, and save the
 * result. The controller owns the loaded week, while m_history holds the unsaved changes and their
 * undo steps. Edits by digit, picker, dialog or suggestion go into m_history, and redrawPending()
 * then brings the views in line; a newly loaded state comes in through redrawState(). Whatever
 * waits for a dialog or the server is a coroutine run through m_tasks. The week and the changes
 * can move on during such a wait, so these coroutines work on copies or check again afterwards.
 */
#include "ui/route_planning/attribution_screen_content.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/attribution_rows.h"
#include "domain/route_planning/effective_assignment.h"
#include "domain/route_planning/operator_colors.h"
#include "domain/route_planning/planning_errors.h"
#include "domain/route_planning/previous_planned_week.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/status/connection_error.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/widgets/pane_header.h"
#include "ui/map/slippy_map.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/route_planning/attribution_find_bar.h"
#include "ui/route_planning/attribution_table.h"
#include "ui/route_planning/attribution_table_model.h"
#include "ui/route_planning/client_map.h"
#include "ui/route_planning/clients_without_coords_panel.h"
#include "ui/route_planning/machine_assignment_dialog.h"
#include "ui/route_planning/operator_columns_button.h"
#include "ui/route_planning/operator_picker.h"
#include "ui/route_planning/operator_summary_bar.h"
#include "ui/route_planning/planning_body.h"
#include "ui/route_planning/planning_confirmations.h"
#include "ui/route_planning/planning_week_selector.h"
#include "ui/route_planning/suggestion_options_dialog.h"
#include "ui/route_planning/suggestion_summary_dialog.h"
#include "ui/widgets/unsaved_changes_dialog.h"
#include "ui/route_planning/visit_day_load_panel.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/van_stock/van_stock_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {
// One colour per operator in the order of state.operators(), so the list can be passed beside that
// list and matched by index.
QList<QColor> operatorColorList(const PlanningState& state) {
    QList<QColor> colors;
    for (const Operator& op : state.operators())
        colors.append(operatorColor(state.operators(), op.employeeId));
    return colors;
}

QString withShortcut(const QString& text, const QKeySequence& keys) {
    return text + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// Used by both the shortcut and the button's tooltip, so the keys named are the keys that work.
QKeySequence suggestKeys() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
}

QKeySequence dayLoadKeys() {
    return QKeySequence(Qt::CTRL | Qt::Key_D);
}
} // namespace

// Builds the parts first, then connects them, then draws once. The order matters: buildHeader(),
// buildToolbar() and buildContent() create the widgets that the connections and the first redraws
// use without a null check.
AttributionScreenContent::AttributionScreenContent(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_host(services.host), m_lookups(services.api), m_controller(services.planning()),
      m_insideDashboard(services.sidebar != nullptr) {
    setObjectName(QStringLiteral("attributionScreen"));

    QWidget* header = buildHeader(services);
    m_indicators = buildIndicators();
    m_findBar = new AttributionFindBar(this);
    auto* findRow = new QWidget(this);
    findRow->setObjectName(QStringLiteral("findRow"));
    auto* findLayout = new QHBoxLayout(findRow);
    findLayout->setContentsMargins(0, 0, 16, 0);
    findLayout->setSpacing(8);
    findLayout->addWidget(m_indicators);
    findLayout->addWidget(m_findBar, 1);
    QWidget* toolbar = buildToolbar();
    m_body = new PlanningBody(m_controller, buildContent(), false, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(findRow);
    layout->addWidget(toolbar);
    layout->addWidget(m_body, 1);

    auto* undoKey = new QShortcut(QKeySequence::Undo, this, this, &AttributionScreenContent::undo);
    // With this context the keys work only while the focus is on this screen or a child of it, so
    // another pane in the same window can use the same keys.
    undoKey->setContext(Qt::WidgetWithChildrenShortcut);
    auto* redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, this,
                                  &AttributionScreenContent::redo);
    redoKey->setContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut ignores whether the matching button is hidden or disabled. saveChanges() and
    // suggest() therefore check their conditions themselves.
    auto* saveKey = new QShortcut(QKeySequence::Save, this, this, [this] { m_tasks.start(saveChanges()); });
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    auto* backKey = new QShortcut(QKeySequence::Back, this, this, [this] { m_tasks.start(goBack()); });
    backKey->setContext(Qt::WidgetWithChildrenShortcut);
    auto* findKey = new QShortcut(QKeySequence::Find, this, this, [this] { m_findBar->focusSearch(); });
    findKey->setContext(Qt::WidgetWithChildrenShortcut);
    auto* pickKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this, this,
                                  &AttributionScreenContent::openOperatorPicker);
    pickKey->setContext(Qt::WidgetWithChildrenShortcut);
    auto* suggestKey = new QShortcut(suggestKeys(), this, this, [this] { m_tasks.start(suggest()); });
    suggestKey->setContext(Qt::WidgetWithChildrenShortcut);
    auto* dayLoadKey = new QShortcut(dayLoadKeys(), this, this, [this] { m_dayLoadToggle->toggle(); });
    dayLoadKey->setContext(Qt::WidgetWithChildrenShortcut);

    // True marks a change of the search text, which also moves the table to the client found; a
    // zone or check box change only filters.
    connect(m_findBar, &AttributionFindBar::searchChanged, this, [this] { applyQuery(true); });
    connect(m_findBar, &AttributionFindBar::filtersChanged, this, [this] { applyQuery(false); });
    connect(m_findBar, &AttributionFindBar::leaveRequested, this, [this] { m_table->view()->setFocus(); });
    connect(m_table, &AttributionTable::textTyped, this,
            [this](const QString& text) { m_findBar->focusSearch(text); });
    // The model can reset without the find bar being touched, so the counts are read again on each
    // reset.
    connect(m_table->model(), &QAbstractItemModel::modelReset, this,
            [this] { m_findBar->setCounts(m_table->model()->rowCount(), m_table->model()->clientTotal()); });
    connect(m_columns, &OperatorColumnsButton::choiceChanged, this,
            &AttributionScreenContent::redrawShownOperators);
    if (m_lookups.available())
        m_tasks.start(loadZoneNames());

    m_showFound = new QTimer(this);
    m_showFound->setSingleShot(true);
    // start() on a running timer begins the wait anew, so a burst of typing ends in one map
    // update: keys at 0, 100 and 200 ms fire it once, at 350 ms.
    m_showFound->setInterval(150);
    connect(m_showFound, &QTimer::timeout, this, [this] {
        // Asked again when the timer fires, because the search may have been emptied or the row
        // changed since the last key.
        const QString found = m_table->focusedClientId();
        if (found.isEmpty() || m_findBar->searchField()->text().trimmed().isEmpty())
            return;
        m_controller->selectClient(found);
        // Centring is skipped while the map is hidden, as in the table view; the selection is
        // still passed to the controller.
        if (m_map->isVisible())
            m_map->centreOnClient(found);
    });
    // Keeps the marked ids for the digit keys in eventFilter() and for openOperatorPicker().
    connect(m_map, &ClientMap::clientsSelected, this,
            [this](const QStringList& ids) { m_mapSelection = ids; });
    // The keys arrive at the inner map widget, so the filter sits there and not on ClientMap.
    m_map->map()->installEventFilter(this);

    RoutePlanningController* controller = m_controller;
    connect(controller, &RoutePlanningController::stateChanged, this, &AttributionScreenContent::redrawState);
    connect(controller, &RoutePlanningController::viewModeChanged, this,
            &AttributionScreenContent::redrawViewMode);
    connect(controller, &RoutePlanningController::selectedOperatorIdChanged, this,
            &AttributionScreenContent::redrawOperatorFilter);
    // A selected client has to show in two places, so this signal has two receivers: the table
    // marks the row, and the map is redrawn by the next connection.
    connect(controller, &RoutePlanningController::selectedClientIdChanged, m_table,
            &AttributionTable::setSelectedClientId);
    connect(controller, &RoutePlanningController::selectedClientIdChanged, this,
            &AttributionScreenContent::redrawMap);
    connect(controller, &RoutePlanningController::selectedOperatorIdChanged, this,
            &AttributionScreenContent::redrawMap);
    // Undo steps belong to the week they were made on; the changes themselves
    // stay, and so do the table and the bars until the week's data arrives
    // (its load redraws them): only the buttons change now.
    const auto forgetSteps = [this] {
        m_history.forgetSteps();
        m_undo->setEnabled(m_history.canUndo());
        m_redo->setEnabled(m_history.canRedo());
        redrawWriteControls();
    };
    connect(controller, &RoutePlanningController::selectedWeekChanged, this, forgetSteps);
    connect(controller, &RoutePlanningController::canWriteChanged, this,
            &AttributionScreenContent::redrawWriteControls);
    connect(controller, &RoutePlanningController::isLoadingChanged, this,
            &AttributionScreenContent::redrawWriteControls);
    // The signals report only later changes, so what the controller already holds is drawn by hand
    // once.
    redrawState();
    redrawViewMode();
    m_table->setSelectedClientId(controller->selectedClientId());
}

// The window can outlive this screen, so the filter installed in showEvent() is taken off again.
AttributionScreenContent::~AttributionScreenContent() {
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

QWidget* AttributionScreenContent::buildHeader(const PaneServices& services) {
    auto* header = new PaneHeader(tr("Attribution"), services.sidebar, this);
    m_badge = new QLabel(header);
    m_badge->setObjectName(QStringLiteral("unsavedBadge"));
    m_badge->setProperty("pill", QStringLiteral("warning"));
    m_badge->hide();
    header->addAfterTitle(m_badge);
    auto* back = new QToolButton(header);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(materialIcon(QStringLiteral("arrow_back"), Theme::onSurface(), 24));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    back->setToolTip(AppSharedLocalizations::cancel());
    back->setAccessibleName(back->toolTip());
    connect(back, &QToolButton::clicked, this, [this] { m_tasks.start(goBack()); });
    // Before the title, after the "Show menu" button; made after the badge,
    // which the header places right after the title.
    if (auto* row = qobject_cast<QHBoxLayout*>(header->layout()))
        row->insertWidget(1, back);

    m_weekSelector = makePlanningWeekSelector(m_controller, header);
    header->addTrailing(m_weekSelector);

    m_undo = header->addIconButton(QStringLiteral("undo"), withShortcut(tr("Undo"), QKeySequence::Undo),
                                   QStringLiteral("undoButton"));
    m_redo = header->addIconButton(QStringLiteral("redo"),
                                   withShortcut(tr("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),
                                   QStringLiteral("redoButton"));
    connect(m_undo, &QToolButton::clicked, this, &AttributionScreenContent::undo);
    connect(m_redo, &QToolButton::clicked, this, &AttributionScreenContent::redo);

    m_save = new QPushButton(materialIcon(QStringLiteral("save"), Qt::white, 18), AppLocalizations::save(),
                             header);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setToolTip(withShortcut(AppLocalizations::save(), QKeySequence::Save));
    // Coloured header buttons that look unavailable when they are: Save and
    // Van Stock are often disabled while a write or a load runs.
    m_save->setProperty("variant", QStringLiteral("success"));
    m_save->hide();
    connect(m_save, &QPushButton::clicked, this, [this] { m_tasks.start(saveChanges()); });
    header->addTrailing(m_save);

    m_vanStock =
        new QPushButton(materialIcon(QStringLiteral("inventory"), Qt::white, 18), tr("Van Stock"), header);
    m_vanStock->setObjectName(QStringLiteral("vanStockButton"));
    m_vanStock->setProperty("variant", QStringLiteral("info"));
    m_vanStock->hide();
    connect(m_vanStock, &QPushButton::clicked, this, &AttributionScreenContent::openVanStock);
    header->addTrailing(m_vanStock);

    QToolButton* refresh = header->addIconButton(QStringLiteral("refresh"), AppLocalizations::refresh(),
                                                 QStringLiteral("refreshButton"));
    connect(refresh, &QToolButton::clicked, this, [this] {
        // Refresh selects the week that is already selected instead of having a call of its own.
        // Visit frequencies are fetched again only while the weekday panel is open; otherwise
        // those already loaded serve when it opens next.
        m_controller->selectWeek(m_controller->selectedWeek());
        if (m_dayLoadToggle->isChecked())
            m_tasks.start(loadVisitDefinitions());
    });
    return header;
}

QWidget* AttributionScreenContent::buildIndicators() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("indicatorsRow"));
    m_machinesIndicator = new QLabel(row);
    m_machinesIndicator->setObjectName(QStringLiteral("machinesIndicator"));
    m_machinesIndicator->setProperty("pill", QStringLiteral("info"));
    m_averageIndicator = new QLabel(row);
    m_averageIndicator->setObjectName(QStringLiteral("averageIndicator"));
    m_averageIndicator->setProperty("pill", QStringLiteral("neutral"));
    m_unassignedIcon = new QLabel(row);
    m_unassignedIcon->setObjectName(QStringLiteral("unassignedIcon"));
    m_unassignedIndicator = new QLabel(row);
    m_unassignedIndicator->setObjectName(QStringLiteral("unassignedIndicator"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 4);
    layout->setSpacing(8);
    layout->addWidget(m_machinesIndicator);
    layout->addWidget(m_averageIndicator);
    layout->addWidget(m_unassignedIcon);
    layout->addWidget(m_unassignedIndicator);
    layout->addStretch(1);
    return row;
}

QWidget* AttributionScreenContent::buildToolbar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("attributionToolbar"));
    auto* viewLabel = new QLabel(tr("View:"), bar);
    m_viewModes = new QButtonGroup(bar);
    m_viewModes->setExclusive(true);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    const struct {
        ViewMode mode;
        QString text;
        QString icon;
        QString name;
    } parts[] = {
        {ViewMode::map, tr("Map"), QStringLiteral("map"), QStringLiteral("viewMap")},
        {ViewMode::split, tr("Split"), QStringLiteral("vertical_split"), QStringLiteral("viewSplit")},
        {ViewMode::table, tr("Table"), QStringLiteral("table_chart"), QStringLiteral("viewTable")}};
    for (const auto& part : parts) {
        auto* button =
            new QPushButton(materialIcon(part.icon, palette().buttonText().color(), 16), part.text, bar);
        button->setObjectName(part.name);
        button->setCheckable(true);
        button->setProperty("segment", true);
        // The button's id is the ViewMode value itself. The click handler casts it back and
        // redrawViewMode() finds the button by it, so the order of `parts` decides only the
        // layout.
        m_viewModes->addButton(button, int(part.mode));
        segments->addWidget(button);
    }
    viewLabel->setBuddy(m_viewModes->buttons().first());
    // idClicked comes from the user's clicks and not from setChecked(), so redrawViewMode() can
    // check a button without setting the mode again.
    connect(m_viewModes, &QButtonGroup::idClicked, this,
            [this](int id) { m_controller->setViewMode(ViewMode(id)); });

    auto* operatorLabel = new QLabel(tr("Operator:"), bar);
    m_operatorFilter = new QComboBox(bar);
    m_operatorFilter->setObjectName(QStringLiteral("operatorFilter"));
    m_operatorFilter->setMinimumContentsLength(16);
    m_operatorFilter->setAccessibleName(tr("Operator filter"));
    operatorLabel->setBuddy(m_operatorFilter);
    // activated is sent only for a choice by the user, so refilling the list in
    // redrawOperatorFilter() does not change the controller's operator. The empty id of "All
    // operators" becomes nullopt.
    connect(m_operatorFilter, &QComboBox::activated, this, [this](int index) {
        const QString id = m_operatorFilter->itemData(index).toString();
        m_controller->selectOperator(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });

    m_readOnly = new QLabel(bar);
    m_readOnly->setObjectName(QStringLiteral("readOnlyBadge"));
    m_readOnly->setText(tr("Read only"));
    m_readOnly->setProperty("pill", QStringLiteral("muted"));
    auto* lock = new QLabel(bar);
    lock->setPixmap(materialIcon(QStringLiteral("lock"), Theme::neutralInk(), 16).pixmap(16, 16));
    lock->setObjectName(QStringLiteral("readOnlyLock"));
    m_readOnlyLock = lock;

    // A compact tool button: in French the toolbar has hardly any width left at 1280 × 800.
    m_suggest = new QToolButton(bar);
    m_suggest->setObjectName(QStringLiteral("suggestButton"));
    m_suggest->setIcon(materialIcon(QStringLiteral("auto_fix_high"), palette().buttonText().color(), 18));
    m_suggest->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_suggest->setText(tr("Suggest"));
    m_suggest->setToolTip(withShortcut(tr("Suggest an operator for clients"), suggestKeys()));
    connect(m_suggest, &QToolButton::clicked, this, [this] { m_tasks.start(suggest()); });

    m_copy = new QPushButton(materialIcon(QStringLiteral("content_copy"), palette().buttonText().color(), 18),
                             tr("Copy W-1"), bar);
    m_copy->setObjectName(QStringLiteral("copyWeekButton"));
    connect(m_copy, &QPushButton::clicked, this, [this] { m_tasks.start(confirmCopy()); });
    m_reset = new QPushButton(materialIcon(QStringLiteral("delete_sweep"), Qt::white, 18),
                              PlanningConfirmations::tr("Reset"), bar);
    m_reset->setObjectName(QStringLiteral("resetWeekButton"));
    m_reset->setProperty("variant", QStringLiteral("danger"));
    connect(m_reset, &QPushButton::clicked, this, [this] { m_tasks.start(confirmReset()); });

    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->setSpacing(8);
    layout->addWidget(viewLabel);
    layout->addLayout(segments);
    layout->addSpacing(16);
    layout->addWidget(operatorLabel);
    layout->addWidget(m_operatorFilter);
    m_columns = new OperatorColumnsButton(bar);
    layout->addWidget(m_columns);
    layout->addWidget(m_suggest);
    layout->addStretch(1);
    layout->addWidget(lock);
    layout->addWidget(m_readOnly);
    layout->addWidget(m_copy);
    layout->addWidget(m_reset);
    return bar;
}

QWidget* AttributionScreenContent::buildContent() {
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("attributionContent"));
    m_splitter = new QSplitter(Qt::Horizontal, content);
    m_splitter->setObjectName(QStringLiteral("attributionSplitter"));
    // Neither side can be dragged shut; hiding one is left to the view mode. With minimum widths
    // of 200 and 320 and a handle of 5, the two side by side need 525.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(5);
    m_map = new ClientMap(m_splitter);
    m_map->setObjectName(QStringLiteral("clientMap"));
    m_map->setMinimumWidth(200);
    m_table = new AttributionTable(m_splitter);
    m_table->setMinimumWidth(320);
    m_splitter->addWidget(m_map);
    m_splitter->addWidget(m_table);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    // Where the planner left the line between map and table.
    const QByteArray splitterState = QSettings().value(QStringLiteral("attribution/splitter")).toByteArray();
    // Comes after both widgets are in the splitter, since the saved state holds their sizes. With
    // nothing saved yet, the equal stretch factors stand.
    if (!splitterState.isEmpty())
        m_splitter->restoreState(splitterState);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        QSettings().setValue(QStringLiteral("attribution/splitter"), m_splitter->saveState());
    });

    // A click selects the client only in the split view, where the map beside the table can show
    // it; the dialog opens in every view.
    connect(m_table, &AttributionTable::clientTapped, this, [this](const QString& clientId) {
        if (m_controller->viewMode() == ViewMode::split)
            m_controller->selectClient(clientId);
        m_tasks.start(showMachineAssignment(clientId));
    });
    // The reverse way: in the split view a click on the map also moves the table to that client's
    // row before the dialog opens.
    connect(m_map, &ClientMap::clientTapped, this, [this](const QString& clientId) {
        if (m_controller->viewMode() == ViewMode::split) {
            m_controller->selectClient(clientId);
            m_table->focusClient(clientId, false);
        }
        m_tasks.start(showMachineAssignment(clientId));
    });
    // A click on an operator's cell hands that operator to the dialog as well.
    connect(m_table, &AttributionTable::cellTapped, this, [this](const QString& clientId, const QString& op) {
        m_tasks.start(showMachineAssignment(clientId, op));
    });
    // This path skips the dialog: all the client's machines go to the operator as pending changes
    // and wait for Save.
    connect(m_table, &AttributionTable::assignAllRequested, this,
            [this](const QString& clientId, const QString& op) { assignClients({clientId}, op); });

    m_coordsPanel = new ClientsWithoutCoordsPanel(content);
    connect(m_coordsPanel, &ClientsWithoutCoordsPanel::clientActivated, this,
            [this](const QString& clientId) { m_tasks.start(showMachineAssignment(clientId)); });
    m_summaryBar = new OperatorSummaryBar(content);
    m_summaryBar->setObjectName(QStringLiteral("operatorSummaryBar"));
    // One row that scrolls: forty operators would otherwise take a third of the screen.
    m_summaryBar->setWrapping(false);
    m_summaryScroll = new QScrollArea(content);
    m_summaryScroll->setObjectName(QStringLiteral("operatorSummaryScroll"));
    m_summaryScroll->setWidget(m_summaryBar);
    m_summaryScroll->setWidgetResizable(true);
    m_summaryScroll->setFrameShape(QFrame::NoFrame);
    m_summaryScroll->setFocusPolicy(Qt::NoFocus);
    m_summaryScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summaryScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The wheel reaches the scroll area's viewport, so that is the object eventFilter() has to
    // watch.
    m_summaryScroll->viewport()->installEventFilter(this);
    m_sortByLoad = new QToolButton(content);
    m_sortByLoad->setObjectName(QStringLiteral("sortWorkloadButton"));
    m_sortByLoad->setCheckable(true);
    m_sortByLoad->setAutoRaise(true);
    m_sortByLoad->setIcon(materialIcon(QStringLiteral("sort"), Theme::onSurface(), 18));
    m_sortByLoad->setToolTip(tr("Sort the operators by load"));
    m_sortByLoad->setAccessibleName(m_sortByLoad->toolTip());
    connect(m_sortByLoad, &QToolButton::toggled, m_summaryBar, &OperatorSummaryBar::setSortedByLoad);
    // Beside the workload it details, at the end of the row.
    m_dayLoadToggle = new QToolButton(content);
    m_dayLoadToggle->setIcon(materialIcon(QStringLiteral("calendar_view_week"), Theme::onSurface(), 18));
    m_dayLoadToggle->setIconSize(QSize(18, 18));
    m_dayLoadToggle->setObjectName(QStringLiteral("dayLoadToggle"));
    m_dayLoadToggle->setCheckable(true);
    m_dayLoadToggle->setAutoRaise(true);
    m_dayLoadToggle->setToolTip(
        withShortcut(tr("Show the visits of each operator per weekday"), dayLoadKeys()));
    m_dayLoadToggle->setAccessibleName(tr("Show the visits of each operator per weekday"));
    // Connected to toggled and not clicked, so the keyboard shortcut, which calls toggle(), opens
    // the panel the same way.
    connect(m_dayLoadToggle, &QToolButton::toggled, this, &AttributionScreenContent::setDayLoadShown);
    auto* workload = new QWidget(content);
    workload->setObjectName(QStringLiteral("workloadRow"));
    auto* workloadLayout = new QHBoxLayout(workload);
    workloadLayout->setContentsMargins(0, 0, 4, 0);
    workloadLayout->setSpacing(0);
    workloadLayout->addWidget(m_summaryScroll, 1);
    workloadLayout->addWidget(m_sortByLoad);
    workloadLayout->addWidget(m_dayLoadToggle);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_dayLoad = new VisitDayLoadPanel(content);
    // Hidden until the toggle is checked. redrawDayLoad() skips a hidden panel, so it costs
    // nothing until then.
    m_dayLoad->hide();
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_dayLoad);
    layout->addWidget(m_coordsPanel);
    layout->addWidget(workload);
    return content;
}

// Handles three watched objects: the inner map for digit keys, the workload row's viewport for the
// wheel, and the window for closing. Returning true stops the event; whatever matches none of the
// cases goes on to the base class.
bool AttributionScreenContent::eventFilter(QObject* watched, QEvent* event) {
    // Clients marked on the map: a digit sends all their machines to that
    // operator column (0 to nobody), as the table's digits do for one client.
    if (watched == m_map->map() && event->type() == QEvent::KeyPress && !m_mapSelection.isEmpty()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A digit with any modifier goes on to the map. Qt marks number pad keys with
        // KeypadModifier, so this condition takes only plain digits.
        if (key->modifiers() == Qt::NoModifier && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
            // Digits count operators from 1 and columns from 0: key 3 asks for the column of
            // operator 2. A digit without an operator gives an empty id, which would otherwise
            // mean nobody, so it assigns nothing; the key is consumed all the same.
            const int digit = key->key() - Qt::Key_0;
            const QString op =
                digit == 0 ? QString()
                           : m_table->model()->operatorIdAt(m_table->model()->columnOfOperator(digit - 1));
            if (digit == 0 || !op.isEmpty())
                assignClients(m_mapSelection, op);
            return true;
        }
    }
    // The workload row only scrolls sideways: the wheel does that.
    if (m_summaryScroll && watched == m_summaryScroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        QScrollBar* bar = m_summaryScroll->horizontalScrollBar();
        // A usual wheel notch is 120, so it moves the bar by 60. Turning down gives a negative y,
        // and subtracting it scrolls right: 0 - (-120) / 2 = 60. Sideways movement wins when there
        // is some.
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
        return true;
    }
    // The answer comes later, but a close event must be settled now, so it is refused and the
    // question started. On a yes, closeWindowAfterAsking() sets m_closeAllowed and closes again,
    // and that second event passes here. A hidden screen does not hold the window back.
    if (watched == m_watchedWindow && event->type() == QEvent::Close && !m_closeAllowed &&
        !m_history.current().isEmpty() && isVisible()) {
        event->ignore();
        m_tasks.start(closeWindowAfterAsking());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The top-level window is looked up on each show, because the screen may have been placed in
// another window since. The filter moves along, so just one window is watched.
void AttributionScreenContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
}

// Draws everything that depends on the loaded week, and also copes with no state. The counts are
// read after redrawZones(), because a chosen zone that no longer exists is dropped there and the
// query applied again. redrawPending() comes last and adds the unsaved changes.
void AttributionScreenContent::redrawState() {
    const std::optional<PlanningState>& state = m_controller->state();
    m_table->setState(state, m_history.current());
    if (state)
        m_coordsPanel->setState(*state);
    redrawZones();
    redrawShownOperators();
    m_findBar->setCounts(m_table->model()->rowCount(), m_table->model()->clientTotal());
    m_operatorFilter->setVisible(state.has_value());
    redrawOperatorFilter();
    redrawPending();
}

// The week of the loaded data, which can differ from the selected week while a load runs. Without
// a state it is a default IsoWeek. Changes are tagged with it, and coroutines and pickers compare
// it to notice a change of week.
IsoWeek AttributionScreenContent::shownWeek() const {
    const std::optional<PlanningState>& state = m_controller->state();
    return state ? IsoWeek{state->year(), state->weekNumber()} : IsoWeek{};
}

// Decides what the write buttons show. Visibility mostly follows the week: its data must be the
// one shown, and a past week offers no writing. Enabling follows canWrite(), so the buttons stay
// in place but grey while writing is not possible.
void AttributionScreenContent::redrawWriteControls() {
    const std::optional<PlanningState>& state = m_controller->state();
    // Figures and badges of another week never stand under this week's label.
    const bool shown = m_controller->showsSelectedWeek();
    const PlanningWeek selected = m_controller->selectedWeek();
    const bool selectedPast = isPastWeek(selected.year, selected.weekNumber);
    const bool canWrite = m_controller->canWrite();
    m_indicators->setVisible(shown);
    m_readOnly->setVisible(shown && selectedPast);
    m_readOnlyLock->setVisible(shown && selectedPast);
    // `state` is read here without a check of its own, so showsSelectedWeek() must be true only
    // when a state is loaded.
    m_copy->setVisible(shown && !selectedPast && state->isCreationMode());
    m_copy->setEnabled(canWrite);
    m_reset->setVisible(shown && !selectedPast);
    m_reset->setEnabled(canWrite);
    m_suggest->setVisible(shown && !selectedPast);
    // Suggest does not need canWrite(), because it only adds pending changes and sends nothing to
    // be saved.
    m_suggest->setEnabled(!m_suggesting && !m_controller->isLoading());
    m_suggest->setText(m_suggesting ? tr("Working out a suggestion…") : tr("Suggest"));
    // Does not depend on `shown`: unsaved changes made on one week stay with the user on another,
    // and saveChanges() then asks before putting them there.
    m_save->setVisible(!m_history.current().isEmpty() && !selectedPast);
    m_save->setEnabled(canWrite);
    m_vanStock->setVisible(m_savedOnce && !selectedPast);
    m_vanStock->setEnabled(canWrite);
}

// Gate for all the ways to assign. It refuses silently while the selected week's data is not on
// screen, since the assignment would land on the old week, and with a notice for a past week.
bool AttributionScreenContent::assignmentAllowed(const PlanningState& state) {
    if (!m_controller->showsSelectedWeek())
        return false;
    if (state.isPastWeek()) {
        m_host->showNotice(tr("Cannot modify a past week"), NoticeStyle::standard, 2000);
        return false;
    }
    return true;
}

// To be called after each change of m_history. The badge, buttons and table are updated even
// without a state; the bars, map and indicators need one and come after the return.
void AttributionScreenContent::redrawPending() {
    const PendingChanges& pending = m_history.current();
    const qsizetype n = pending.size();
    m_badge->setVisible(n > 0);
    m_badge->setText(tr("%1 unsaved changes").arg(n));
    redrawWriteControls();
    m_undo->setEnabled(m_history.canUndo());
    m_redo->setEnabled(m_history.canRedo());
    m_table->setPendingChanges(pending);

    const std::optional<PlanningState>& state = m_controller->state();
    if (!state)
        return;
    m_summaryBar->setData(*state, pending);
    redrawMap();
    // The total and the average are worked out from the loaded state alone. Only the unassigned
    // count takes the pending changes in, so it is the figure that moves as the user assigns.
    m_machinesIndicator->setText(QStringLiteral("%1 machines").arg(indicatorMachineTotal(*state)));
    m_averageIndicator->setText(averagePerOperatorText(*state));
    const int unassigned = getEffectiveUnassignedCount(*state, pending);
    m_unassignedIcon->setPixmap(
        materialIcon(unassigned == 0 ? QStringLiteral("check_circle") : QStringLiteral("warning"),
                     unassigned == 0 ? Theme::success() : Theme::alert(), 18)
            .pixmap(18, 18));
    // Styled first: the pill's bold font decides the width the text needs.
    Theme::setStyleHook(m_unassignedIndicator, "pill",
                        unassigned == 0 ? QStringLiteral("success") : QStringLiteral("alert"));
    m_unassignedIndicator->setText(unassignedText(unassigned));
    redrawDayLoad();
}

// Also the receiver of both selection signals, so it passes the state, the changes and both
// selections each time.
void AttributionScreenContent::redrawMap() {
    const std::optional<PlanningState>& state = m_controller->state();
    if (state)
        m_map->setData(*state, m_history.current(), m_controller->selectedClientId(),
                       m_controller->selectedOperatorId());
}

void AttributionScreenContent::redrawViewMode() {
    const ViewMode mode = m_controller->viewMode();
    // The mode may have come from elsewhere than a click, so the button follows the controller.
    // setChecked() does not send idClicked, so this does not loop.
    if (QAbstractButton* button = m_viewModes->button(int(mode)))
        button->setChecked(true);
    m_map->setVisible(mode != ViewMode::table);
    m_table->setVisible(mode != ViewMode::map);
    m_map->fitBoundsAgain();
}

// Rebuilds the list and takes the choice from the controller, since clear() loses it. An operator
// missing from this week's list shows as "All operators", while the controller's own choice is not
// changed.
void AttributionScreenContent::redrawOperatorFilter() {
    const std::optional<PlanningState>& state = m_controller->state();
    m_operatorFilter->clear();
    m_operatorFilter->addItem(tr("All operators"), QString());
    if (state)
        for (const Operator& op : state->operators())
            m_operatorFilter->addItem(op.name, op.employeeId);
    const int index = m_operatorFilter->findData(m_controller->selectedOperatorId());
    m_operatorFilter->setCurrentIndex(index < 0 ? 0 : index);
}

void AttributionScreenContent::applyQuery(bool searchChanged) {
    // Starts from the model's current query, so what the find bar does not set, such as the sort,
    // is kept.
    const AttributionQuery query = m_findBar->applyTo(m_table->model()->query());
    // Blank text counts as no search: emptying the field brings the rows back without moving to a
    // client or starting the timer.
    const bool searching = searchChanged && !query.search.trimmed().isEmpty();
    m_table->setQuery(query, searching);
    m_findBar->setCounts(m_table->model()->rowCount(), m_table->model()->clientTotal());
    if (!searching)
        return;
    // The client found is the one the map shows too.
    const QString found = m_table->focusedClientId();
    if (!found.isEmpty()) {
        m_table->focusClient(found, true);
        // Redrawing ten thousand markers per keystroke would slow the typing.
        m_showFound->start();
    }
}

// Offers only zones that some client of the loaded week belongs to, each once: clients in zones B,
// A, B and none give two entries. A zone without a loaded name appears under its id. The list is
// sorted by the name shown, in the user's locale.
void AttributionScreenContent::redrawZones() {
    const std::optional<PlanningState>& state = m_controller->state();
    QList<QPair<QString, QString>> zones;
    if (state) {
        QSet<QString> seen;
        for (const Client& client : state->clients()) {
            const QString id = client.zoneId.value_or(QString());
            if (id.isEmpty() || seen.contains(id))
                continue;
            seen.insert(id);
            zones.append({id, m_zoneNames.value(id, id)});
        }
        std::sort(zones.begin(), zones.end(), [](const auto& a, const auto& b) {
            return QString::localeAwareCompare(a.second, b.second) < 0;
        });
    }
    // The zone filter and the column chooser get the same list. setZones() can emit
    // filtersChanged() and so run applyQuery() before the next line.
    m_findBar->setZones(zones);
    m_columns->setOptions(state ? state->operators() : QList<Operator>{}, zones);
}

void AttributionScreenContent::redrawShownOperators() {
    const std::optional<PlanningState>& state = m_controller->state();
    QSet<QString> shown;
    // For the "all" choice, or without a state, the set stays empty and the operators are not
    // listed one by one.
    if (state && m_columns->choice().kind != OperatorColumnChoice::Kind::all)
        for (const Operator& op : shownOperators(*state, m_history.current(), m_columns->choice()))
            shown.insert(op.employeeId);
    m_table->setShownOperators(shown);
}

// Optional extra to the screen: a failed lookup ends quietly, and the ids remain in use. A
// cancelled task is not a failed lookup, so TaskCancelled is passed on.
QCoro::Task<> AttributionScreenContent::loadZoneNames() {
    // Names for the zone filter; without them the filter offers the zone ids.
    try {
        const QList<Zone> zones = co_await m_tasks.guard([&] { return m_lookups.zones(); });
        for (const Zone& zone : zones)
            m_zoneNames.insert(zone.zoneId, zone.name);
        m_map->setZones(zones);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        co_return;
    }
    // The state may have been drawn before the names arrived, so the zone lists are built again,
    // now sorted by name.
    redrawZones();
}

// Assigns all machines of the given clients; an empty operatorId takes them from everyone. The
// changes build up in a copy that is recorded once, so marking 20 clients and pressing a digit
// makes one undo step and one redraw, not 20.
void AttributionScreenContent::assignClients(const QStringList& clientIds, const QString& operatorId) {
    const std::optional<PlanningState>& state = m_controller->state();
    if (clientIds.isEmpty() || !state || !assignmentAllowed(*state))
        return;
    PendingChanges next = m_history.current();
    for (const QString& clientId : clientIds)
        next = withClientAssigned(*state, std::move(next), clientId, operatorId);
    m_history.record(std::move(next));
    redrawPending();
}

// Opens the picker for the marked clients or for the table's focused row, and does not wait for
// it: open() returns at once and the choice arrives through picked(). Anything the handler needs
// is therefore captured by value.
void AttributionScreenContent::openOperatorPicker() {
    const std::optional<PlanningState>& state = m_controller->state();
    // The clients marked on the map when the map has the keyboard, else the table's row.
    const bool fromMap = !m_mapSelection.isEmpty() && m_map->isAncestorOf(QApplication::focusWidget());
    const QString clientId = m_table->focusedClientId();
    if (!state || (!fromMap && clientId.isEmpty()) || !assignmentAllowed(*state))
        return;
    if (fromMap) {
        auto* picker =
            new OperatorPicker(state->operators(), operatorColorList(*state), {},
                               tr("Machines of %n client(s)", nullptr, int(m_mapSelection.size())), this);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        // The week may change while the picker is open, so the choice counts only if this week is
        // still the one shown.
        const IsoWeek week = shownWeek();
        // Copied, because another selection on the map would replace m_mapSelection while the
        // picker is open.
        const QStringList clients = m_mapSelection;
        connect(picker, &OperatorPicker::picked, this, [this, clients, week](const QString& operatorId) {
            if (shownWeek() == week)
                assignClients(clients, operatorId);
        });
        picker->open();
        return;
    }
    const auto client = std::find_if(state->clients().cbegin(), state->clients().cend(),
                                     [&clientId](const Client& c) { return c.clientId == clientId; });
    if (client == state->clients().cend())
        return;
    // Every operator serving the client, whether or not its column is shown.
    QSet<QString> serving;
    const QList<QColor> colors = operatorColorList(*state);
    for (const Operator& op : state->operators())
        if (getEffectiveMachineCount(*state, m_history.current(), clientId, op.employeeId) > 0)
            serving.insert(op.employeeId);
    auto* picker =
        new OperatorPicker(state->operators(), colors, serving, tr("Machines of %1").arg(client->name), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    const IsoWeek week = shownWeek();
    connect(picker, &OperatorPicker::picked, this, [this, clientId, week](const QString& operatorId) {
        // Only onto the week the picker was opened on.
        if (shownWeek() == week)
            assignClients({clientId}, operatorId);
    });
    picker->open();
}

// Each assignment is stored with the week it was made on. saveChanges() reads those weeks to
// notice changes that are about to go into another one.
void AttributionScreenContent::assignMachines(const QList<QString>& serialNumbers,
                                              const QString& operatorId) {
    m_history.assign(serialNumbers, operatorId, shownWeek());
    redrawPending();
}

void AttributionScreenContent::undo() {
    m_history.undo();
    redrawPending();
}

void AttributionScreenContent::redo() {
    m_history.redo();
    redrawPending();
}

// The ids are taken by value because the coroutine outlives the caller's arguments: the signal
// handlers that start it return while the dialog is still open.
QCoro::Task<> AttributionScreenContent::showMachineAssignment(QString clientId, QString operatorId) {
    // A copy and not a reference: the controller may load another state while the dialog is open,
    // and `client` points into this one.
    const std::optional<PlanningState> state = m_controller->state();
    if (!state)
        co_return;
    const auto client = std::find_if(state->clients().cbegin(), state->clients().cend(),
                                     [&clientId](const Client& c) { return c.clientId == clientId; });
    // A client unknown to this state opens nothing, nor does a deleted one while the week is still
    // being created.
    if (client == state->clients().cend() || (state->isCreationMode() && client->isDeleted()))
        co_return;
    if (!assignmentAllowed(*state))
        co_return;
    // Every assignment made in the dialog is drawn at once behind it.
    // Named rather than built inside the co_await: g++ 12 destroys such temporaries twice, and
    // this one holds a QPointer whose reference count would then go wrong.
    QPointer<AttributionScreenContent> self(this);
    MachineAssignmentDialog::AssignmentCallback onAssigned = [self](const QStringList& serialNumbers,
                                                                    const QString& op) {
        if (self)
            self->assignMachines(serialNumbers, op);
    };
    QCoro::Task<> dialog =
        MachineAssignmentDialog::show(*client, this, std::move(onAssigned), *state, operatorId);
    co_await m_tasks.guard(std::move(dialog));
    // Closing the dialog saves everything pending, including changes made earlier by digit or
    // picker, not only those from the dialog.
    if (!m_history.current().isEmpty())
        co_await saveChanges();
}

// Sends the pending changes and afterwards removes just those from the history. A refusal, a "no"
// or a failure leaves them pending, so the user can save again.
QCoro::Task<> AttributionScreenContent::saveChanges() {
    // Not while another write runs, nor on a past week or a week not loaded:
    // the changes stay pending, with the badge, for a later Save.
    if (m_history.current().isEmpty() || !m_controller->canWrite())
        co_return;
    // The target week is fixed before the question. If the shown week differs after the answer,
    // the user agreed to something else and nothing is sent.
    const IsoWeek into = shownWeek();
    QList<IsoWeek> otherWeeks = m_history.current().weeksMadeOn();
    // Only foreign weeks need a question: changes made on weeks 12 and 13 with week 13 shown ask
    // about 12, and changes made on 13 alone are saved without asking.
    otherWeeks.removeAll(into);
    if (!otherWeeks.isEmpty()) {
        const ConfirmRequest question =
            PlanningConfirmations::saveIntoOtherWeek(int(m_history.current().size()), otherWeeks, into);
        const bool yes = co_await m_tasks.guard(m_host->confirm(question));
        // The week may have changed, or a write started, while the user answered.
        if (!yes || !m_controller->canWrite() || shownWeek() != into)
            co_return;
    }
    // The user can go on assigning while the save runs, so the set sent is kept apart from the
    // live history. With A and B sent and C added meanwhile, keepUnsaved() leaves C.
    const PendingChanges sent = m_history.current();
    std::exception_ptr failure;
    try {
        co_await m_tasks.guard(m_controller->saveAttributions(sent));
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Also called after a successful save, with `failure` still null, so it has to answer false
    // for null. A week changed by someone else is told as information, without the "Error" prefix.
    if (isWeekChangedElsewhere(failure)) {
        m_host->showNotice(failureText(failure), NoticeStyle::info);
        co_return;
    }
    if (failure) {
        m_host->showNotice(AppSharedLocalizations::error() + QStringLiteral(": ") + failureText(failure),
                           NoticeStyle::error);
        co_return;
    }
    // What the user assigned while the save ran stays pending.
    m_history.keepUnsaved(sent);
    // Those assignments are now saved, so the next suggestion must not treat them as proposals it
    // may take back.
    m_lastSuggestion.clear();
    // Van Stock is offered only once something has been saved on this screen; redrawPending()
    // shows the button.
    m_savedOnce = true;
    redrawPending();
    m_host->showNotice(tr("Saved successfully"), NoticeStyle::success);
}

// Answers whether the screen may be left: true with nothing pending or after "discard", false
// otherwise. It does not drop the changes itself, so a caller that gets true has to see to them:
// goBack() clears the history, and closing the window lets it end with the screen.
QCoro::Task<bool> AttributionScreenContent::onWillPop() {
    if (m_history.current().isEmpty())
        co_return true;
    // One question at a time. A second attempt to leave while the first question is open is simply
    // refused.
    if (m_askingToLeave)
        co_return false;
    m_askingToLeave = true;
    const UnsavedChangesDialog::Answer answer =
        co_await m_tasks.guard(m_host->askUnsaved(m_controller->canWrite()));
    m_askingToLeave = false;
    switch (answer) {
    case UnsavedChangesDialog::Answer::discard:
        co_return true;
    case UnsavedChangesDialog::Answer::save:
        // Saving runs on its own and the answer is still to stay. If the save fails the changes
        // are still on screen, and once it succeeds the user can leave without a question.
        m_tasks.start(saveChanges());
        co_return false;
    case UnsavedChangesDialog::Answer::cancel:
        break;
    }
    co_return false;
}

QCoro::Task<> AttributionScreenContent::goBack() {
    if (!m_history.current().isEmpty()) {
        const bool leave = co_await onWillPop();
        if (!leave)
            co_return;
        // Discarded: nothing more to ask on the way out.
        m_history.clear();
    }
    if (m_insideDashboard)
        m_host->openPlanning(Pane::planning);
    else
        m_host->goBack();
}

QCoro::Task<> AttributionScreenContent::closeWindowAfterAsking() {
    const bool leave = co_await onWillPop();
    // The window is tested again, because it may have gone while the question was open.
    if (!leave || !m_watchedWindow)
        co_return;
    // Has to be set before close(), which sends its event at once. The discarded changes are still
    // in m_history, so without the flag eventFilter() would refuse the event and ask again.
    m_closeAllowed = true;
    m_watchedWindow->close();
}

QCoro::Task<> AttributionScreenContent::confirmReset() {
    const bool yes = co_await m_tasks.guard(m_host->confirm(PlanningConfirmations::resetWeek()));
    if (!yes)
        co_return;
    // The steps go before the reset starts, so Undo cannot step back to a point before it.
    m_history.forgetSteps();
    redrawPending();
    m_tasks.start(m_controller->resetWeek());
}

QCoro::Task<> AttributionScreenContent::confirmCopy() {
    const bool yes = co_await m_tasks.guard(m_host->confirm(PlanningConfirmations::copyPreviousWeek()));
    if (yes)
        m_tasks.start(m_controller->copyFromPreviousWeek());
}

void AttributionScreenContent::openVanStock() {
    // Checked on the click as well, since the dialog is of use only while writing is possible.
    if (m_controller->canWrite())
        m_tasks.start(showVanStockDialog());
}

QCoro::Task<> AttributionScreenContent::showVanStockDialog() {
    // Confirmed or skipped, the dialog has done what it had to.
    co_await m_tasks.guard(VanStockDialog::show(this, m_controller, m_lookups.api()));
}

void AttributionScreenContent::setDayLoadShown(bool shown) {
    // Keeps the toggle in step when this is called other than by it. setChecked() emits toggled
    // and enters this method again, but then the two agree, so it goes only one level deep.
    if (m_dayLoadToggle->isChecked() != shown)
        m_dayLoadToggle->setChecked(shown);
    m_dayLoad->setVisible(shown);
    // The frequencies are fetched on the first opening, not with the screen. After a failed load
    // the flag is down again, so opening the panel retries.
    if (shown && !m_visitDefinitionsAsked && m_lookups.available())
        m_tasks.start(loadVisitDefinitions());
    redrawDayLoad();
}

void AttributionScreenContent::redrawDayLoad() {
    const std::optional<PlanningState>& state = m_controller->state();
    // A hidden panel is not counted for each change; setDayLoadShown() calls this after showing
    // it, which makes up for what was skipped.
    if (m_dayLoad->isVisible() && state)
        m_dayLoad->setData(*state, m_history.current(), m_visitDefinitions);
}

QCoro::Task<> AttributionScreenContent::loadVisitDefinitions() {
    // Set before the wait, so closing and reopening the panel during the load does not start a
    // second one. The refresh button calls this directly and does not look at the flag.
    m_visitDefinitionsAsked = true;
    m_dayLoad->setStatus(tr("Loading visit frequencies…"));
    try {
        m_visitDefinitions = co_await m_tasks.guard([&] { return m_lookups.visitDefinitions(); });
        m_dayLoad->setStatus({});
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // Counted again without frequencies, and said so; the toggle or a refresh asks again.
        m_visitDefinitionsAsked = false;
        m_dayLoad->setStatus(
            tr("Visit frequencies could not be loaded: %1").arg(failureText(std::current_exception())));
    }
    // Reached after success and after failure, so the panel is recounted either way; only a
    // cancelled task leaves earlier.
    redrawDayLoad();
}

// Asks for options, works a suggestion out in the background and records it as pending changes,
// then shows a summary. Nothing is saved. The user can keep working meanwhile, so the result is
// dropped unless the week, its data and the pending changes are as they were at the start.
QCoro::Task<> AttributionScreenContent::suggest() {
    // Copied, since the whole run works on this snapshot and compares the controller's later state
    // with it.
    const std::optional<PlanningState> state = m_controller->state();
    if (m_suggesting || !state || !assignmentAllowed(*state))
        co_return;
    const SuggestionOptions previousOptions = m_suggestionOptions;
    const std::optional<SuggestionOptions> options =
        co_await m_tasks.guard(SuggestionOptionsDialog::ask(this, state->operators(), previousOptions));
    if (!options)
        co_return;
    // Remembered as soon as the dialog is confirmed, so the next one opens with these options even
    // if this run is dropped.
    m_suggestionOptions = *options;
    const PendingChanges atStart = m_history.current();
    // The suggestion stands only on the snapshot and the changes it was worked out from.
    auto stillShown = [this, &state, &atStart] {
        const std::optional<PlanningState>& now = m_controller->state();
        // All three must hold: the selected week is on screen, its data is the same snapshot, and
        // the pending changes are equal to those at the start.
        return m_controller->showsSelectedWeek() && now && now->isSameSnapshot(*state) &&
               m_history.current() == atStart;
    };
    // atStart was taken after the dialog, so this first check catches a week that changed while
    // the options were open. The one after the calculation also catches new assignments.
    if (!stillShown()) {
        m_host->showNotice(tr("The week or its pending changes changed meanwhile: nothing was suggested."),
                           NoticeStyle::info);
        co_return;
    }
    // Blocks a second run and changes the button's text until the line that sets it back, which is
    // passed after success and failure alike.
    m_suggesting = true;
    redrawWriteControls();
    // The last suggestion is taken off first, so a new run may place those clients differently,
    // while assignments made by hand stay fixed. With A set by hand and B from the last
    // suggestion, the input holds only A.
    SuggestionInput input{*state, atStart.withoutSaved(m_lastSuggestion), {}, *options};
    std::exception_ptr failure;
    std::optional<AttributionSuggestion> suggestion;
    try {
        // Without lookups the previous week stays empty and the suggestion is worked out all the
        // same. A lookup that fails, though, ends the whole run with an error.
        if (m_lookups.available()) {
            const PreviousPlan previous = co_await m_tasks.guard([&] {
                return m_lookups.previousPlannedWeek(PlanningWeek{state->year(), state->weekNumber()});
            });
            input.previousWeek = previous.routes;
        }
        // Kept apart because `input` is moved into the background task on the next line and cannot
        // be read afterwards.
        const PendingChanges base = input.pending;
        suggestion = co_await m_tasks.guard(suggestAttributionInBackground(std::move(input)));
        // Remembers only what this run added: with A as the base and A, B and C as the result, B
        // and C are kept. The next run takes exactly these off again.
        m_lastSuggestion = suggestion->pending.withoutSaved(base);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // The failure is kept and reported further down, so the button is released first in both
        // cases.
        failure = std::current_exception();
    }
    m_suggesting = false;
    redrawWriteControls();
    if (failure) {
        m_host->showNotice(AppSharedLocalizations::error() + QStringLiteral(": ") + failureText(failure),
                           NoticeStyle::error);
        co_return;
    }
    if (!stillShown()) {
        // The dropped result never reached the history, so it must not be taken off at the next
        // run.
        m_lastSuggestion.clear();
        m_host->showNotice(tr("The week or its pending changes changed meanwhile: nothing was suggested."),
                           NoticeStyle::info);
        co_return;
    }
    // Recorded as one step, so a single undo takes back the whole suggestion. It replaces the
    // pending changes, which is right only because stillShown() has just found them unchanged.
    m_history.record(suggestion->pending);
    redrawPending();
    QHash<QString, QString> names;
    // Each unplaced client starts with its id as its name, and the loop below replaces it with the
    // real one: first c7 → c7, then c7 → the client's name. One that is not in the state keeps its
    // id in the summary.
    for (const UnplacedClient& unplaced : suggestion->unplaced)
        names.insert(unplaced.clientId, unplaced.clientId);
    for (const Client& client : state->clients())
        if (names.contains(client.clientId))
            names.insert(client.clientId, client.name);
    // The table and map already show the suggestion behind this dialog, so it only reports and has
    // nothing left to apply.
    co_await m_tasks.guard(SuggestionSummaryDialog::show(this, *suggestion, names));
}
