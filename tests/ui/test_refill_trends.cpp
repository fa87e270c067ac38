// The Trends tab of the refill history against a loopback server and a store
// seeded with past weeks: the three charts and their tables show the same
// numbers, the range changes them, looks after the first load never reach the
// server, an empty store and an unreachable server show their views, the
// charts export as PNG and SVG, and the keyboard reaches every control.
#include "accessibility_checks.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/l10n/translations.h"
#include "domain/refills/refill_trends_controller.h"
#include "domain/refills/refills_database.h"
#include "domain/refills/refills_history_controller.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "scripted_questions.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/navigation/service_registry.h"
#include "ui/refills/refill_trends_view.h"
#include "ui/refills/refills_history_pane.h"
#include "ui/refills/trend_chart_panel.h"
#include "ui/refills/trend_table_model.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/status_pane.h"

#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each item weighs 250 g, yet the charts count refills: one Arabica entry shows as 1, not as 250.
MachineVisit visit(const QStringList& items) {
    MachineVisit v;
    for (const QString& name : items)
        v.items.append({name, 250, QStringLiteral("g")});
    return v;
}

// Anna every week: `n` coffee refills and one of sugar; Bob only in 2026-W53.
DailySummaryResponse storedWeek(IsoWeek week, int n) {
    // n may be 0, as for week 49 when seeded with week % 7. The week then holds sugar alone and
    // its coffee count is a real zero, unlike a week that was never stored.
    QStringList items(n, QStringLiteral("Arabica"));
    items.append(QStringLiteral("Sugar"));
    ClientVisits cafe{QStringLiteral("c1"), QStringLiteral("Café"), {}, 2, {visit(items)}};
    DailySummaryResponse summary;
    summary.year = week.year;
    summary.weekNumber = week.weekNumber;
    summary.operators.append({QStringLiteral("op-anna"), QStringLiteral("Anna"),
                              {DaySummary{{}, 0, 4, n % 5, QList<ClientVisits>{cafe}}}});
    // Tea is not in the item list that answer() returns, which is what brings up the
    // "Uncategorized" column. Bob's numbers are added to Anna's in the team view of this week.
    if (week == IsoWeek{2026, 53})
        summary.operators.append({QStringLiteral("op-bob"), QStringLiteral("Bob"),
                                  {DaySummary{{}, 0, 2, 2, QList<ClientVisits>{{QStringLiteral("c2"), {}, {}, 1,
                                                                              {visit({QStringLiteral("Tea")})}}}}}});
    return summary;
}

// Both summary routes answer with empty lists, so the numbers on the charts come from the seeded
// store. Items and categories are real enough to map Arabica to Coffee and Sugar to Sweet. Another
// path gets a 404.
FakeResponse answer(const RecordedRequest& request) {
    const QByteArray path = request.path;
    if (path.endsWith("/admin/refills/daily-summary/batch"))
        return {200, R"({"weeks":[]})"};
    if (path.endsWith("/admin/refills/daily-summary"))
        return {200, R"({"operators":[]})"};
    if (path.endsWith("/admin/items"))
        return {200, R"([{"item_id":"i1","name":"Sugar","category_id":"cat-s","unit":"g","conversion_factor":1},
                         {"item_id":"i2","name":"Arabica","category_id":"cat-c","unit":"g","conversion_factor":1}])"};
    if (path.endsWith("/admin/categories"))
        return {200, R"([{"category_id":"cat-s","category_name":"Sweet","category_icon":"🍬"},
                         {"category_id":"cat-c","category_name":"Coffee","category_icon":"☕"}])"};
    return {404, R"({"error":"no such thing"})"};
}

// Every cell of a table view's model, row by row.
QList<QStringList> cellsOf(QTableView* view) {
    QList<QStringList> rows;
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row.append(model->index(r, c).data().toString());
        rows.append(row);
    }
    return rows;
}

// The same numbers read back from the chart, in the table's layout.
QList<QStringList> cellsOf(TrendChartPanel* panel) {
    // Only the row labels and the list of stored weeks are taken from the table model. The numbers
    // are read from the drawn series, so a comparison with the table's cells really compares two
    // sources.
    const TrendTable& table = panel->tableModel()->table();
    QList<QStringList> rows;
    for (const QString& label : table.rowLabels)
        rows.append({label});
    // A week the store lacks draws nothing: no bar height, no line point.
    const QString nothing = QStringLiteral("\u2013");
    // A row without an entry in known counts as stored. For a week not stored, a bar of height 0
    // reads as the dash the table shows, and another height becomes "?", which matches no cell and
    // fails the comparison.
    const auto drawn = [&](int row, double value) {
        return table.known.value(row, true) ? QString::number(value) : value == 0 ? nothing : QStringLiteral("?");
    };
    for (QAbstractSeries* series : panel->chartView()->chart()->series()) {
        if (auto* stacks = qobject_cast<QStackedBarSeries*>(series)) {
            // Each bar set adds one column to the rows, so the sets must come in the order of the
            // table's columns.
            for (QBarSet* set : stacks->barSets())
                for (int r = 0; r < set->count(); ++r)
                    rows[r].append(drawn(r, set->at(r)));
        } else if (auto* bars = qobject_cast<QHorizontalBarSeries*>(series)) {
            // Drawn bottom up.
            QBarSet* set = bars->barSets().first();
            // Index 0 is the lowest bar and belongs to the last table row: with three items, set
            // entry 0 goes to row 2 and entry 2 to row 0.
            for (int r = 0; r < set->count(); ++r)
                rows[set->count() - 1 - r].append(QString::number(set->at(r)));
        } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
            // Points only for the weeks stored, oldest first.
            int point = 0;
            // The point counter moves on only at stored weeks. With 2026-W45 missing at row 2, row
            // 3 takes the third point. If the line has too few points, the remaining rows read as
            // dashes and differ from the table.
            for (int r = 0; r < int(rows.size()); ++r)
                rows[r].append(table.known.value(r, true) && point < line->count()
                                   ? QString::number(line->at(point++).y())
                                   : nothing);
        }
    }
    return rows;
}

} // namespace

// Each test fills the store with seed(), then calls openTrends(), which shows the page, waits for
// the first load and clicks the Trends tab. init() gives every test its own store folder, a fixed
// clock and a service that talks to m_server. The views and controllers the tests use belong to
// the page, so the page must be kept for as long as they are used.
class TestRefillTrendsTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void chartsAndTablesShowTheStoredWeeks();
    void looksAfterTheFirstLoadSendNoRequest();
    void emptyStoreShowsTheEmptyView();
    void unreachableServerShowsTheConnectionPanel();
    void exportsPngAndSvg_data();
    void exportsPngAndSvg();
    void keyboardReachesEveryControl();
    void namesFromTheServerDrawAsWritten();

private:
    // Gives back null when the first load does not settle in time, so callers check the result
    // before using it.
    std::unique_ptr<PanePage> openTrends();
    void useServer(const QString& baseUrl);
    void seed(const QList<IsoWeek>& weeks);

    FakeHttpServer m_server;
    // Holds the folder of the running test's store; init() replaces it, which also deletes the
    // previous one.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRefillTrendsTab::initTestCase() {
    isolateTestEnvironment("test_refill_trends_ui");
    installTranslations(QLocale(QStringLiteral("en")));
    // Set once for the whole run; the clear() in init() is relied on to leave the handler in
    // place.
    m_server.setHandler(answer);
}

void TestRefillTrendsTab::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // Has to come before a test touches the database, so that seeds and reads go to the temporary
    // folder.
    RefillsDatabase::setDirectoryForTesting(m_dir->path());
    // Wednesday of 2027-W02: the last 12 weeks run 2026-W43 to 2027-W01, week 53 among them.
    Clock::fix(QDateTime(QDate(2027, 1, 13), QTime(10, 0)));
    // The tests that count requests start from zero here.
    m_server.clear();
    useServer(m_server.baseUrl(QStringLiteral("/api")));
    Notices::resetRecord();
}

void TestRefillTrendsTab::cleanup() {
    ServiceRegistry::instance().clear();
    RefillsDatabase::setDirectoryForTesting({});
    Clock::reset();
}

void TestRefillTrendsTab::useServer(const QString& baseUrl) {
    // Runs in init() for each test, and a second time in the test that needs an address where
    // nothing listens. It has to come before openTrends(), as the page starts loading when it is
    // opened.
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_refill_trends"))), true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), baseUrl}})));
}

void TestRefillTrendsTab::seed(const QList<IsoWeek>& weeks) {
    QList<DailySummaryResponse> summaries;
    // The number of Arabica refills is the week number modulo 7: 1 for week 43, 4 for week 53, 2
    // for week 51. The expected cells in the tests follow from this.
    for (const IsoWeek& week : weeks)
        summaries.append(storedWeek(week, week.weekNumber % 7));
    runTask(RefillsDatabase::instance().upsertWeeklySummaries(summaries));
}

std::unique_ptr<PanePage> TestRefillTrendsTab::openTrends() {
    auto page = std::make_unique<PanePage>(QStringLiteral("/refills"));
    page->resize(1200, 900);
    page->show();
    auto* pane = qobject_cast<RefillsHistoryPane*>(page->pane());
    // Both conditions are needed: the pane may have stopped showing progress while a
    // synchronisation is still running. The result is kept in a variable because QVERIFY returns
    // without a value, which a function with a result cannot do.
    const bool idle = QTest::qWaitFor(
        [&] { return !pane->controller()->loadState()->showsProgress() && !pane->controller()->isSyncing(); }, 5000);
    if (!idle)
        return nullptr;
    QTabBar* tabs = pane->tabs()->tabBar();
    // A real click on the second tab, so the tab is opened the way a user opens it.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    return page;
}

void TestRefillTrendsTab::chartsAndTablesShowTheStoredWeeks() {
    // Two years back, and one week of the range (2026-W45) never reported.
    QList<IsoWeek> weeks;
    // Weeks 2025-W02 to 2027-W01; the current week, 2027-W02, is left out. addWeeks carries the
    // loop through 2026-W53 into the next year.
    for (IsoWeek week{2025, 2}; week < IsoWeek{2027, 2}; week = week.addWeeks(1)) {
        if (week != IsoWeek{2026, 45})
            weeks.append(week);
    }
    seed(weeks);
    auto page = openTrends();
    QVERIFY(page);
    auto* pane = qobject_cast<RefillsHistoryPane*>(page->pane());
    RefillTrendsView* view = pane->trendsView();
    QVERIFY(view->isVisible());
    QCOMPARE(view->statusPane()->body(), StatusPane::Body::content);
    for (TrendChartPanel* panel : {view->categoriesPanel(), view->operatorsPanel(), view->topItemsPanel()}) {
        QVERIFY2(panel->chartView()->isVisible(), qPrintable(panel->objectName()));
        // The chart is read back and set against the table beside it, for all three panels.
        QCOMPARE(cellsOf(panel), cellsOf(panel->tableView()));
        QAbstractItemModelTester tester(panel->tableView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    QTableView* categories = view->categoriesPanel()->tableView();
    QCOMPARE(categories->model()->rowCount(), 12);
    QCOMPARE(categories->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Coffee"));
    QCOMPARE(categories->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Sweet"));
    // Present only because Bob's tea has no category; the test that stores no tea sees two number
    // columns instead of three.
    QCOMPARE(categories->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Uncategorized"));
    const QList<QStringList> cells = cellsOf(categories);
    QCOMPARE(cells.first(), (QStringList{"2026-W43", "1", "1", "0"})); // 43 % 7 coffee
    QCOMPARE(cells[2], (QStringList{"2026-W45", "\u2013", "\u2013", "\u2013"})); // not stored: no count, not zero
    QCOMPARE(cells[10], (QStringList{"2026-W53", "4", "1", "1"}));    // Bob's tea
    QCOMPARE(cells.last(), (QStringList{"2027-W01", "1", "1", "0"}));

    // Switched to the table, the keyboard and a screen reader get the numbers.
    QCheckBox* toggle = view->categoriesPanel()->tableToggle();
    toggle->click();
    QVERIFY(categories->isVisible());
    QVERIFY(!view->categoriesPanel()->chartView()->isVisible());
    toggle->click();
    QVERIFY(view->categoriesPanel()->chartView()->isVisible());

    // The team's machines, then one operator's.
    QTableView* operators = view->operatorsPanel()->tableView();
    // Row 10 is 2026-W53. Anna has 4 and 4 (week 53 gives n = 4, and 4 % 5 is 4), Bob has 2 and 2,
    // and the team view adds them up to 6 and 6.
    QCOMPARE(cellsOf(operators)[10], (QStringList{"2026-W53", "6", "6"}));
    QComboBox* choice = view->operatorsPanel()->choice();
    QCOMPARE(choice->count(), 3);
    QCOMPARE(choice->itemText(0), QStringLiteral("All operators"));
    QCOMPARE(choice->itemText(2), QStringLiteral("Bob"));
    choice->setCurrentIndex(2);
    // QComboBox sends activated only when a user picks an entry, not on setCurrentIndex, so the
    // test sends it itself. The same goes for the range box below.
    Q_EMIT choice->activated(2);
    QCOMPARE(cellsOf(operators)[10], (QStringList{"2026-W53", "2", "2"}));
    // The week is stored but Bob is not in it, so he gets zeros. The dash is kept for weeks the
    // store lacks.
    QCOMPARE(cellsOf(operators)[9], (QStringList{"2026-W52", "0", "0"}));
    QCOMPARE(cellsOf(view->operatorsPanel()), cellsOf(operators));

    // A longer range: more weeks, the same numbers for the weeks both show.
    auto* range = page->findChild<QComboBox*>(QStringLiteral("trendRange"));
    QCOMPARE(range->currentText(), QStringLiteral("Last 12 weeks"));
    range->setCurrentIndex(2);
    Q_EMIT range->activated(2);
    QTRY_COMPARE(categories->model()->rowCount(), 52);
    QCOMPARE(cellsOf(categories).first().first(), QStringLiteral("2026-W03"));
    // The 52 weeks run from 2026-W03 to 2027-W01, so 2026-W43 is at row 40. From there on the rows
    // must equal the 12 read earlier, the gap at W45 included.
    QCOMPARE(cellsOf(categories).mid(40), cells);
    QCOMPARE(cellsOf(view->categoriesPanel()), cellsOf(categories));
    QCOMPARE(cellsOf(view->topItemsPanel()), cellsOf(view->topItemsPanel()->tableView()));
    // Bob still shown: 2026-W53 is in this range too.
    QCOMPARE(cellsOf(operators)[50], (QStringList{"2026-W53", "2", "2"}));
    QList<QStringList> topItems = cellsOf(view->topItemsPanel()->tableView());
    // Arabica, sugar and tea. Tea was refilled once, in 2026-W53, and so comes last.
    QCOMPARE(topItems.size(), 3);
    QCOMPARE(topItems.first().first(), QStringLiteral("Arabica"));
    QCOMPARE(topItems.last(), (QStringList{"Tea", "1"}));
}

void TestRefillTrendsTab::looksAfterTheFirstLoadSendNoRequest() {
    seed({{2026, 50}, {2026, 51}});
    auto page = openTrends();
    QVERIFY(page);
    auto* pane = qobject_cast<RefillsHistoryPane*>(page->pane());
    // The history's usual first load, and nothing for the trends.
    QCOMPARE(m_server.requests().size(), 4);
    QCOMPARE(pane->trendsView()->statusPane()->body(), StatusPane::Body::content);
    // The version is a counter kept by the controller; the test compares it before and after to
    // see how often the trends were read.
    const int firstLook = pane->trendsController()->trendsVersion();
    QVERIFY(firstLook > 0);

    auto* range = page->findChild<QComboBox*>(QStringLiteral("trendRange"));
    // Each index differs from the one before, so there are three real changes, and the last one
    // returns to the 12 weeks that the row numbers below rely on.
    for (int index : {1, 2, 0}) {
        range->setCurrentIndex(index);
        Q_EMIT range->activated(index);
    }
    pane->tabs()->setCurrentIndex(0);
    pane->tabs()->setCurrentIndex(1);
    // Leaves time for a request that should not happen to reach the server before the counts are
    // checked.
    QTest::qWait(100);
    // Three changes of range give three new versions. Leaving the tab and coming back adds none,
    // because nothing in the store has changed.
    QCOMPARE(pane->trendsController()->trendsVersion(), firstLook + 3);
    QCOMPARE(m_server.requests().size(), 4);

    // A later synchronisation rewrites a week: the next look reads it again,
    // still without a request of its own.
    Clock::fix(Clock::now().addSecs(60));
    runTask(RefillsDatabase::instance().upsertWeeklySummary(storedWeek({2026, 51}, 6)));
    pane->trendsController()->retry();
    // Row 8 of the range that starts at 2026-W43 is W51. Its coffee count was 2 (51 % 7) and
    // becomes 6 with the rewritten week.
    QTRY_COMPARE(cellsOf(pane->trendsView()->categoriesPanel()->tableView())[8],
                 (QStringList{"2026-W51", "6", "1"}));
    QCOMPARE(m_server.requests().size(), 4);
}

void TestRefillTrendsTab::emptyStoreShowsTheEmptyView() {
    // A week outside every range does not count.
    seed({{2024, 10}});
    auto page = openTrends();
    QVERIFY(page);
    auto* view = qobject_cast<RefillsHistoryPane*>(page->pane())->trendsView();
    // An empty store is not an error: the status pane stays on its content, and the empty view is
    // shown inside it in place of the panels.
    QCOMPARE(view->statusPane()->body(), StatusPane::Body::content);
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("trendsEmptyView"))->isVisible());
    QVERIFY(!view->categoriesPanel()->isVisible());
}

void TestRefillTrendsTab::unreachableServerShowsTheConnectionPanel() {
    // A week within the range is stored, and still the connection panel is expected: stored data
    // does not hide that the first load failed.
    seed({{2026, 50}});
    // Listening lets the system pick a free port; closing it again leaves an address on which a
    // connection is refused at once, without waiting for a timeout.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    useServer(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    auto page = openTrends();
    QVERIFY(page);
    auto* pane = qobject_cast<RefillsHistoryPane*>(page->pane());
    QCOMPARE(pane->statusPane()->body(), StatusPane::Body::connectionError);
    QTRY_COMPARE(pane->trendsView()->statusPane()->body(), StatusPane::Body::connectionError);

    // Retry from the trends runs the history's first load again.
    pane->trendsController()->retry();
    // Checked without returning to the event loop: retry() must have started the synchronisation
    // and switched the trends to progress by the time it returns. Only then does waiting for the
    // connection error prove a second attempt, as the panel showed that error before.
    QVERIFY(pane->controller()->isSyncing());
    QCOMPARE(pane->trendsView()->statusPane()->body(), StatusPane::Body::progress);
    QTRY_COMPARE(pane->trendsView()->statusPane()->body(), StatusPane::Body::connectionError);
}

void TestRefillTrendsTab::exportsPngAndSvg_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("start");
    // A PNG file begins with the byte 0x89 followed by the letters PNG. The escape ends at the P,
    // which is not a hexadecimal digit.
    QTest::newRow("png") << "coffee.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "coffee.svg" << QByteArray("<?xml");
}

void TestRefillTrendsTab::exportsPngAndSvg() {
    QFETCH(QString, file);
    QFETCH(QByteArray, start);
    seed({{2026, 50}});
    auto page = openTrends();
    QVERIFY(page);
    auto* view = qobject_cast<RefillsHistoryPane*>(page->pane())->trendsView();
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    scriptedQuestions().clear();
    // The answer to the file dialog must be queued before the click that opens it.
    scriptedQuestions().chooseNext(path);
    page->findChild<QPushButton*>(QStringLiteral("topItemsExportButton"))->click();
    // The export may finish after click() has returned, so the file is opened only once the notice
    // says that it was saved.
    QTRY_VERIFY(Notices::lastText().startsWith(QStringLiteral("Saved to ")));
    QCOMPARE(scriptedQuestions().lastFileRequest().title, QStringLiteral("Export chart"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();
    QVERIFY(content.startsWith(start));
    if (file.endsWith(QLatin1String(".svg")))
        QVERIFY(content.contains("<svg"));

    // A folder that does not exist: the user is told, nothing is written.
    QVERIFY(!view->exportChartTo(view->topItemsPanel(), dir.filePath(QStringLiteral("missing/") + file)));
    // The earlier export left a success notice, so an error style here can only come from this
    // second call.
    QCOMPARE(Notices::lastStyle(), NoticeStyle::error);
}

void TestRefillTrendsTab::keyboardReachesEveryControl() {
    seed({{2026, 50}});
    auto page = openTrends();
    QVERIFY(page);
    // Key presses go to the focus widget, and QApplication has one only while a window of the
    // application is active.
    QApplication::setActiveWindow(page.get());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    auto* view = qobject_cast<RefillsHistoryPane*>(page->pane())->trendsView();
    const QStringList unnamed = unnamedControls(view);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    // With its table shown, the operators panel adds "operatorsTable" to the tab order. The other
    // two panels keep showing their charts, so their tables must not turn up.
    view->operatorsPanel()->tableToggle()->setChecked(true);

    QStringList reached;
    page->findChild<QComboBox*>(QStringLiteral("trendRange"))->setFocus();
    reached.append(QApplication::focusWidget()->objectName());
    // The walk ends when the focus leaves the view, is lost, or comes to a name already seen.
    // Twenty steps are well above the eight needed, so a tab order that never leaves cannot hang
    // the test.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || reached.contains(focused->objectName()) || !view->isAncestorOf(focused))
            break;
        reached.append(focused->objectName());
    }
    QCOMPARE(reached, (QStringList{"trendRange", "categoriesTableToggle", "categoriesExportButton",
                                   "operatorsChoice", "operatorsTableToggle", "operatorsExportButton",
                                   "operatorsTable", "topItemsTableToggle", "topItemsExportButton"}));
}

// Chart labels take rich text: an item named like markup is drawn as its
// name, never as markup.
void TestRefillTrendsTab::namesFromTheServerDrawAsWritten() {
    const QString name = QStringLiteral("<b>Bold</b> & <img src=\"x.png\">");
    DailySummaryResponse week = storedWeek({2026, 50}, 1);
    // storedWeek always gives Anna one day with one client and one visit, so these first elements
    // exist. The new item joins one Arabica and one sugar, each refilled once.
    week.operators[0].days[0].clients->first().visits.first().items.append({name, 1, QStringLiteral("g")});
    runTask(RefillsDatabase::instance().upsertWeeklySummary(week));
    auto page = openTrends();
    QVERIFY(page);
    auto* view = qobject_cast<RefillsHistoryPane*>(page->pane())->trendsView();
    // The axis shortens a long name with "...", as written all the same.
    QStringList drawn;
    // Had the label been read as markup, its plain text would begin with "Bold" and not with "<",
    // and the search would find nothing. Graphics items are not QObjects, hence dynamic_cast and
    // not qobject_cast.
    for (QGraphicsItem* item : view->topItemsPanel()->chartView()->scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->toPlainText().startsWith(u'<'))
            drawn.append(text->toPlainText());
    }
    QCOMPARE(drawn.size(), 1);
    QVERIFY2(drawn.first().startsWith(QStringLiteral("<b>Bold</b> &")), qPrintable(drawn.first()));
    // All three items count 1, and the row expected first is the one with this name. The table
    // shows it in full, where the axis may cut it.
    QCOMPARE(view->topItemsPanel()->tableView()->model()->index(0, 0).data().toString(), name);
}

QTEST_MAIN(TestRefillTrendsTab)
#include "test_refill_trends.moc"
