// The refill history pane against a loopback server: which week it opens on,
// how it steps through the year's last week, what filtering and stepping
// clear, the chips, the category groups, overlapping week loads, the error
// view, past weeks read from the store, and the CSV export.
#include "deferred_http_server.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/l10n/translations.h"
#include "domain/refills/refill_history_rules.h"
#include "domain/refills/refills_database.h"
#include "domain/refills/refills_history_controller.h"
#include "domain/route_planning/week_rules.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "screenshots.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/navigation/service_registry.h"
#include "ui/refills/refills_history_pane.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/status_pane.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

namespace {

using Rows = RecordTableModel<RefillHistoryRow>;

// An array keeps its form and everything else goes through toObject(), so a value that is neither
// array nor object comes out as an empty object.
QByteArray json(const QJsonValue& value) {
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The unit defaults to grams, so the 1500 given for Sugar below is expected on screen as 1.5 kg.
RefillItem item(const QString& name, double quantity, const QString& unit = QStringLiteral("g")) {
    return RefillItem{name, quantity, unit};
}

// Two operators; Anna's Monday holds a client with two visits, one whose
// items fall in two categories and one unknown item; Tuesday is planned at 0.
DailySummaryResponse week(int year, int number) {
    // The items are out of order on purpose: the unknown one first, then Sugar, then Arabica.
    // Grouping that merely kept this order would fail the comparison in chipsAndCategoryGroups.
    MachineVisit espresso{QStringLiteral("v1"),
                          QStringLiteral("SN123"),
                          QStringLiteral("Espresso 2000"),
                          QStringLiteral("Hall"),
                          QStringLiteral("2026-03-02T07:05:00"),
                          {item(QStringLiteral("Mystery dust"), 10), item(QStringLiteral("Sugar"), 1500),
                           item(QStringLiteral("Arabica"), 250)}};
    // This visit has neither place nor items, and it serves both Anna's café and Bob's bar.
    MachineVisit tea{QStringLiteral("v2"),
                     QStringLiteral("SN124"),
                     QStringLiteral("Tea 10"),
                     {},
                     QStringLiteral("2026-03-02T08:00:00"),
                     {}};
    // The 3 is what the client's chip counts against: two visits listed here give "2/3".
    ClientVisits cafe{
        QStringLiteral("c1"), QStringLiteral("Café du Port"), QStringLiteral("1 quai"), 3, {espresso, tea}};
    ClientVisits idle{QStringLiteral("c2"), QStringLiteral("Idle Inc"), {}, 0, {}};
    // The chip of this day reads 2/5, from the last two numbers, not from the clients below it.
    DaySummary monday{QStringLiteral("2026-03-02"), 0, 5, 2, QList<ClientVisits>{cafe, idle}};
    // The client list is absent here, not empty; the rows show that as "No visits".
    DaySummary tuesday{QStringLiteral("2026-03-03"), 1, 0, 0, std::nullopt};
    DaySummary bobMonday{
        QStringLiteral("2026-03-02"), 0, 1, 1,
        QList<ClientVisits>{{QStringLiteral("c3"), QStringLiteral("Bob's Bar"), {}, 1, {tea}}}};
    DailySummaryResponse summary;
    summary.year = year;
    summary.weekNumber = number;
    summary.weekStartDate = IsoWeek{year, number}.monday().toString(Qt::ISODate);
    // Anna's name carries the requested week, so a test can tell from the summary which answer it
    // holds: year 2026 and number 9 give "Anna 2026-W9". The number is not padded, to match
    // RefillWeek::toString(). The days keep their March 2026 dates whatever week is asked for.
    summary.operators = {
        {QStringLiteral("op-anna"), QStringLiteral("Anna %1-W%2").arg(year).arg(number), {monday, tuesday}},
        {QStringLiteral("op-bob"), QStringLiteral("Bob"), {bobMonday}},
    };
    return summary;
}

// Routes are matched by the end of the path, so the prefix in the base URL does not matter. Both
// the shared server and the deferred one answer through this function. A path it does not know
// gets a 404.
FakeResponse answer(const RecordedRequest& request, bool failWeeks) {
    const QByteArray path = request.path;
    // An empty batch gives the synchronisation nothing to store, so the opening week still has to
    // be requested by itself.
    if (path.endsWith("/admin/refills/daily-summary/batch"))
        return {200, R"({"weeks":[]})"};
    // Only this route obeys failWeeks; the batch and the catalogue still succeed, which lets a
    // test fail the week load alone.
    if (path.endsWith("/admin/refills/daily-summary")) {
        if (failWeeks)
            return {500, R"({"error":"week broke"})"};
        // The answer is built from the year and week in the query, so each request gets its own
        // week back and a wrong query shows up as a wrong summary.
        const QUrlQuery query(QString::fromLatin1(request.query));
        return {200, json(week(query.queryItemValue(QStringLiteral("year")).toInt(),
                               query.queryItemValue(QStringLiteral("week")).toInt())
                              .toJson())};
    }
    // "Mystery dust" is missing from this list, which makes it the unknown item of the grouping
    // test. "Loose" is known but has no category.
    if (path.endsWith("/admin/items"))
        return {200,
                R"([{"item_id":"i1","name":"Sugar","category_id":"cat-s","unit":"g","conversion_factor":1},
                          {"item_id":"i2","name":"Arabica","category_id":"cat-c","unit":"g","conversion_factor":1},
                          {"item_id":"i3","name":"Loose","unit":"g","conversion_factor":1}])"};
    // Sweet is listed before Coffee, the reverse of the order the groups are expected in.
    if (path.endsWith("/admin/categories"))
        return {200, R"([{"category_id":"cat-s","category_name":"Sweet","category_icon":"🍬"},
                          {"category_id":"cat-c","category_name":"Coffee","category_icon":"☕"}])"};
    return {404, R"({"error":"no such thing"})"};
}

// Lists the weeks requested one by one, in order of arrival, as "2026-W9" with the number as the
// query sent it. Batch calls do not count, because their path ends in "/batch".
QStringList weekRequests(const QList<RecordedRequest>& requests) {
    QStringList weeks;
    for (const RecordedRequest& request : requests) {
        if (request.path.endsWith("/admin/refills/daily-summary")) {
            const QUrlQuery query(QString::fromLatin1(request.query));
            weeks.append(query.queryItemValue(QStringLiteral("year")) + QStringLiteral("-W") +
                         query.queryItemValue(QStringLiteral("week")));
        }
    }
    return weeks;
}

// Waits until neither a load nor a synchronisation is running, and returns false after five
// seconds, so callers wrap it in QVERIFY. Idle does not mean success: a failed load ends the wait
// too. The condition is tested before any event is processed, so the work must already have been
// started when this is called.
bool waitIdle(RefillsHistoryController* controller) {
    return QTest::qWaitFor(
        [&] { return !controller->loadState()->showsProgress() && !controller->isSyncing(); }, 5000);
}

} // namespace

// Each test runs between init() and cleanup(), which set and undo the global state: the store's
// folder, the clock and the registered services. The server lives as long as the class, so
// whatever a test changes on it must be put back.
class TestRefillsHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnTodaysIsoWeek_data();
    void opensOnTodaysIsoWeek();
    void stepsThroughWeek53_data();
    void stepsThroughWeek53();
    void filterAndWeekChangesClearWhatTheyShould();
    void chipsAndCategoryGroups();
    void overlappingWeekLoadsShowTheSelectedWeek();
    void failedFirstLoadRetriesEverything();
    void pastWeekReadFromStoreOnSecondVisit();
    void exportWritesTheShownWeek();
    void tabFollowsReadingOrder();

private:
    // The caller owns the page. As a local variable it is destroyed when the test function
    // returns, before cleanup() clears the services it uses.
    std::unique_ptr<PanePage> openPane();
    // The cast gives null if the page holds another kind of pane; the tests use the result without
    // checking it.
    RefillsHistoryPane* pane(PanePage& page) { return qobject_cast<RefillsHistoryPane*>(page.pane()); }
    void useServer(const QString& baseUrl);

    FakeHttpServer m_server;
    // The handler reads this at every request, so a test can switch from failure to success
    // between two requests.
    bool m_failWeeks = false;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The expected texts, such as "Monday" and "No visits", are English, hence the fixed language. The
// handler captures this object rather than a copy of the flag, so later changes to m_failWeeks
// take effect.
void TestRefillsHistory::initTestCase() {
    isolateTestEnvironment("test_refills_history");
    installTranslations(QLocale(QStringLiteral("en")));
    m_server.setHandler([this](const RecordedRequest& request) { return answer(request, m_failWeeks); });
}

// Gives each test an empty store, a fixed day, a clean request record and a new API service, all
// before any pane opens.
void TestRefillsHistory::init() {
    // A new folder for each test: a past week stored by an earlier test would otherwise be read
    // from there and its expected request would never come.
    m_dir = std::make_unique<QTemporaryDir>();
    RefillsDatabase::setDirectoryForTesting(m_dir->path());
    // Wednesday of 2026-W11.
    Clock::fix(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    m_failWeeks = false;
    // Several tests compare the whole list of requests or its size, so those of the previous test
    // must go.
    m_server.clear();
    useServer(m_server.baseUrl(QStringLiteral("/api")));
    Notices::resetRecord();
}

// Qt Test calls this after a failed test as well, so a fixed clock or a test folder does not carry
// over into the next one.
void TestRefillsHistory::cleanup() {
    ServiceRegistry::instance().clear();
    RefillsDatabase::setDirectoryForTesting({});
    Clock::reset();
}

// Registers a new API service bound to the given base URL. init() calls it for the shared server;
// overlappingWeekLoadsShowTheSelectedWeek calls it again for its own server, before opening its
// pane.
void TestRefillsHistory::useServer(const QString& baseUrl) {
    auto* api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_refills"))), true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), baseUrl}})));
}

// The page has to be shown, not just built: the tests check isVisible(), which is false inside a
// hidden window, and click at positions taken from the laid-out list.
std::unique_ptr<PanePage> TestRefillsHistory::openPane() {
    auto page = std::make_unique<PanePage>(QStringLiteral("/refills"));
    page->resize(1100, 700);
    page->show();
    return page;
}

void TestRefillsHistory::opensOnTodaysIsoWeek_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("label");
    // An ISO week belongs to the year that holds its Thursday. 29 December 2025 is a Monday and
    // its Thursday is 1 January 2026, so the week is the first of 2026. The second column is the
    // unpadded form, the third the padded one on the label.
    QTest::newRow("29 December 2025 is in 2026-W1") << QDate(2025, 12, 29) << "2026-W1"
                                                    << "2026-W01";
    // 1 January 2027 is a Friday; the Thursday of its week is 31 December 2026, so the week still
    // counts as the 53rd of 2026.
    QTest::newRow("1 January 2027 is in 2026-W53") << QDate(2027, 1, 1) << "2026-W53"
                                                   << "2026-W53";
    QTest::newRow("an ordinary Wednesday") << QDate(2026, 3, 11) << "2026-W11"
                                           << "2026-W11";
}

void TestRefillsHistory::opensOnTodaysIsoWeek() {
    QFETCH(QDate, today);
    QFETCH(QString, week);
    QFETCH(QString, label);
    // Replaces the date set by init(), and must come before the pane opens, because the opening
    // week is taken from the clock.
    Clock::fix(QDateTime(today, QTime(9, 0)));
    auto page = openPane();
    RefillsHistoryController* controller = pane(*page)->controller();
    QVERIFY(waitIdle(controller));

    QCOMPARE(controller->selectedWeek()->toString(), week);
    QCOMPARE(weekRequests(m_server.requests()), QStringList{week});
    // The catalogue came between the synchronisation and the week.
    QStringList order;
    // Keeps only the last part of each path, so ".../daily-summary/batch" becomes "batch" and
    // stays distinct from the single week's "daily-summary".
    for (const RecordedRequest& request : m_server.requests())
        order.append(QString::fromLatin1(request.path.mid(request.path.lastIndexOf('/') + 1)));
    // Comparing the full list also proves that opening the pane costs exactly four requests, with
    // nothing asked twice.
    QCOMPARE(order, (QStringList{"batch", "items", "categories", "daily-summary"}));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("weekLabel"))->text(), label);
    QCOMPARE(pane(*page)->statusPane()->body(), StatusPane::Body::content);
}

void TestRefillsHistory::stepsThroughWeek53_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("weeks"); // selected after each click
    // The rows cross the year's end both ways. 2026 has 53 weeks and 2025 has 52, so stepping back
    // from a week 1 must land on the previous year's own last week, not on a fixed number. Two
    // steps each show that stepping goes on normally afterwards.
    QTest::newRow("next from 2026-W53")
        << QDate(2027, 1, 1) << "nextWeekButton" << QStringList{"2027-W1", "2027-W2"};
    QTest::newRow("previous from 2027-W1")
        << QDate(2027, 1, 4) << "previousWeekButton" << QStringList{"2026-W53", "2026-W52"};
    QTest::newRow("previous from 2026-W1")
        << QDate(2025, 12, 29) << "previousWeekButton" << QStringList{"2025-W52", "2025-W51"};
}

void TestRefillsHistory::stepsThroughWeek53() {
    QFETCH(QDate, today);
    QFETCH(QString, button);
    QFETCH(QStringList, weeks);
    Clock::fix(QDateTime(today, QTime(9, 0)));
    auto page = openPane();
    RefillsHistoryController* controller = pane(*page)->controller();
    QVERIFY(waitIdle(controller));
    auto* step = page->findChild<QToolButton*>(button);
    QVERIFY(step && step->isVisible());
    // The spy starts after the first load, so the selection made on opening is not among the
    // recorded signals.
    QSignalSpy told(controller, &RefillsHistoryController::selectedWeekChanged);
    // Each step is left to finish before the next click; stepping while a week is still loading is
    // tested separately.
    for (const QString& expected : weeks) {
        QTest::mouseClick(step, Qt::LeftButton);
        QVERIFY(waitIdle(controller));
        QCOMPARE(controller->selectedWeek()->toString(), expected);
        // The summary on screen is the selected week's.
        QCOMPARE(controller->summary()->operators.first().operatorName,
                 QStringLiteral("Anna %1").arg(expected));
        // The label goes through weekLabel() because its number is padded, unlike toString():
        // "2027-W01" against "2027-W1".
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("weekLabel"))->text(),
                 weekLabel(controller->selectedWeek()->year, controller->selectedWeek()->weekNumber));
    }
    // Told once a step, with the week itself.
    QStringList toldWeeks;
    // value<RefillWeek>() yields a default week if the signal carried another type, so the
    // comparison also checks what the argument is.
    for (const QList<QVariant>& call : told)
        toldWeeks.append(call.at(0).value<RefillWeek>().toString());
    QCOMPARE(toldWeeks, weeks);
}

void TestRefillsHistory::filterAndWeekChangesClearWhatTheyShould() {
    auto page = openPane();
    RefillsHistoryController* controller = pane(*page)->controller();
    QVERIFY(waitIdle(controller));
    auto* list = page->findChild<QListView*>(QStringLiteral("refillRows"));
    // The cast is unchecked: it holds only while the list uses the record model directly, and a
    // proxy model in between would make it invalid.
    auto* rows = static_cast<Rows*>(list->model());
    // Checks the model's signals and indexes through every change made below, and reports a broken
    // rule as a test failure.
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Clicks the first client row with the given name and returns false if there is none. The
    // row's kind is tested first, as operator and day rows are in the same list. Scrolling comes
    // before visualRect(), since a row outside the viewport has no point that can be clicked.
    const auto clickClient = [&](const QString& name) {
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->record(row).kind == RefillHistoryRow::Kind::client &&
                rows->record(row).client.clientName == name) {
                list->scrollTo(rows->index(row, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(rows->index(row, 0)).center());
                return true;
            }
        }
        return false;
    };
    QVERIFY(clickClient(QStringLiteral("Café du Port")));
    QVERIFY(controller->selection());
    QCOMPARE(controller->selection()->client.clientId, QStringLiteral("c1"));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("detailsClient"))->text(),
             QStringLiteral("Café du Port"));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("detailsDate"))->text(), QStringLiteral("02/03/2026"));

    // The filter keeps the week and clears the selection.
    auto* operators = page->findChild<QComboBox*>(QStringLiteral("operatorFilter"));
    // The entries are "All", Anna and Bob, so index 2 below stands for op-bob.
    QCOMPARE(operators->count(), 3);
    QCOMPARE(operators->itemText(0), QStringLiteral("All"));
    operators->setCurrentIndex(2);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test emits it to stand in for that choice.
    Q_EMIT operators->activated(2);
    QCOMPARE(controller->operatorFilter(), std::optional<QString>(QStringLiteral("op-bob")));
    QVERIFY(!controller->selection());
    QCOMPARE(controller->selectedWeek()->toString(), QStringLiteral("2026-W11"));
    // With Anna filtered out, Bob's heading moves up to the first row.
    QCOMPARE(rows->record(0).operatorName, QStringLiteral("Bob"));
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("detailsPlaceholder"))->isVisible());

    // Changing the week clears both.
    QVERIFY(clickClient(QStringLiteral("Bob's Bar")));
    QVERIFY(controller->selection());
    QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("previousWeekButton")), Qt::LeftButton);
    // Checked before waiting: the filter and the selection are cleared by the click itself, not
    // when the new week arrives.
    QVERIFY(!controller->operatorFilter());
    QVERIFY(!controller->selection());
    QVERIFY(waitIdle(controller));
    // The combo box has to follow the controller back to "All", or it would name a filter that is
    // no longer applied.
    QCOMPARE(operators->currentIndex(), 0);

    // Reset clears the filter and the selection; a missing operator shows the empty view.
    controller->setOperatorFilter(QStringLiteral("op-gone"));
    QCOMPARE(page->findChild<QWidget*>(QStringLiteral("refillsEmptyView"))->isVisible(), true);
    // The button has to be usable while the empty view is showing, as it is the way back to the
    // rows.
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("resetButton")), Qt::LeftButton);
    QVERIFY(!controller->operatorFilter());
    QCOMPARE(page->findChild<QWidget*>(QStringLiteral("refillsEmptyView"))->isVisible(), false);
}

void TestRefillsHistory::chipsAndCategoryGroups() {
    auto page = openPane();
    RefillsHistoryController* controller = pane(*page)->controller();
    QVERIFY(waitIdle(controller));
    auto* rows = static_cast<Rows*>(page->findChild<QListView*>(QStringLiteral("refillRows"))->model());

    // Each row becomes one string: its text, then the chip colour in base 16 if it has a chip. A
    // missing chip, an extra one and a wrong colour then all fail the same comparison.
    QStringList shown;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const RefillHistoryRow& line = rows->record(row);
        const std::optional<QString> chip = line.chipText();
        shown.append(line.accessibleText() +
                     (chip ? QStringLiteral(" #%1").arg(line.chipColor(), 0, 16) : QString()));
    }
    // Rows follow the nesting: an operator, its days, and each day's clients under it. The colours
    // go with the share done: 2/5 is 0.4, 2/3 about 0.67 and 1/1 is complete. Zero planned is
    // treated differently by level: the client keeps a grey 0/0 chip, the day has none.
    QCOMPARE(shown, (QStringList{
                        "Anna 2026-W11",
                        "Monday 02/03, 2/5 #ffffcdd2", // 0.4: light red
                        "Café du Port, 2/3 #ffffe0b2",
                        "Idle Inc, 0/0 #ffeeeeee", // no machine: light grey chip
                        "Tuesday 03/03",           // planned 0: no chip
                        "No visits",
                        "Bob",
                        "Monday 02/03, 1/1 #ffc8e6c9",
                        "Bob's Bar, 1/1 #ffc8e6c9",
                    }));

    // The catalogue loaded first maps item names to categories; an unknown
    // name is "Uncategorized", after every named category.
    const MachineVisit visit =
        controller->summary()->operators.first().days.first().clients->first().visits.first();
    QStringList groups;
    for (const RefillItemGroup& group :
         groupItemsByCategory(visit.items, controller->itemCategories(), controller->categories())) {
        QStringList items;
        for (const RefillItem& refill : group.items)
            items.append(refill.itemName + QLatin1Char(' ') + formatQuantity(refill.unit, refill.quantity));
        // "?" marks a group without a category, which keeps the test independent of the text shown
        // for it.
        groups.append((group.category ? group.category->categoryName : QStringLiteral("?")) +
                      QStringLiteral(": ") + items.join(QStringLiteral(", ")));
    }
    // Coffee comes before Sweet although both the visit and the catalogue list Sugar first. 1500 g
    // is shown as 1.5 kg, while 250 g stays in grams.
    QCOMPARE(groups, (QStringList{"Coffee: Arabica 250 g", "Sweet: Sugar 1.5 kg", "?: Mystery dust 10 g"}));
}

// Quick stepping: the first week's answer arrives last, yet the week on
// screen stays the one selected.
void TestRefillsHistory::overlappingWeekLoadsShowTheSelectedWeek() {
    // Declared before the page, so it is destroyed after it and outlives the pane that sends it
    // requests.
    DeferredHttpServer deferred;
    deferred.setHandler([](const RecordedRequest& request) { return answer(request, false); });
    // The opening requests are answered without help; holding starts only once the pane is idle.
    deferred.setAutomatic(true, 50);
    useServer(deferred.baseUrl(QStringLiteral("/api")));
    auto page = openPane();
    RefillsHistoryController* controller = pane(*page)->controller();
    QVERIFY(waitIdle(controller));

    // From here on each request is held until release() is called, which lets the test choose the
    // order of the answers.
    deferred.setAutomatic(false);
    // Stepped with the selector's own button, which stays in reach while a
    // week loads: the last week stays on screen, dimmed and closed to input.
    auto* previous = page->findChild<QToolButton*>(QStringLiteral("previousWeekButton"));
    QVERIFY(previous);
    QTest::mouseClick(previous, Qt::LeftButton); // W10
    // Waits until the server really holds the request for week 10; clicking again earlier might
    // leave no overlap to test.
    QVERIFY(QTest::qWaitFor([&] { return deferred.held().size() == 1; }, 3000));
    StatusPane* status = pane(*page)->statusPane();
    QCOMPARE(status->body(), StatusPane::Body::progress);
    QVERIFY(status->showsProgressOverlay());
    QVERIFY(status->content()->isVisible());
    QVERIFY(!status->content()->isEnabled());
    page->grab().save(screenshotPath(QStringLiteral("refills_week_loading_overlay")));
    QVERIFY(previous->isVisible());
    QVERIFY(previous->isEnabled());
    QTest::mouseClick(previous, Qt::LeftButton); // W9
    // Two held requests mean that week 10 is still unanswered when week 9 is asked for.
    QVERIFY(QTest::qWaitFor([&] { return deferred.held().size() == 2; }, 3000));
    // The label follows the selection at once, while both answers are still outstanding.
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("weekLabel"))->text(), weekLabel(2026, 9));
    // Builds a filter on the query text. It looks for a part of the text, so "week=9" and
    // "week=10" are distinct, but "week=1" would match week 10 too. The pointer is captured as it
    // is, which suits the string literals passed here.
    const auto weekIs = [](const char* query) {
        return [query](const RecordedRequest& request) {
            return request.query.contains(query);
        };
    };
    // The later request is answered first, and that alone must end the progress state.
    deferred.release(weekIs("week=9"));
    QVERIFY(QTest::qWaitFor([&] { return !controller->loadState()->showsProgress(); }, 3000));
    QCOMPARE(controller->summary()->weekNumber, 9);
    deferred.release(weekIs("week=10"));
    // The right outcome is that nothing changes, so there is no condition to wait for; the pause
    // gives the late answer time to arrive and be ignored.
    QTest::qWait(200);
    QCOMPARE(controller->selectedWeek()->weekNumber, 9);
    QCOMPARE(controller->summary()->weekNumber, 9);
    QCOMPARE(pane(*page)->statusPane()->body(), StatusPane::Body::content);
    QVERIFY(!status->showsProgressOverlay());
    QVERIFY(status->content()->isEnabled());
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("weekLabel"))->text(), weekLabel(2026, 9));
}

void TestRefillsHistory::failedFirstLoadRetriesEverything() {
    // Set before the pane opens, so that the very first week load fails.
    m_failWeeks = true;
    auto page = openPane();
    RefillsHistoryPane* history = pane(*page);
    QVERIFY(waitIdle(history->controller()));
    QCOMPARE(history->statusPane()->body(), StatusPane::Body::error);
    // The history's own status view: the Trends tab has one too.
    QCOMPARE(history->statusPane()->findChild<QLabel*>(QStringLiteral("statusPaneErrorMessage"))->text(),
             QStringLiteral("Error: ApiException: 500 - week broke"));

    // The week was selected before its load failed: Retry loads that week again.
    m_failWeeks = false;
    // Empties the record so that the checks below see only what Retry sends.
    m_server.clear();
    QTest::mouseClick(history->statusPane()->findChild<QPushButton*>(QStringLiteral("statusPaneRetry")),
                      Qt::LeftButton);
    QVERIFY(waitIdle(history->controller()));
    QCOMPARE(weekRequests(m_server.requests()), QStringList{"2026-W11"});
    // A single request: the synchronisation and the catalogue had succeeded, so Retry does not
    // repeat them.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(history->statusPane()->body(), StatusPane::Body::content);

    // A catalogue failure comes before any week is selected: Retry starts over.
    m_server.setHandler([](const RecordedRequest& request) {
        // Only the items fail. The synchronisation before them succeeds, and the week after them
        // is never reached.
        return request.path.endsWith("/admin/items") ? FakeResponse(500, R"({"error":"no items"})")
                                                     : answer(request, false);
    });
    auto second = openPane();
    QVERIFY(waitIdle(pane(*second)->controller()));
    QVERIFY(!pane(*second)->controller()->selectedWeek());
    // With no week selected there is nothing to step from, so the week selector stays hidden.
    QVERIFY(!second->findChild<QWidget*>(QStringLiteral("refillWeekSelector"))->isVisible());
    // Puts back the handler from initTestCase(); init() does not set it again, and the tests that
    // follow use the same server.
    m_server.setHandler([this](const RecordedRequest& request) { return answer(request, m_failWeeks); });
    m_server.clear();
    QTest::mouseClick(pane(*second)->statusPane()->findChild<QPushButton*>(QStringLiteral("statusPaneRetry")),
                      Qt::LeftButton);
    QVERIFY(waitIdle(pane(*second)->controller()));
    // The four are the batch, the items, the categories and the week, against the single request
    // of the first case.
    QCOMPARE(m_server.requests().size(), 4);
    QCOMPARE(pane(*second)->controller()->selectedWeek()->toString(), QStringLiteral("2026-W11"));
}

void TestRefillsHistory::pastWeekReadFromStoreOnSecondVisit() {
    {
        // The inner scope destroys the first page and its controller, so the second visit cannot
        // get the week from their memory.
        auto page = openPane();
        RefillsHistoryController* controller = pane(*page)->controller();
        QVERIFY(waitIdle(controller));
        controller->previousWeek();
        QVERIFY(waitIdle(controller));
        // On the first visit both weeks come from the server, which shows that the store did not
        // hold week 10 yet.
        QCOMPARE(weekRequests(m_server.requests()), (QStringList{"2026-W11", "2026-W10"}));
    }
    m_server.clear();
    auto page = openPane();
    RefillsHistoryController* controller = pane(*page)->controller();
    QVERIFY(waitIdle(controller));
    controller->previousWeek();
    QVERIFY(waitIdle(controller));
    // The current week again, the past one from the store.
    QCOMPARE(weekRequests(m_server.requests()), QStringList{"2026-W11"});
    // The name proves that week 10 was really loaded, and not that week 11 simply stayed in place.
    QCOMPARE(controller->summary()->operators.first().operatorName, QStringLiteral("Anna 2026-W10"));
}

void TestRefillsHistory::exportWritesTheShownWeek() {
    auto page = openPane();
    RefillsHistoryPane* history = pane(*page);
    QVERIFY(waitIdle(history->controller()));
    // With the filter on, shownOperators() holds Anna alone, so the file must leave Bob out as
    // well.
    history->controller()->setOperatorFilter(QStringLiteral("op-anna"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.csv"));
    QVERIFY(history->exportCsvTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected bytes come from refillWeekCsv() itself: this checks which rows are written and
    // that they reach the file unchanged, not the CSV format. The file is opened without text
    // mode, so line endings count too.
    QCOMPARE(file.readAll(), refillWeekCsv(history->controller()->shownOperators()));
    QVERIFY(Notices::lastText().startsWith(QStringLiteral("Saved to ")));

    // A folder that does not exist: the user is told, nothing is written.
    QVERIFY(!history->exportCsvTo(dir.filePath(QStringLiteral("missing/week.csv"))));
    QCOMPARE(Notices::lastStyle(), NoticeStyle::error);
    QVERIFY(Notices::lastText().startsWith(QStringLiteral("Error: ")));
}

// With a week and a client's visits on screen: the header, the filter bar,
// the left panel, then the details, as they read.
void TestRefillsHistory::tabFollowsReadingOrder() {
    auto page = openPane();
    // Key presses move the focus only within an active window, so the test activates the page and
    // waits for it before pressing Tab.
    QApplication::setActiveWindow(page.get());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    RefillsHistoryController* controller = pane(*page)->controller();
    QVERIFY(waitIdle(controller));
    auto* list = page->findChild<QListView*>(QStringLiteral("refillRows"));
    auto* rows = static_cast<Rows*>(list->model());
    // Row 2 is Café du Port, after Anna and her Monday. Selecting it brings up the visit list,
    // which Tab can reach only once it is visible.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rows->index(2, 0)).center());
    QVERIFY(controller->selection().has_value());
    QTRY_VERIFY(page->findChild<QListView*>(QStringLiteral("visitList"))->isVisible());

    QStringList reached;
    page->setFocus();
    // The loop normally ends when the focus comes round to a widget already seen; the limit of 40
    // stops it if that never happens.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || reached.contains(focused->objectName()))
            break;
        // Focus stops outside the pane are passed over without ending the loop. A widget without
        // an object name would be recorded as an empty string and fail the comparison.
        if (pane(*page)->isAncestorOf(focused))
            reached.append(focused->objectName());
    }
    QCOMPARE(reached,
             (QStringList{"exportCsvButton", "refreshButton", "refillsTabBar", "previousWeekButton", "weekPickerButton",
                          "nextWeekButton", "operatorFilter", "resetButton", "refillRows", "visitList"}));
}

// Creates the application object that widgets need and runs the slots. The include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestRefillsHistory)
#include "test_refills_history.moc"
