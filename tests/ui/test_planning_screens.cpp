// The planning dashboard and the attribution screen over a small stateful
// API: what they show for a week, the pending changes drawn over it, the
// keyboard, undo and redo, saving, and the questions asked before leaving.

#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/planning_errors.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/week_rules.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "screenshots.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/navigation/pane_host.h"
#include "quiet_host.h"
#include "ui/app/pane_table.h"
#include "ui/navigation/pane_services.h"
#include "ui/route_planning/attribution_screen_content.h"
#include "ui/route_planning/machine_assignment_dialog.h"
#include "ui/van_stock/van_stock_dialog.h"
#include "ui/route_planning/attribution_table.h"
#include "ui/route_planning/attribution_table_model.h"
#include "ui/route_planning/client_map.h"
#include "ui/map/slippy_map.h"
#include "ui/route_planning/operator_summary_bar.h"
#include "ui/route_planning/planning_body.h"
#include "ui/route_planning/planning_dashboard_content.h"
#include "ui/route_planning/planning_stats_card.h"
#include "ui/widgets/unsaved_changes_dialog.h"
#include "ui/theme/theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {

// One operator's plan for one week, as the fake API stores it. Clients and machines are separate
// lists and neither is derived from the other, so a test sees exactly what was written to each.
struct FakeRoute {
    QString id;
    QString employee;
    int year = 0;
    int week = 0;
    QStringList clients;
    QStringList machines;
};

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QJsonObject routeJson(const FakeRoute& r) {
    return {{"company_id", "co"},
            {"route_id", r.id},
            {"employee_id", r.employee},
            {"year", r.year},
            {"week_number", r.week},
            {"client_ids", QJsonArray::fromStringList(r.clients)},
            {"machine_ids", QJsonArray::fromStringList(r.machines)},
            {"van_stock", QJsonArray()}};
}

// Two operators; c1 with A (op1) and B (op2), c2 with C (op1), c3 with D
// and no coordinates, unassigned.
class Backend {
public:
    // The stored state, open to the tests: init fills it, requests change it, and the tests read
    // it to see what a save really did.
    QList<FakeRoute> routes;
    // Starts at 10 so that new ids cannot collide with r1 and r2. It is not reset between tests,
    // so no test should count on a particular new id.
    int nextId = 10;
    // Requests as "METHOD path" in order of arrival, without the API prefix, such as "POST
    // routes/r1/machines/D". Refused ones are listed too.
    QStringList writes;
    // "year/week" whose routes answer 500.
    QString failingWeek;
    // Writes ("POST routes", …) answered 409, as when another user changed the week.
    QStringList conflicting;

    // Answers the known reads first, then records the request, then refuses it or applies it to
    // the routes. A read added below the recording line would show up among the writes and break
    // the tests that expect none.
    FakeResponse handle(const RecordedRequest& request) {
        QString path = QUrl::fromPercentEncoding(request.path);
        // Cuts the prefix by its length. /api/admin/routes/r1/machines/D becomes
        // routes/r1/machines/D, so parts[1] is the route's id, parts[2] the kind of list and
        // parts[3] the entry.
        path.remove(0, QStringLiteral("/api/admin/").size());
        const QStringList parts = path.split(QLatin1Char('/'));
        const QByteArray method = request.method;
        if (method == "GET" && path == "operators")
            return FakeResponse(200, compact({QJsonObject{{"employee_id", "op1"}, {"name", "Ana"}},
                                              QJsonObject{{"employee_id", "op2"}, {"name", "Ben"}}}));
        if (method == "GET" && path == "clients")
            return FakeResponse(200, compact({QJsonObject{{"client_id", "c1"},
                                                          {"name", "Café Lune"},
                                                          {"address", "1 rue"},
                                                          {"latitude", 46.5},
                                                          {"longitude", 6.6},
                                                          {"machine_count", 2}},
                                              QJsonObject{{"client_id", "c2"},
                                                          {"name", "Bistro"},
                                                          {"address", "2 rue"},
                                                          {"latitude", 46.5},
                                                          {"longitude", 6.6},
                                                          {"machine_count", 1}},
                                              QJsonObject{{"client_id", "c3"},
                                                          {"name", "Garage"},
                                                          {"address", "3 rue"},
                                                          {"machine_count", 1}}}));
        if (method == "GET" && path == "machines")
            return FakeResponse(200, compact({QJsonObject{{"serial_number", "A"}, {"client_id", "c1"}},
                                              QJsonObject{{"serial_number", "B"}, {"client_id", "c1"}},
                                              QJsonObject{{"serial_number", "C"}, {"client_id", "c2"}},
                                              QJsonObject{{"serial_number", "D"}, {"client_id", "c3"}}}));
        // Must come before the normal answer for a week, which would match as well. The week is
        // compared as text, so failingWeek has to be written just as in the path, year and week
        // joined by a slash.
        if (method == "GET" && parts.size() == 4 && parts[1] == "by-week" &&
            parts[2] + QLatin1Char('/') + parts[3] == failingWeek)
            return FakeResponse(500, "boom", "text/plain");
        if (method == "GET" && parts.size() == 4 && parts[1] == "by-week") {
            QJsonArray result;
            for (const FakeRoute& r : routes)
                if (r.year == parts[2].toInt() && r.week == parts[3].toInt())
                    result.append(routeJson(r));
            return FakeResponse(200, compact(result));
        }
        if (method == "GET" && path == "zones")
            return FakeResponse(200, "[]");
        if (method == "GET" && path == "routes") {
            QJsonArray result;
            for (const FakeRoute& r : routes)
                result.append(routeJson(r));
            return FakeResponse(200, compact(result));
        }
        writes << QString::fromLatin1(method) + QLatin1Char(' ') + path;
        // Refused before anything is changed, so the stored routes stay as they were while the
        // attempt is still on record.
        if (conflicting.contains(writes.last()))
            return FakeResponse(409, R"({"error":"changed elsewhere"})");
        if (method == "POST" && path == "routes") {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            // A new route starts empty, and its machines and clients have to arrive through
            // requests of their own. The first one created gets the id r10.
            routes.append({QStringLiteral("r%1").arg(nextId++),
                           body["employee_id"].toString(),
                           body["year"].toInt(),
                           body["week_number"].toInt(),
                           {},
                           {}});
            return FakeResponse(201, QJsonDocument(routeJson(routes.last())).toJson());
        }
        for (FakeRoute& r : routes) {
            if (parts.size() < 2 || r.id != parts[1])
                continue;
            if (method == "DELETE" && parts.size() == 2) {
                // The id is copied because r refers into the list that removeIf changes. Returning
                // right after is needed too, since the loop cannot go on over the changed list.
                const QString id = r.id;
                routes.removeIf([&](const FakeRoute& x) { return x.id == id; });
                return FakeResponse(200, "{}");
            }
            // r is a reference, so this changes the stored route itself. Adding an entry twice
            // leaves it in the list once, and removing one that is not there is answered with 200
            // as well.
            QStringList& list = parts[2] == "clients" ? r.clients : r.machines;
            if (method == "POST" && !list.contains(parts[3]))
                list.append(parts[3]);
            if (method == "DELETE")
                list.removeAll(parts[3]);
            return FakeResponse(200, "{}");
        }
        return FakeResponse(404, R"({"error":"no such route"})");
    }
};

// Writes down where a screen wanted to go instead of going there, so the screen under test stays
// in place and the test compares the list of moves.
class RecordingHost : public PaneHost {
public:
    QStringList moves;
    // Only the pane is recorded, as "pane" and its index; the argument is dropped.
    void navigateTo(Pane pane, const QVariant&) override { moves << QStringLiteral("pane %1").arg(paneIndex(pane)); }
    void openPlanning(Pane pane) override { moves << planningMoveName(pane); }
    void goBack() override { moves << QStringLiteral("back"); }
    QVariant arguments() const override { return {}; }

protected:
    QWidget* anchor() const override { return nullptr; }
};

} // namespace

// The server, its backend and the API client serve the whole run, while the controller is new for
// each test. A test mostly changes the backend or the controller, builds a screen as a local and
// waits for the controller to stop loading before it compares.
class TestPlanningScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dashboardCardsAndActions_data();
    void dashboardCardsAndActions();
    void dashboardResetAsksFirst();
    void weekControlStepsThePlanningWeek_data();
    void weekControlStepsThePlanningWeek();
    void attributionShowsTheWeek();
    void digitKeysMakePendingChangesWithUndo();
    void pastWeekIsReadOnly();
    void saveShowsVanStockButton();
    void viewModeSwitchFitsTheMapAgain();
    void dialogAssignmentsAreSavedOnClose();
    void leaveDialogAnswers_data();
    void leaveDialogAnswers();
    void writeControlsFollowTheWeekOnScreen_data();
    void writeControlsFollowTheWeekOnScreen();
    void savingChangesOfAnotherWeekAsksFirst();
    void conflictKeepsPendingChanges();
    void screenshots();

private:
    PaneServices services(Pane pane);
    void load();
    AttributionTableModel* model(AttributionScreenContent* screen) { return screen->table()->model(); }

    FakeHttpServer m_server;
    Backend m_backend;
    std::unique_ptr<ApiService> m_api;
    // Holds a plain pointer to the API client. Declared after it, so it is destroyed before it.
    std::unique_ptr<RoutePlanningController> m_controller;
    RecordingHost m_host;
    // The current week, read once at the start. Tests take past and next weeks relative to it, so
    // they do not depend on the date they run on.
    PlanningWeek m_week;
};

void TestPlanningScreens::initTestCase() {
    isolateTestEnvironment("test_planning_screens");
    installTranslations(QLocale(QStringLiteral("en")));
    // The handler reads m_backend at each request, so a test can change the backend at any time,
    // even with a screen open.
    m_server.setHandler([this](const RecordedRequest& request) { return m_backend.handle(request); });
    m_api = std::make_unique<ApiService>();
    // Points the client at the local server. The /api given here is the first part of the prefix
    // that Backend::handle cuts off.
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl("/api")}})));
    m_week = currentWeek();
}

void TestPlanningScreens::init() {
    // Both routes lie in the current week and leave D unassigned, so 3 of the 4 machines have an
    // operator. Weeks next to it have no routes unless a test moves them there.
    m_backend.routes = {{"r1", "op1", m_week.year, m_week.weekNumber, {"c1", "c2"}, {"A", "C"}},
                        {"r2", "op2", m_week.year, m_week.weekNumber, {"c1"}, {"B"}}};
    m_backend.writes.clear();
    // The backend outlives the test, so failures and conflicts set up by one test have to be
    // withdrawn here before the next one loads.
    m_backend.failingWeek.clear();
    m_backend.conflicting.clear();
    m_host.moves.clear();
    // A fresh controller has no loaded state and none of the week or view mode that an earlier
    // test selected.
    m_controller = std::make_unique<RoutePlanningController>(m_api.get());
    Notices::resetRecord();
    scriptedQuestions().clear();
    scriptedQuestions().clear();
}

// By now the test's screen, a local of the test function, is gone, so nothing still uses the
// controller.
void TestPlanningScreens::cleanup() {
    m_controller.reset();
}

PaneServices TestPlanningScreens::services(Pane pane) {
    PaneServices s;
    s.pane = pane;
    s.title = paneTitle(pane);
    s.host = &m_host;
    s.api = m_api.get();
    // The function captures the plain pointer, not the member, so a screen built from these
    // services must be gone before m_controller is replaced.
    RoutePlanningController* controller = m_controller.get();
    s.planning = [controller] {
        return controller;
    };
    return s;
}

// Returns once the week has arrived, so a screen built next starts with data. A failing QVERIFY in
// here leaves only this helper; the calling test runs on.
void TestPlanningScreens::load() {
    runTask(m_controller->loadWeekData());
    QVERIFY(m_controller->state().has_value());
}

void TestPlanningScreens::dashboardCardsAndActions_data() {
    QTest::addColumn<int>("weekOffset");
    QTest::addColumn<bool>("withRoutes");
    QTest::addColumn<QString>("operators");
    // The visible buttons, with the one that opens the attribution in first place, because the
    // test clicks the first entry.
    QTest::addColumn<QStringList>("shown");
    const QStringList all{"viewAttributionButton", "viewVanStockButton", "attributionButton",
                          "manageVanStockButton",  "copyWeekButton",     "resetWeekButton"};
    QTest::newRow("current week with routes")
        << 0 << true << "2/2"
        << QStringList{"attributionButton", "manageVanStockButton", "copyWeekButton", "resetWeekButton"};
    // Van stock and reset need routes to work on, while copying into an empty week stays possible.
    QTest::newRow("current week without routes")
        << 0 << false << "0/2" << QStringList{"attributionButton", "copyWeekButton"};
    // A past week offers viewing only, so each edit button gives way to its view counterpart or
    // disappears.
    QTest::newRow("past week with routes")
        << -1 << true << "2/2" << QStringList{"viewAttributionButton", "viewVanStockButton"};
    QTest::newRow("past week without routes") << -1 << false << "0/2" << QStringList{"viewAttributionButton"};
}

void TestPlanningScreens::dashboardCardsAndActions() {
    QFETCH(int, weekOffset);
    QFETCH(bool, withRoutes);
    QFETCH(QString, operators);
    QFETCH(QStringList, shown);
    const PlanningWeek week = weekOffset < 0 ? previousWeek(m_week) : m_week;
    // The routes move to the week under test before it is selected, so the load that follows finds
    // them there.
    for (FakeRoute& r : m_backend.routes) {
        r.year = week.year;
        r.week = week.weekNumber;
    }
    if (!withRoutes)
        m_backend.routes.clear();
    m_controller->selectWeek(week);
    PlanningDashboardContent dashboard(services(Pane::planning));
    dashboard.show();
    // Waits for the state as well as for the end of loading, so a load that has not begun yet does
    // not pass for a finished one.
    QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading() && m_controller->state(); }));
    QCOMPARE(dashboard.body()->body(), PlanningBody::Body::content);
    QCOMPARE(dashboard.findChild<PlanningStatsCard*>("operatorsCard")->value(), operators);
    // A, B and C have an operator and D has none, which gives 3/4.
    QCOMPARE(dashboard.findChild<PlanningStatsCard*>("machinesCard")->value(),
             withRoutes ? QStringLiteral("3/4") : QStringLiteral("0/4"));
    for (const char* name : {"viewAttributionButton", "viewVanStockButton", "attributionButton",
                             "manageVanStockButton", "copyWeekButton", "resetWeekButton"}) {
        auto* button = dashboard.findChild<QPushButton*>(name);
        // A hidden button must still exist under its name, so a misspelt name fails here instead
        // of passing for a hidden button.
        QVERIFY(button);
        QCOMPARE(button->isVisible(), shown.contains(name));
    }
    dashboard.findChild<QPushButton*>(shown.first())->click();
    QCOMPARE(m_host.moves, QStringList{"attribution"});
}

void TestPlanningScreens::dashboardResetAsksFirst() {
    PlanningDashboardContent dashboard(services(Pane::planning));
    dashboard.show();
    load();
    // Queued before the click, as the question is answered by the script as soon as it is asked.
    scriptedQuestions().answerNext(false);
    dashboard.findChild<QPushButton*>("resetWeekButton")->click();
    // A refusal changes nothing that could be waited for, so the test allows a short time in which
    // a wrong request would show up.
    QTest::qWait(20);
    QCOMPARE(scriptedQuestions().lastRequest().title, QStringLiteral("Reset week"));
    QVERIFY(m_backend.writes.isEmpty());
    scriptedQuestions().answerNext(true);
    dashboard.findChild<QPushButton*>("resetWeekButton")->click();
    // The routes are gone as soon as the server has answered, but the button follows the reloaded
    // week, so the end of loading is awaited too.
    QVERIFY(QTest::qWaitFor([&] { return m_backend.routes.isEmpty() && !m_controller->isLoading(); }));
    // The week is reset with one request per route, in the order of the week's routes.
    QCOMPARE(m_backend.writes, (QStringList{"DELETE routes/r1", "DELETE routes/r2"}));
    QVERIFY(!dashboard.findChild<QPushButton*>("resetWeekButton")->isVisible());
}

void TestPlanningScreens::weekControlStepsThePlanningWeek_data() {
    QTest::addColumn<bool>("attribution");
    QTest::newRow("dashboard") << false;
    QTest::newRow("attribution") << true;
}

// The screen's week control steps the controller's week by the planning's
// rule (back from W01 to W52, though 2026 has a W53) and shows the week the
// controller selected, whoever selected it.
void TestPlanningScreens::weekControlStepsThePlanningWeek() {
    QFETCH(bool, attribution);
    m_controller->selectWeek({2027, 1});
    // Held as a plain widget so that both screens run through the same steps. The controls are
    // found by object name, which must therefore be the same in both.
    std::unique_ptr<QWidget> screen;
    if (attribution)
        screen = std::make_unique<AttributionScreenContent>(services(Pane::attribution));
    else
        screen = std::make_unique<PlanningDashboardContent>(services(Pane::planning));
    screen->show();
    auto* label = screen->findChild<QLabel*>("weekLabel");
    QCOMPARE(label->text(), QStringLiteral("2027-W01"));
    screen->findChild<QToolButton*>("previousWeekButton")->click();
    QCOMPARE(m_controller->selectedWeek(), (PlanningWeek{2026, 52}));
    QCOMPARE(label->text(), QStringLiteral("2026-W52"));
    screen->findChild<QToolButton*>("nextWeekButton")->click();
    QCOMPARE(m_controller->selectedWeek(), (PlanningWeek{2027, 1}));
    // Stepping passes over W53, but a week selected directly is shown as it is.
    m_controller->selectWeek({2026, 53});
    QCOMPARE(label->text(), QStringLiteral("2026-W53"));
    // Lets the last load end before the screen and the controller are destroyed.
    QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
}

void TestPlanningScreens::attributionShowsTheWeek() {
    load();
    AttributionScreenContent screen(services(Pane::attribution));
    screen.show();
    AttributionTableModel* cells = model(&screen);
    // Checks the model's signals and indices from here on, while the screen uses it.
    QAbstractItemModelTester tester(cells, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(cells->rowCount(), 3);
    // Two leading columns and one for each operator, so Ana is column 2 and Ben column 3. Rows
    // follow the clients: c1 is 0, c2 is 1 and c3 is 2.
    QCOMPARE(cells->columnCount(), 4);
    QCOMPARE(cells->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ana"));
    // Café Lune is shared, as A is with Ana and B with Ben.
    QVERIFY(cells->index(0, 0).data(AttributionTableModel::MultiOperatorRole).toBool());
    QVERIFY(cells->index(2, 0).data(AttributionTableModel::UnassignedRole).toBool());
    QVERIFY(cells->index(2, 0).data(AttributionTableModel::WithoutCoordinatesRole).toBool());
    QCOMPARE(screen.findChild<QLabel*>("machinesIndicator")->text(), QStringLiteral("4 machines"));
    // All 4 machines over 2 operators give 2.0. D counts although nobody has it; the 3 assigned
    // ones alone would give 1.5.
    QCOMPARE(screen.findChild<QLabel*>("averageIndicator")->text(), QStringLiteral("moy. 2.0/op."));
    QCOMPARE(screen.findChild<QLabel*>("unassignedIndicator")->text(), QStringLiteral("1 non assignée"));
    QVERIFY(!screen.findChild<QPushButton*>("copyWeekButton")->isVisible()); // the week has routes
    QVERIFY(screen.findChild<QPushButton*>("resetWeekButton")->isVisible());
    QVERIFY(!screen.findChild<QLabel*>("unsavedBadge")->isVisible());

    // Screen readers read the cells, the client's icons included.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(screen.table()->view());
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Garage, Unassigned, No GPS coordinates"));
    // Café Lune's cell under Ana holds one machine, A.
    QCOMPARE(table->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("1"));
}

void TestPlanningScreens::digitKeysMakePendingChangesWithUndo() {
    load();
    AttributionScreenContent screen(services(Pane::attribution));
    screen.resize(1000, 600);
    screen.show();
    // The key presses below need an active window, as the table must have the focus and the undo
    // shortcut must reach the screen.
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    AttributionTableView* view = screen.table()->view();
    AttributionTableModel* cells = model(&screen);
    QAbstractItemModelTester tester(cells, QAbstractItemModelTester::FailureReportingMode::QtTest);
    view->setFocus();
    // Starts on Café Lune, so two steps down reach Garage in row 2.
    view->setCurrentIndex(cells->index(0, 1));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(screen.table()->focusedClientId(), QStringLiteral("c3"));
    // 1: every machine of Garage to the first operator, as a pending change.
    QTest::keyClick(view, Qt::Key_1);
    // Changes are counted by machine, not by key press, and Garage has just the one.
    QCOMPARE(screen.pendingChanges().size(), 1);
    QVERIFY(cells->index(2, 2).data(AttributionTableModel::PendingRole).toBool());
    QCOMPARE(cells->index(2, 2).data(AttributionTableModel::CountRole).toInt(), 1);
    QVERIFY(!cells->index(2, 0).data(AttributionTableModel::UnassignedRole).toBool());
    auto* badge = screen.findChild<QLabel*>("unsavedBadge");
    QVERIFY(badge->isVisible());
    QCOMPARE(badge->text(), QStringLiteral("1 unsaved changes"));
    QCOMPARE(screen.findChild<QLabel*>("unassignedIndicator")->text(), QStringLiteral("tout assigné"));
    QVERIFY(screen.findChild<QPushButton*>("saveButton")->isVisible());
    // The workload bar follows: Ana now has A, C and D, one of them pending.
    QCOMPARE(screen.summaryBar()->chips().at(0).workload.machineCount, 3);
    QVERIFY(screen.summaryBar()->chips().at(0).workload.hasPending);

    // 0 on Café Lune: both its machines to nobody.
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_0);
    // D to Ana, plus A and B to nobody, makes three. Only A and B count as unassigned, since D's
    // pending operator already counts.
    QCOMPARE(screen.pendingChanges().size(), 3);
    QCOMPARE(screen.findChild<QLabel*>("unassignedIndicator")->text(), QStringLiteral("2 non assignées"));
    QCOMPARE(badge->text(), QStringLiteral("3 unsaved changes"));

    auto* undo = screen.findChild<QToolButton*>("undoButton");
    QVERIFY(undo->toolTip().contains(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
    // One key press is one undo step, however many machines it moved: undoing the 0 takes back A
    // and B together and leaves D.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(screen.pendingChanges().size(), 1);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(screen.pendingChanges().size(), 3);
    // One step for each of the two key presses, this time through the button, which brings the
    // screen back to the saved week.
    undo->click();
    undo->click();
    QVERIFY(screen.pendingChanges().isEmpty());
    QVERIFY(!badge->isVisible());
    QVERIFY(!undo->isEnabled());
    QVERIFY(screen.findChild<QToolButton*>("redoButton")->isEnabled());

    // Pending changes survive a refresh and a week change; undo steps do not survive the week change.
    QTest::keyClick(view, Qt::Key_2);
    screen.findChild<QToolButton*>("refreshButton")->click();
    QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
    // The table is still on Café Lune, so the 2 gave A and B to Ben. Both count as pending, even
    // B, which the week already has with Ben.
    QCOMPARE(screen.pendingChanges().size(), 2);
    // The next week has no routes. The changes are kept by machine, so they stay while the week
    // beneath them is replaced.
    m_controller->nextWeek();
    QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
    QCOMPARE(screen.pendingChanges().size(), 2);
    QVERIFY(!undo->isEnabled());
}

void TestPlanningScreens::pastWeekIsReadOnly() {
    const PlanningWeek past = previousWeek(m_week);
    // The past week is loaded before the screen is built, so the screen has to come up read-only
    // without seeing the week change.
    m_controller->selectWeek(past);
    QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
    AttributionScreenContent screen(services(Pane::attribution));
    screen.resize(1000, 600);
    screen.show();
    QVERIFY(screen.findChild<QLabel*>("readOnlyBadge")->isVisible());
    QVERIFY(!screen.findChild<QPushButton*>("resetWeekButton")->isVisible());
    QVERIFY(!screen.findChild<QPushButton*>("copyWeekButton")->isVisible());
    // Must end by itself with a notice. If it opened the dialog, the task would go on waiting for
    // an answer.
    runTask(screen.showMachineAssignment(QStringLiteral("c1")));
    QCOMPARE(Notices::lastText(), QStringLiteral("Cannot modify a past week"));
    QCOMPARE(Notices::lastDurationMs(), 2000);
    AttributionTableView* view = screen.table()->view();
    view->setFocus();
    // Café Lune's cell under Ana, where the same key would make a pending change in a current
    // week.
    view->setCurrentIndex(model(&screen)->index(0, 2));
    QTest::keyClick(view, Qt::Key_1);
    QVERIFY(screen.pendingChanges().isEmpty());
}

void TestPlanningScreens::saveShowsVanStockButton() {
    load();
    AttributionScreenContent screen(services(Pane::attribution));
    screen.resize(1000, 600);
    screen.show();
    auto* vanStock = screen.findChild<QPushButton*>("vanStockButton");
    // The button stays hidden until a save has succeeded, even though the week has routes already.
    QVERIFY(!vanStock->isVisible());
    // D to Ben, B to nobody.
    screen.assignMachines({QStringLiteral("D")}, QStringLiteral("op2"));
    // An empty operator id takes the machine away from its operator.
    screen.assignMachines({QStringLiteral("B")}, QString());
    screen.findChild<QPushButton*>("saveButton")->click();
    // First the changes have to be written, then the reload has to end; the cells below are read
    // from the reloaded week.
    QVERIFY(QTest::qWaitFor([&] { return screen.pendingChanges().isEmpty(); }));
    QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
    QCOMPARE(Notices::lastText(), QStringLiteral("Saved successfully"));
    QVERIFY(vanStock->isVisible());
    QVERIFY(screen.savedOnce());
    QCOMPARE(m_backend.routes[1].machines, QStringList{"D"});
    // Garage's client c3 was added with D, but c1 stays on Ben's route although B, his only
    // machine there, was taken off it.
    QCOMPARE(m_backend.routes[1].clients, (QStringList{"c1", "c3"}));
    AttributionTableModel* cells = model(&screen);
    // D now counts as part of the loaded week, no longer as a change drawn over it.
    QCOMPARE(cells->index(2, 3).data(AttributionTableModel::CountRole).toInt(), 1);
    QVERIFY(!cells->index(2, 3).data(AttributionTableModel::PendingRole).toBool());
    // A save empties the undo steps, so an undo cannot bring back changes that are already
    // written.
    QVERIFY(!screen.findChild<QToolButton*>("undoButton")->isEnabled());
    vanStock->click();
    QVERIFY(QTest::qWaitFor([] { return shownDialog<VanStockDialog>() != nullptr; }));
    // The van stock opens as a dialog over the screen, so the host must not have been asked to
    // move anywhere.
    QVERIFY(m_host.moves.isEmpty());
    shownDialog<VanStockDialog>()->skipButton()->click();
    // Waits until the dialog is gone before the screen is destroyed at the end of the test.
    QVERIFY(QTest::qWaitFor([] { return shownDialog<VanStockDialog>() == nullptr; }));
}

// Back from the table, the map fits the week's clients again, whatever the
// user moved before.
void TestPlanningScreens::viewModeSwitchFitsTheMapAgain() {
    load();
    AttributionScreenContent screen(services(Pane::attribution));
    screen.resize(1000, 600);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto* view = screen.findChild<ClientMap*>();
    QVERIFY(view);
    SlippyMap* map = view->map();
    // The first fit needs the event loop to run, and the camera copied next must be the fitted
    // one. Café Lune and Bistro share one point and Garage has none, so the fit is around a single
    // point.
    QTest::qWait(50);
    const MapCamera fitted = map->camera();
    map->setFocus();
    QTest::keyClick(map, Qt::Key_Minus);
    QCOMPARE(map->camera().zoom, fitted.zoom - 1);

    // Both changes come in one go, with no event loop between them, so the map has to fit again
    // even if the table was never painted.
    m_controller->setViewMode(ViewMode::table);
    m_controller->setViewMode(ViewMode::split);
    QTest::qWait(100);
    QCOMPARE(map->camera().zoom, fitted.zoom);
    QCOMPARE(map->camera().center, fitted.center);
}

void TestPlanningScreens::dialogAssignmentsAreSavedOnClose() {
    load();
    AttributionScreenContent screen(services(Pane::attribution));
    screen.resize(1000, 600);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    // A guarded pointer, since the dialog may delete itself when it closes; this then turns null
    // instead of dangling.
    QPointer<MachineAssignmentDialog> dialog;
    // Enter on Garage's cell of Ben opens the dialog for Garage, Ben preselected.
    AttributionTableView* view = screen.table()->view();
    view->setFocus();
    view->setCurrentIndex(model(&screen)->index(2, 3));
    QTest::keyClick(view, Qt::Key_Return);
    // The condition also stores the dialog once it appears, so the lines below can use it.
    QVERIFY(QTest::qWaitFor([&] { return !(dialog = shownDialog<MachineAssignmentDialog>()).isNull(); }));
    QVERIFY(dialog->checkBoxFor(QStringLiteral("D"))->isChecked()); // unassigned machines start selected
    // Choosing an operator assigns the ticked machines at once, before the save button is pressed.
    dialog->tileFor(QStringLiteral("op2"))->click();
    // Drawn behind the dialog at once, saved once it closes.
    QCOMPARE(screen.pendingChanges().value(QStringLiteral("D")), std::optional<QString>(QStringLiteral("op2")));
    // D was the only machine of Garage, and the click above may already have closed the dialog.
    if (dialog)
        dialog->findChild<QPushButton*>(QStringLiteral("assignmentSave"))->click();
    QVERIFY(QTest::qWaitFor([&] { return screen.pendingChanges().isEmpty() && !m_controller->isLoading(); }));
    QCOMPARE(Notices::lastText(), QStringLiteral("Saved successfully"));
    // D was added after B, which was on Ben's route from the start.
    QCOMPARE(m_backend.routes[1].machines, (QStringList{"B", "D"}));
    QCOMPARE(model(&screen)->index(2, 3).data(AttributionTableModel::CountRole).toInt(), 1);
}

void TestPlanningScreens::leaveDialogAnswers_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("moves");
    // The number of changes left after the answer: 1 only for cancel, because discarding drops the
    // change and saving writes it.
    QTest::addColumn<int>("pendingAfter");
    QTest::newRow("cancel stays") << int(UnsavedChangesDialog::Answer::cancel) << QStringList{} << 1;
    QTest::newRow("discard leaves") << int(UnsavedChangesDialog::Answer::discard) << QStringList{"back"} << 0;
    // Saving does not leave as well: the user stays on the screen and has to go back once more.
    QTest::newRow("save stays and saves") << int(UnsavedChangesDialog::Answer::save) << QStringList{} << 0;
}

void TestPlanningScreens::leaveDialogAnswers() {
    QFETCH(int, answer);
    QFETCH(QStringList, moves);
    QFETCH(int, pendingAfter);
    load();
    AttributionScreenContent screen(services(Pane::attribution));
    screen.show();
    // Without pending changes nothing is asked.
    runTask(screen.goBack());
    QCOMPARE(scriptedQuestions().unsavedAskedCount(), 0);
    QCOMPARE(m_host.moves, QStringList{"back"});
    // The first, unquestioned leaving is dropped from the record so that the comparison below sees
    // only the second.
    m_host.moves.clear();

    screen.assignMachines({QStringLiteral("D")}, QStringLiteral("op1"));
    scriptedQuestions().answerNextUnsaved(UnsavedChangesDialog::Answer(answer));
    // The click returns before the question has been dealt with, so the result is waited for
    // instead of read at once.
    screen.findChild<QToolButton*>("backButton")->click();
    QVERIFY(QTest::qWaitFor(
        [&] { return !m_controller->isLoading() && scriptedQuestions().unsavedAskedCount() == 1; }));
    QVERIFY(QTest::qWaitFor([&] { return screen.pendingChanges().size() == pendingAfter; }));
    QCOMPARE(m_host.moves, moves);

    // Closing the window asks too.
    if (pendingAfter > 0) {
        scriptedQuestions().answerNextUnsaved(UnsavedChangesDialog::Answer::cancel);
        // close() has to answer at once, while the question is asked only afterwards. It is
        // therefore refused first, and the count of questions reaches 2 a little later.
        QVERIFY(!screen.close());
        QTRY_COMPARE(scriptedQuestions().unsavedAskedCount(), 2);
        QVERIFY(screen.isVisible());
    }
}

void TestPlanningScreens::writeControlsFollowTheWeekOnScreen_data() {
    // The data names a situation and the test brings it about, since two of them are moments in a
    // running request and cannot be set up beforehand.
    QTest::addColumn<QString>("situation");
    QTest::newRow("past week") << "past week";
    QTest::newRow("while the next week loads") << "loading";
    QTest::newRow("after a failed load of the next week") << "failed load";
    QTest::newRow("while a save runs") << "saving";
}

// With a pending change, no control can write it where the user does not see:
// a past week, the week shown before a running or failed load, or a second
// time while the first save runs. Ctrl+S and the leave dialog follow.
void TestPlanningScreens::writeControlsFollowTheWeekOnScreen() {
    QFETCH(QString, situation);
    load();
    AttributionScreenContent screen(services(Pane::attribution));
    screen.resize(1000, 600);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    auto* save = screen.findChild<QPushButton*>("saveButton");
    auto* reset = screen.findChild<QPushButton*>("resetWeekButton");
    screen.assignMachines({QStringLiteral("D")}, QStringLiteral("op1"));
    // Shows that both controls work before the situation arises, so finding them off below is due
    // to the situation alone.
    QVERIFY(save->isVisible() && save->isEnabled() && reset->isEnabled());

    const PlanningWeek next = nextWeek(m_week);
    if (situation == "past week") {
        const PlanningWeek past = previousWeek(m_week);
        m_controller->selectWeek(past);
        QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
    } else if (situation == "loading") {
        // Not waited for on purpose: the checks below must run while the load is under way, so
        // nothing that runs the event loop may come before them.
        m_controller->nextWeek();
    } else if (situation == "failed load") {
        // Written as in the request's path, which Backend::handle compares as text.
        m_backend.failingWeek = QStringLiteral("%1/%2").arg(next.year).arg(next.weekNumber);
        m_controller->nextWeek();
        QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
    } else {
        // Starts the save and returns while it is still running.
        save->click();
    }

    const bool past = situation == "past week";
    // While saving, the week on screen is still the loaded one. In the two loading situations it
    // is not, so the indicators are hidden.
    const bool weekShown = past || situation == "saving";
    // On a past week the button is hidden; in the other three situations it stays visible but
    // disabled, as the pending change still waits to be saved.
    QCOMPARE(save->isVisible(), !past);
    QVERIFY(!save->isEnabled());
    QVERIFY(!reset->isVisible() || !reset->isEnabled());
    // Reset needs a loaded, current week with routes, and among the four situations only the
    // running save has one.
    QCOMPARE(reset->isVisible(), situation == "saving");
    QVERIFY(!screen.findChild<QPushButton*>("vanStockButton")->isVisible());
    QCOMPARE(screen.findChild<QWidget*>("indicatorsRow")->isVisible(), weekShown);
    QCOMPARE(screen.findChild<QLabel*>("readOnlyBadge")->isVisible(), past);

    // Leaving asks, but offers no Save: it could not run now.
    scriptedQuestions().answerNextUnsaved(UnsavedChangesDialog::Answer::cancel);
    runTask(screen.goBack());
    // The question itself is still asked, because the change would be lost by leaving.
    QVERIFY(!scriptedQuestions().lastOfferedSave());

    // Ctrl+S, twice, sends nothing more than the save already running.
    QTest::keyClick(&screen, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&screen, Qt::Key_S, Qt::ControlModifier);
    if (situation == "saving") {
        // Assignments stay possible while the save runs; they stay pending after it.
        AttributionTableView* view = screen.table()->view();
        view->setFocus();
        // Garage again: the key gives D to Ben while the save that gives it to Ana is under way.
        view->setCurrentIndex(model(&screen)->index(2, 1));
        QTest::keyClick(view, Qt::Key_2);
    }
    QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
    // Leaves some time for a second save that started wrongly, so that its requests would appear
    // in the comparison.
    QTest::qWait(50);
    // One save sends two requests: D onto Ana's existing route, and its client c3, which was not
    // on that route yet. The other situations must send nothing.
    QCOMPARE(m_backend.writes, situation == "saving"
                                   ? QStringList({"POST routes/r1/machines/D", "POST routes/r1/clients/c3"})
                                   : QStringList());
    // The finished save may clear only what it wrote. D was given to Ben meanwhile, so that later
    // choice stays pending; elsewhere the first choice remains.
    QCOMPARE(screen.pendingChanges().value(QStringLiteral("D")),
             std::optional<QString>(situation == "saving" ? "op2" : "op1"));

}

// Pending changes survive a change of week; saving them into another week
// names both weeks and is not the default answer.
void TestPlanningScreens::savingChangesOfAnotherWeekAsksFirst() {
    load();
    AttributionScreenContent screen(services(Pane::attribution));
    screen.show();
    screen.assignMachines({QStringLiteral("D")}, QStringLiteral("op1"));
    screen.assignMachines({QStringLiteral("B")}, QStringLiteral("op1"));
    m_controller->nextWeek();
    QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
    const PlanningWeek next = nextWeek(m_week);

    // Refused first: the changes must neither be sent nor dropped.
    scriptedQuestions().answerNext(false);
    runTask(screen.saveChanges());
    QCOMPARE(scriptedQuestions().askedCount(), 1);
    // Two changes, because D and B are counted as separate machines.
    QCOMPARE(scriptedQuestions().lastRequest().message,
             QStringLiteral("Save 2 changes made on %1 into %2?")
                 .arg(weekLabel(m_week.year, m_week.weekNumber), weekLabel(next.year, next.weekNumber)));
    QVERIFY(scriptedQuestions().lastRequest().cancelIsDefault);
    QVERIFY(m_backend.writes.isEmpty());
    QCOMPARE(screen.pendingChanges().size(), 2);

    scriptedQuestions().answerNext(true);
    runTask(screen.saveChanges());
    // The next week has no route for Ana yet, so one has to be created before her machines can be
    // added to it.
    QVERIFY(m_backend.writes.contains(QStringLiteral("POST routes")));
    QVERIFY(screen.pendingChanges().isEmpty());
    // The created route is the last in the list and must carry the week on screen, not the one in
    // which the changes were made.
    QCOMPARE(m_backend.routes.last().week, next.weekNumber);
}

// Another user planned the week meanwhile: the week is reloaded, the user is
// told so, and what they meant to change is still pending.
void TestPlanningScreens::conflictKeepsPendingChanges() {
    load();
    AttributionScreenContent screen(services(Pane::attribution));
    screen.show();
    // Written just as Backend::handle records a request. This is the request that saving D for Ana
    // sends, and it is refused with a 409 that leaves the route unchanged.
    m_backend.conflicting = {QStringLiteral("POST routes/r1/machines/D")};
    screen.assignMachines({QStringLiteral("D")}, QStringLiteral("op1"));
    runTask(screen.saveChanges());
    QCOMPARE(Notices::lastText(), weekChangedElsewhereText());
    QCOMPARE(screen.pendingChanges().size(), 1);
    // The reload succeeded, so the week is shown again rather than an error, and the same save can
    // be tried once more.
    QCOMPARE(screen.body()->body(), PlanningBody::Body::content);
    QVERIFY(screen.findChild<QPushButton*>("saveButton")->isEnabled());
}

void TestPlanningScreens::screenshots() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
        installTranslations(QLocale(language));
        for (const Theme::Mode mode : {Theme::Mode::Light, Theme::Mode::Dark}) {
            Theme::apply(*app, mode);
            const QString suffix =
                language + (mode == Theme::Mode::Dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
            // Each pass starts with a new controller, so the week and view mode set further down
            // do not carry over. The screens of the pass before are already destroyed at this
            // point.
            m_controller = std::make_unique<RoutePlanningController>(m_api.get());
            load();
            {
                // The block destroys the dashboard before the attribution screen is built on the
                // same controller.
                PlanningDashboardContent dashboard(services(Pane::planning));
                dashboard.resize(1100, 600);
                dashboard.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dashboard));
                QVERIFY(
                    dashboard.grab().save(screenshotPath(QStringLiteral("planning_dashboard_") + suffix)));
            }
            m_controller->setViewMode(ViewMode::table);
            AttributionScreenContent screen(services(Pane::attribution));
            screen.resize(1280, 640);
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            // Two pending changes, so that the picture shows how they are drawn over the week.
            screen.assignMachines({QStringLiteral("D")}, QStringLiteral("op1"));
            screen.assignMachines({QStringLiteral("B")}, QStringLiteral("op1"));
            QVERIFY(screen.grab().save(screenshotPath(QStringLiteral("attribution_table_") + suffix)));
            // The three week states below are taken in the light theme only, once for each
            // language.
            if (mode == Theme::Mode::Dark)
                continue;
            // The week states where nothing may be written: a past week, a
            // week still loading and a week whose load failed.
            const PlanningWeek past = previousWeek(m_week);
            m_controller->selectWeek(past);
            QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
            QTest::qWait(50);
            QVERIFY(screen.grab().save(screenshotPath(QStringLiteral("attribution_past_week_") + suffix)));
            m_controller->selectWeek(m_week);
            // Taken right after selecting the week, without a wait, because the load would
            // otherwise be over before the picture is made.
            QVERIFY(screen.grab().save(screenshotPath(QStringLiteral("attribution_loading_") + suffix)));
            QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
            const PlanningWeek next = nextWeek(m_week);
            m_backend.failingWeek = QStringLiteral("%1/%2").arg(next.year).arg(next.weekNumber);
            m_controller->nextWeek();
            QVERIFY(QTest::qWaitFor([&] { return !m_controller->isLoading(); }));
            QTest::qWait(50);
            QVERIFY(screen.grab().save(screenshotPath(QStringLiteral("attribution_failed_load_") + suffix)));
            // Otherwise the next language's pass would start with this week still failing.
            m_backend.failingWeek.clear();
        }
    }
    // The translations apply to the whole program, so English is put back for whatever compares
    // texts afterwards.
    installTranslations(QLocale(QStringLiteral("en")));
}

QTEST_MAIN(TestPlanningScreens)
#include "test_planning_screens.moc"
