/*
 * Shows the refill trends as three chart panels under a range selector, with an empty view when
 * there are no trends. Data goes one way: the combo boxes pass the user's choice to the
 * controller, its signals lead to redraw(), and redraw() copies the controller's state back into
 * the boxes and charts. A version number keeps redraw() from rebuilding two of the tables and the
 * operator list when the trends have not changed. Export runs as a coroutine in m_tasks, which
 * asks for a path and then writes the panel's chart there.
 */
#include "ui/refills/refill_trends_view.h"

#include "domain/l10n/app_localizations.h"
#include "domain/refills/refill_trend_tables.h"
#include "domain/refills/refill_trends_controller.h"
#include "domain/refills/refill_trends_texts.h"
#include "domain/refills/refills_history_texts.h"
#include "domain/status/load_state.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/navigation/pane_host.h"
#include "ui/refills/chart_image.h"
#include "ui/refills/refill_empty_view.h"
#include "ui/refills/trend_chart_panel.h"
#include "ui/widgets/status_pane.h"

#include <QAbstractItemView>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

RefillTrendsView::RefillTrendsView(RefillTrendsController* controller, PaneHost* host, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_host(host) {
    setObjectName(QStringLiteral("refillTrendsView"));
    // Built in reading order: Tab and the screen reader follow it.
    QWidget* bar = buildBar();
    m_status = new StatusPane(
        controller->loadState(), buildContent(), [controller] { controller->retry(); }, this);
    m_status->setProgressOverContent(true);
    m_status->setErrorMessage([](const QString& text) -> QString {
        return AppSharedLocalizations::error() + QStringLiteral(": ") + text;
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_status, 1);

    // Both signals lead to the same slot. redraw() reads the whole state from the controller, so
    // it may run several times for one change. The first call below fills the widgets with what
    // the controller already holds.
    connect(m_controller, &RefillTrendsController::changed, this, &RefillTrendsView::redraw);
    connect(m_controller->loadState(), &LoadState::changed, this, &RefillTrendsView::redraw);
    redraw();
}

RefillTrendsView::~RefillTrendsView() = default;

QWidget* RefillTrendsView::buildBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("trendsBar"));
    auto* label = new QLabel(RefillTrendsTexts::rangeLabel(), bar);
    m_range = new QComboBox(bar);
    m_range->setObjectName(QStringLiteral("trendRange"));
    // The number of weeks travels as item data, so the handler and redraw() work with the value
    // and don't depend on the order or the wording of the entries.
    for (int weeks : kTrendRanges)
        m_range->addItem(RefillTrendsTexts::lastWeeks(weeks), weeks);
    label->setBuddy(m_range);
    m_range->view()->setAccessibleName(RefillTrendsTexts::rangeLabel());
    RefillTrendsController* controller = m_controller;
    // activated is emitted for a choice made by the user, not for setCurrentIndex(), so redraw()
    // can set the box without calling the controller again.
    connect(m_range, &QComboBox::activated, controller,
            [this, controller](int index) { controller->setRange(m_range->itemData(index).toInt()); });

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 4, 16, 8);
    row->setSpacing(12);
    row->addWidget(label);
    row->addWidget(m_range);
    row->addStretch(1);
    return bar;
}

QWidget* RefillTrendsView::buildContent() {
    m_contentStack = new QStackedWidget(this);
    m_contentStack->setObjectName(QStringLiteral("trendsContent"));

    auto* scroll = new QScrollArea(m_contentStack);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    // The charts narrow with the window; only the height scrolls.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_charts = new QWidget(scroll);
    m_charts->setObjectName(QStringLiteral("trendCharts"));
    m_categories = new TrendChartPanel(TrendChartPanel::Kind::stackedBars, RefillTrendsTexts::categoriesTitle(),
                                       QStringLiteral("categories"), {}, m_charts);
    m_operators = new TrendChartPanel(TrendChartPanel::Kind::lines, RefillTrendsTexts::operatorsTitle(),
                                      QStringLiteral("operators"), RefillsHistoryTexts::operatorLabel(), m_charts);
    // The box belongs to the operators panel; this view fills it and listens to it.
    m_operatorChoice = m_operators->choice();
    RefillTrendsController* controller = m_controller;
    connect(m_operatorChoice, &QComboBox::activated, controller, [this, controller](int index) {
        // The first entry, for all operators, was added without data. Its QVariant is invalid and
        // becomes nullopt, while the other entries carry an operator id.
        const QVariant id = m_operatorChoice->itemData(index);
        controller->showOperator(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    m_topItems = new TrendChartPanel(TrendChartPanel::Kind::horizontalBars, RefillTrendsTexts::topItemsTitle(),
                                     QStringLiteral("topItems"), {}, m_charts);
    // The three panels share one handler, and the captured pointer tells which chart to export.
    for (TrendChartPanel* panel : {m_categories, m_operators, m_topItems})
        connect(panel, &TrendChartPanel::exportRequested, this,
                [this, panel] { m_tasks.start(exportChart(panel)); });

    auto* grid = new QGridLayout(m_charts);
    grid->setContentsMargins(16, 8, 16, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(16);
    // The categories chart spans both columns of the top row; the other two share the row below in
    // equal halves.
    grid->addWidget(m_categories, 0, 0, 1, 2);
    grid->addWidget(m_operators, 1, 0);
    grid->addWidget(m_topItems, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Qt wants the layout in place before the widget is handed to the scroll area, so this follows
    // the grid. The scroll area then owns the charts.
    scroll->setWidget(m_charts);

    m_emptyView = refillEmptyView(QStringLiteral("bar_chart"), RefillTrendsTexts::noWeeksStored(),
                                  QStringLiteral("noTrendsLabel"), RefillTrendsTexts::noWeeksHint(), m_contentStack);
    m_emptyView->setObjectName(QStringLiteral("trendsEmptyView"));

    // The scroll area has to be added first: redraw() finds it as widget(0).
    m_contentStack->addWidget(scroll);
    m_contentStack->addWidget(m_emptyView);
    return m_contentStack;
}

void RefillTrendsView::redraw() {
    // findData() answers -1 for a range that is not among the entries, which leaves the box
    // without a current entry.
    m_range->setCurrentIndex(m_range->findData(m_controller->rangeWeeks()));
    const RefillTrends& trends = m_controller->trends();
    // Rebuilding clears the operator box and replaces the tables, so it is done only for a new
    // version of the trends.
    if (m_controller->trendsVersion() != m_drawnVersion) {
        m_drawnVersion = m_controller->trendsVersion();
        redrawOperatorChoices();
        m_categories->setTable(categoryTable(trends));
        m_topItems->setTable(topItemsTable(trends));
    }
    const std::optional<QString>& shown = m_controller->shownOperator();
    // Set after the list may have been rebuilt, since clearing it loses the current entry. With an
    // operator who is no longer in the list findData() gives -1, which max() turns into 0, the
    // entry for all operators.
    m_operatorChoice->setCurrentIndex(shown ? std::max(0, m_operatorChoice->findData(*shown)) : 0);
    // Outside the version check, because this table also depends on the operator shown, which can
    // change while the trends stay the same.
    m_operators->setTable(operatorTable(trends, shown));
    m_contentStack->setCurrentWidget(trends.isEmpty() ? m_emptyView : m_contentStack->widget(0));
}

void RefillTrendsView::redrawOperatorChoices() {
    m_operatorChoice->clear();
    // Has to stay the first entry and without data: redraw() falls back to index 0, and the
    // selection handler reads the missing data as no operator.
    m_operatorChoice->addItem(RefillTrendsTexts::allOperators());
    for (const OperatorTrend& op : m_controller->trends().operators)
        m_operatorChoice->addItem(op.operatorName, op.operatorId);
}

QCoro::Task<> RefillTrendsView::exportChart(TrendChartPanel* panel) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Relies on the panel's object name ending in "Panel", whose five letters are cut off:
    // "topItemsPanel" would propose "topItems.png".
    const QString name = panel->objectName().chopped(int(qstrlen("Panel"))) + QStringLiteral(".png");
    // Named, not a temporary of the co_await below: g++ 12 destroys those twice.
    const SaveFileRequest request{RefillTrendsTexts::exportChartTitle(), QDir(folder).filePath(name),
                                  RefillTrendsTexts::imageFilter(), QStringLiteral("png"),
                                  QStringLiteral("exportChartDialog")};
    // The coroutine pauses here while the dialog is open, and the window stays usable. A cancelled
    // dialog gives an empty path, and the export then ends without a notice.
    const QString path = co_await m_tasks.guard(m_host->chooseFileToSave(this, request));
    if (!path.isEmpty())
        exportChartTo(panel, path);
}

bool RefillTrendsView::exportChartTo(TrendChartPanel* panel, const QString& path) {
    // The format follows the name chosen, not the one proposed: a path ending in .svg is written
    // as SVG, and anything else as PNG.
    const QString error = writeChartImage(panel->chartView(), path);
    if (!error.isEmpty()) {
        // A failure to draw and a failure to write arrive as the same kind of text, and both end
        // in this notice and a false result.
        m_host->showNotice(AppLocalizations::errorGeneric(error), NoticeStyle::error);
        return false;
    }
    // The notice shows the path with the separators of the platform; the file itself was written
    // with the path as given.
    m_host->showNotice(RefillsHistoryTexts::savedTo(QDir::toNativeSeparators(path)));
    return true;
}
