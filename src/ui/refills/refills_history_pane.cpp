/*
 * Builds the refill history's widgets and keeps them in step with its controller. Choices of week,
 * operator and client go to the controller, whose change signals lead back to redraw; that
 * compares the summary version and filter with those last drawn and refills the list only when one
 * differs. The list delegate and the details panel read the chosen client from the controller, so
 * the pane keeps no copy of it. The CSV export runs as a coroutine that asks for a path and then
 * writes the operators shown.
 */
#include "ui/refills/refills_history_pane.h"

#include "domain/l10n/app_localizations.h"
#include "domain/refills/refill_csv_file.h"
#include "domain/refills/refill_history_rules.h"
#include "domain/refills/refill_trends_controller.h"
#include "domain/refills/refill_trends_texts.h"
#include "domain/refills/refills_database.h"
#include "domain/refills/refills_history_controller.h"
#include "domain/refills/refills_history_texts.h"
#include "domain/status/load_state.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/widgets/pane_header.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/refills/refill_details_panel.h"
#include "ui/refills/refill_empty_view.h"
#include "ui/refills/refill_history_row_delegate.h"
#include "ui/refills/refill_trends_view.h"
#include "ui/theme/icons.h"
#include "ui/widgets/circular_spinner.h"
#include "ui/widgets/status_pane.h"
#include "ui/widgets/week_selector.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QFrame* divider(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

// The trends controller is built from the history controller, so m_controller must stay declared
// before m_trends: members are initialised in the order of their declaration.
RefillsHistoryPane::RefillsHistoryPane(const PaneServices& services, QWidget* parent)
    : QWidget(parent), m_host(services.host), m_controller(new RefillsHistoryController(services.api, this)),
      m_trends(new RefillTrendsController(*m_controller, RefillsDatabase::instance(), this)) {
    setObjectName(QStringLiteral("refillsHistoryPane"));

    auto* header = new PaneHeader(services.title, services.sidebar, this);
    m_syncSpinner = new CircularSpinner(header);
    m_syncSpinner->setObjectName(QStringLiteral("syncIndicator"));
    m_syncSpinner->setFixedSize(18, 18);
    header->addAfterTitle(m_syncSpinner);

    m_exportButton =
        new QPushButton(materialIcon(QStringLiteral("file_download"), palette().buttonText().color(), 18),
                        RefillsHistoryTexts::exportCsv(), header);
    m_exportButton->setObjectName(QStringLiteral("exportCsvButton"));
    // The task scope holds the running export, so a pane closed while the file dialog is open
    // cancels it instead of letting it resume on a destroyed pane.
    connect(m_exportButton, &QPushButton::clicked, this, [this] { m_tasks.start(exportCsv()); });
    header->addTrailing(m_exportButton);

    QToolButton* refresh =
        header->addIconButton(QStringLiteral("refresh"), AppLocalizations::refresh(), QStringLiteral("refreshButton"));
    connect(refresh, &QToolButton::clicked, m_controller, &RefillsHistoryController::refresh);

    // The trends read the same store after the same synchronisation of past
    // weeks, whose progress and failures this pane already shows: a tab of
    // it rather than a pane of their own.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("refillsTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setObjectName(QStringLiteral("refillsTabBar"));
    m_tabs->setAccessibleName(RefillsHistoryTexts::title());
    m_tabs->tabBar()->setAccessibleName(RefillsHistoryTexts::title());
    // The keyboard's way between History and Trends is the bar; the widget
    // around it is no stop of its own.
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->tabBar()->setFocusPolicy(Qt::TabFocus);
    // The tabs, then the filter bar, then the content it sits above: Tab and
    // the screen reader follow the order widgets are made in.
    QWidget* filters = buildFilters();
    RefillsHistoryController* controller = m_controller;
    m_status = new StatusPane(
        controller->loadState(), buildContent(), [controller] { controller->retry(); }, this);
    // Stepping weeks keeps the last week on screen, dimmed, while the next
    // one loads; the week selector above stays in reach.
    m_status->setProgressOverContent(true);
    // "Error: {text}" with the plain colon in both languages.
    m_status->setErrorMessage([](const QString& text) -> QString {
        return AppSharedLocalizations::error() + QStringLiteral(": ") + text;
    });

    auto* historyTab = new QWidget(m_tabs);
    historyTab->setObjectName(QStringLiteral("historyTab"));
    auto* history = new QVBoxLayout(historyTab);
    history->setContentsMargins(0, 0, 0, 0);
    history->setSpacing(0);
    // buildFilters made the bar a child of the pane; adding it to this layout moves it under
    // historyTab, so it disappears with that tab.
    history->addWidget(filters);
    history->addWidget(divider(Qt::Horizontal, historyTab));
    history->addWidget(m_status, 1);
    m_tabs->addTab(historyTab, RefillTrendsTexts::historyTab());
    m_trendsView = new RefillTrendsView(m_trends, m_host, m_tabs);
    m_tabs->addTab(m_trendsView, RefillTrendsTexts::trendsTab());
    // Connected once both tabs are in, as adding the first one already emits currentChanged. The
    // pane starts on History with the export button in place, so that signal is not missed.
    connect(m_tabs, &QTabWidget::currentChanged, this, &RefillsHistoryPane::onTabChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_tabs, 1);

    connect(m_controller, &RefillsHistoryController::changed, this, &RefillsHistoryPane::redraw);
    // The load state has its own signal because the export button depends on progress and failure,
    // which can change while the summary stays the same.
    connect(m_controller->loadState(), &LoadState::changed, this, &RefillsHistoryPane::redraw);
    redraw();
    // Last, so that whatever the load reports finds the widgets built and the signals connected.
    m_controller->refresh();
}

RefillsHistoryPane::~RefillsHistoryPane() = default;

QWidget* RefillsHistoryPane::buildFilters() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("filtersBar"));
    // The history steps through week 53 in the years that have one.
    m_weekSelector = new WeekSelector(kRefillStepping, bar);
    m_weekSelector->setObjectName(QStringLiteral("refillWeekSelector"));
    RefillsHistoryController* controller = m_controller;
    // Hidden until the first load has chosen a week.
    m_weekSelector->hide();
    // The selector takes its week from the controller alone, so it also follows changes that did
    // not start with it, such as the first load.
    connect(controller, &RefillsHistoryController::selectedWeekChanged, m_weekSelector, [this](RefillWeek week) {
        m_weekSelector->setWeek(week);
        m_weekSelector->show();
    });
    connect(m_weekSelector, &WeekSelector::weekChosen, controller, &RefillsHistoryController::goToWeek);

    auto* label = new QLabel(RefillsHistoryTexts::operatorLabel(), bar);
    m_operators = new QComboBox(bar);
    m_operators->setObjectName(QStringLiteral("operatorFilter"));
    m_operators->setMinimumContentsLength(16);
    // The width follows the 16 characters set above rather than the longest operator name, so the
    // bar does not shift when another week brings other operators.
    m_operators->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(m_operators);
    // Its drop-down list is read out under the same name.
    m_operators->view()->setAccessibleName(RefillsHistoryTexts::operatorLabel());
    // activated comes only from the user's choice. currentIndexChanged would also fire when redraw
    // refills the box, and would send that back as a new filter.
    connect(m_operators, &QComboBox::activated, this, &RefillsHistoryPane::onOperatorChosen);

    auto* reset = new QPushButton(materialIcon(QStringLiteral("clear"), palette().buttonText().color(), 18),
                                  AppLocalizations::reset(), bar);
    reset->setObjectName(QStringLiteral("resetButton"));
    connect(reset, &QPushButton::clicked, controller, &RefillsHistoryController::resetFilters);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 4, 16, 8);
    row->setSpacing(12);
    row->addWidget(m_weekSelector);
    row->addSpacing(8);
    row->addWidget(label);
    row->addWidget(m_operators);
    row->addWidget(reset);
    row->addStretch(1);
    return bar;
}

// Makes the two pages of the stack, the list with its details and the empty view; redraw picks
// between them. It must run before the first redraw, which uses nearly every widget made here.
QWidget* RefillsHistoryPane::buildContent() {
    m_contentStack = new QStackedWidget(this);
    m_contentStack->setObjectName(QStringLiteral("refillsContent"));

    m_columns = new QWidget(m_contentStack);
    // The single column supplies a row's accessible text; the look of the row is left to the
    // delegate below.
    m_rowModel = new RecordTableModel<RefillHistoryRow>(
        {RecordColumn<RefillHistoryRow>(
            RefillsHistoryTexts::operatorLabel(),
            [](const RefillHistoryRow& row) { return QVariant(row.accessibleText()); })},
        this);
    m_rowList = new QListView(m_columns);
    m_rowList->setObjectName(QStringLiteral("refillRows"));
    m_rowList->setAccessibleName(RefillsHistoryTexts::operatorLabel());
    m_rowList->setModel(m_rowModel);
    m_rowList->setFrameShape(QFrame::NoFrame);
    // The chosen client lives in the controller and is drawn by the delegate; a selection of the
    // view's own could disagree with it.
    m_rowList->setSelectionMode(QAbstractItemView::NoSelection);
    m_rowList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_rowList->setMouseTracking(true);
    // With uniform sizes the view would give every row the height of the first.
    m_rowList->setUniformItemSizes(false);
    RefillsHistoryController* controller = m_controller;
    m_rowList->setItemDelegate(new RefillHistoryRowDelegate(
        m_rowModel,
        [controller](const RefillHistoryRow& row) {
            // Read at each painting, not captured, so a new selection needs only a repaint. The
            // match takes operator, day and client together, since one client can appear on
            // several days or under several operators.
            const std::optional<ClientSelection>& selection = controller->selection();
            return row.kind == RefillHistoryRow::Kind::client && selection &&
                   selection->matches(row.operatorId, row.day.date, row.client.clientId);
        },
        m_rowList));
    // clicked serves the mouse and activated the keyboard. A double click can emit both, so the
    // slot may run more than once for the same row.
    connect(m_rowList, &QListView::clicked, this, &RefillsHistoryPane::onRowActivated);
    connect(m_rowList, &QListView::activated, this, &RefillsHistoryPane::onRowActivated);

    m_details = new RefillDetailsPanel(m_controller, m_columns);
    auto* columns = new QHBoxLayout(m_columns);
    columns->setContentsMargins(8, 0, 8, 0);
    columns->setSpacing(0);
    columns->addWidget(m_rowList, 1);
    columns->addWidget(divider(Qt::Vertical, m_columns));
    columns->addWidget(m_details, 1);

    m_emptyView = refillEmptyView(QStringLiteral("history"), RefillsHistoryTexts::noRefillsFound(),
                                  QStringLiteral("noRefillsLabel"), RefillsHistoryTexts::changeFilters(),
                                  m_contentStack);
    m_emptyView->setObjectName(QStringLiteral("refillsEmptyView"));

    m_contentStack->addWidget(m_columns);
    m_contentStack->addWidget(m_emptyView);
    return m_contentStack;
}

// Runs for every change, large or small, so the costly parts are guarded by what was last drawn.
// The operator choices are refilled before the current one is looked up among them.
void RefillsHistoryPane::redraw() {
    m_syncSpinner->setVisible(m_controller->isSyncing());
    const bool newSummary = m_controller->summaryVersion() != m_drawnVersion;
    if (newSummary)
        redrawOperatorChoices();
    const std::optional<QString>& filter = m_controller->operatorFilter();
    // Entry 0 is the one for all operators. If the entries after it carry the ids 7 and 9, a
    // filter of 9 gives index 2. An operator missing from this summary gives -1, which leaves the
    // box without a current entry.
    const int choice = filter ? m_operators->findData(*filter) : 0;
    m_operators->setCurrentIndex(choice);

    // m_drawnVersion is brought up to date only here, after the choices and the rows were both
    // rebuilt for the new summary.
    if (newSummary || filter != m_drawnFilter) {
        m_rowModel->setRecords(refillHistoryRows(m_controller->shownOperators()));
        m_drawnVersion = m_controller->summaryVersion();
        m_drawnFilter = filter;
    } else {
        // Same rows, but perhaps another chosen client: a repaint makes the delegate ask for the
        // selection again.
        m_rowList->viewport()->update();
    }
    const bool content = m_controller->hasContent();
    m_contentStack->setCurrentWidget(content ? m_columns : m_emptyView);
    // Content alone is not enough: while another week loads, the previous one stays on screen, and
    // it must not be exported then.
    m_exportButton->setEnabled(content && !m_controller->loadState()->showsProgress() &&
                               !m_controller->loadState()->hasFailure());
    m_details->redraw();
}

void RefillsHistoryPane::onTabChanged(int index) {
    // Compared by widget, so the test holds if tabs are added or reordered.
    const bool trends = m_tabs->widget(index) == m_trendsView;
    // The CSV export writes the week on the History tab; the charts export their own.
    m_exportButton->setVisible(!trends);
    m_trends->setActive(trends);
}

// The first entry carries no data and the others their operator's id; onOperatorChosen and redraw
// both rely on this. Before a summary has arrived the first entry is the only one.
void RefillsHistoryPane::redrawOperatorChoices() {
    m_operators->clear();
    m_operators->addItem(AppLocalizations::all());
    if (const std::optional<DailySummaryResponse>& summary = m_controller->summary()) {
        for (const OperatorSummary& op : summary->operators)
            m_operators->addItem(op.operatorName, op.operatorId);
    }
}

void RefillsHistoryPane::onOperatorChosen(int index) {
    // Index 0 yields an invalid variant and so no filter; any other entry yields its operator's
    // id. Testing the data rather than the index keeps the two apart.
    const QVariant id = m_operators->itemData(index);
    m_controller->setOperatorFilter(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
}

// Only client rows can be chosen; a click on another kind of row changes nothing and leaves the
// current selection as it is.
void RefillsHistoryPane::onRowActivated(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const RefillHistoryRow& row = m_rowModel->record(index.row());
    if (row.kind == RefillHistoryRow::Kind::client)
        m_controller->select(row.selection());
}

QCoro::Task<> RefillsHistoryPane::exportCsv() {
    const std::optional<RefillWeek>& week = m_controller->selectedWeek();
    // Without a selected week the suggested name is just refills-.csv.
    const QString name = QStringLiteral("refills-%1.csv").arg(week ? week->toString() : QString());
    // Named, not a temporary of the co_await below: g++ 12 destroys those twice.
    const SaveFileRequest request{RefillsHistoryTexts::exportCsv(), QDir::home().filePath(name),
                                  QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"),
                                  QStringLiteral("exportCsvDialog")};
    // The event loop keeps running while the user chooses. The suggested name was fixed before
    // this point, but the rows are read afterwards, in exportCsvTo.
    const QString path = co_await m_tasks.guard(m_host->chooseFileToSave(this, request));
    // An empty path ends the export with no file and no notice.
    if (!path.isEmpty())
        exportCsvTo(path);
}

bool RefillsHistoryPane::exportCsvTo(const QString& path) {
    try {
        // Writes the same operators the list is built from, so an operator filter narrows the file
        // as well. Only RefillCsvError becomes a notice and a false result; any other exception
        // passes on to the caller.
        writeRefillWeekCsv(path, m_controller->shownOperators());
    } catch (const RefillCsvError& error) {
        m_host->showNotice(AppLocalizations::errorGeneric(QString::fromStdString(error.what())),
                           NoticeStyle::error);
        return false;
    }
    m_host->showNotice(RefillsHistoryTexts::savedTo(QDir::toNativeSeparators(path)));
    return true;
}
