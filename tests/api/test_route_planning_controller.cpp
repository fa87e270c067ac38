/*
 * Runs the route planning controller against a small product API kept in memory and reached over
 * real HTTP, then checks three things: which requests went out and in what rounds, what the
 * controller publishes, and what the backend holds afterwards. The server's handler reads the
 * backend at the moment a request comes in, so a test steers the next answers by changing the
 * backend's fields between two operations. A typical test fills in the routes, takes a controller
 * whose week is already loaded and whose request log is empty, sets the failures it wants, runs
 * one operation and compares. Failures have to be set after that first load, or they would hit the
 * load itself. Tests about overlap, refusal and destruction hold the replies back and release them
 * by hand.
 */
#include "deferred_http_server.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/status/connection_error.h"
#include "run_task.h"
#include "shared/utils/clock.h"
#include "shared/utils/task_scope.h"
#include "test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {

// A small stateful product API: the routes it holds change with the writes
// it receives, so a reload shows what the controller wrote.
struct FakeRoute {
    QString id;
    // Without a value, routeJson() leaves employee_id out altogether, so the controller meets a
    // route that belongs to no operator.
    std::optional<QString> employee;
    int year = 0;
    int week = 0;
    // Clients and machines are kept independently: taking a machine off a route leaves its client
    // there, which the expected end states of the save cases rely on.
    QStringList clients;
    QStringList machines;
    // The default lets fixtures stop after the machines; such a route has an empty van stock.
    QList<VanStockItem> vanStock = {};
};

// Builds the reply form of a route. The van stock is sent even when empty, as an empty array,
// while the operator is left out when there is none.
QJsonObject routeJson(const FakeRoute& route) {
    QJsonObject json{{"company_id", "co-1"},
                     {"route_id", route.id},
                     {"year", route.year},
                     {"week_number", route.week},
                     {"client_ids", QJsonArray::fromStringList(route.clients)},
                     {"machine_ids", QJsonArray::fromStringList(route.machines)}};
    QJsonArray stock;
    for (const VanStockItem& item : route.vanStock)
        stock.append(item.toJson());
    json["van_stock"] = stock;
    if (route.employee)
        json["employee_id"] = *route.employee;
    return json;
}

// Anything that is not an array is written as an object, so a plain number or text would come out
// as {}. The backend passes arrays and objects here.
QByteArray compact(const QJsonValue& value) {
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// "DELETE routes/r2/machines/C": the method and the path under /api/admin/.
QString describe(const RecordedRequest& request) {
    // Decoding comes first, then a fixed number of characters is cut off without checking them:
    // "/api/admin/routes/r2" loses its first 11 and leaves "routes/r2". This holds as long as the
    // client's base address ends in /api, as init() sets it up.
    QString path = QUrl::fromPercentEncoding(request.path);
    path.remove(0, QStringLiteral("/api/admin/").size());
    return QString::fromLatin1(request.method) + QLatin1Char(' ') + path;
}

// Answers requests from public fields that the tests fill and inspect directly. handle() runs
// within the test's event loop whenever a request arrives, so a field changed between two
// operations counts from the next request on.
class PlanningBackend {
public:
    QJsonArray operators{QJsonObject{{"employee_id", "op1"}, {"name", "Ana"}},
                         QJsonObject{{"employee_id", "op2"}, {"name", "Ben"}}};
    QJsonArray clients{QJsonObject{{"client_id", "c1"}, {"name", "One"}, {"address", "1 rue"}},
                       QJsonObject{{"client_id", "c2"}, {"name", "Two"}, {"address", "2 rue"}},
                       QJsonObject{{"client_id", "c3"}, {"name", "Three"}, {"address", "3 rue"}}};
    // Each machine stands at one client: A at c1, B at c2, C at c3. The client additions expected
    // after an assignment follow from this, for example A given to an operator makes c1 due on
    // that operator's route.
    QJsonArray machines{QJsonObject{{"serial_number", "A"}, {"client_id", "c1"}},
                        QJsonObject{{"serial_number", "B"}, {"client_id", "c2"}},
                        QJsonObject{{"serial_number", "C"}, {"client_id", "c3"}}};
    QList<FakeRoute> routes;
    // Requests (by describe()) answered 500 "boom" instead.
    QStringList failing;
    // Requests (by describe()) answered 409, as when another user changed the week.
    QStringList conflicting;
    // Created routes are named r1, r2 and so on in the order of their POST, which is how the tests
    // can spell out later paths in advance. A new backend per test starts the count at 1 again.
    int nextId = 1;

    // Returns a pointer into the list, good until the routes next change, or null when no route
    // has that id.
    const FakeRoute* route(const QString& id) const {
        for (const FakeRoute& r : routes)
            if (r.id == id)
                return &r;
        return nullptr;
    }

    // Goes from the general to the particular: forced failures, then the collections, then
    // creation, and last the requests that name an existing route. The order matters, because a
    // path such as routes/by-week/2026/11 would otherwise be taken for a route called "by-week"
    // and answered 404.
    FakeResponse handle(const RecordedRequest& request) {
        const QString what = describe(request);
        // Forced answers come before any change to the routes, so a write that is made to fail
        // leaves the backend as it was.
        if (failing.contains(what))
            return FakeResponse(500, "boom", "text/plain");
        if (conflicting.contains(what))
            return FakeResponse(409, R"({"error":"changed elsewhere"})");
        // Everything after the first space is the path, so "DELETE routes/r2/machines/C" gives the
        // parts routes, r2, machines, C. The size checks below guard the access to each part.
        const QStringList parts = what.section(QLatin1Char(' '), 1).split(QLatin1Char('/'));
        const QByteArray method = request.method;
        if (method == "GET" && parts == QStringList{"operators"})
            return FakeResponse(200, compact(operators));
        if (method == "GET" && parts == QStringList{"clients"})
            return FakeResponse(200, compact(clients));
        if (method == "GET" && parts == QStringList{"machines"})
            return FakeResponse(200, compact(machines));
        // This answers with the routes of every week, in list order; the controller's copy
        // operations pick the previous week out of it themselves.
        if (method == "GET" && parts == QStringList{"routes"})
            return FakeResponse(200, compact(routesJson([](const FakeRoute&) { return true; })));
        // Year and week are matched together, so week 11 of another year stays out.
        if (method == "GET" && parts.size() == 4 && parts[1] == "by-week") {
            const int year = parts[2].toInt();
            const int week = parts[3].toInt();
            return FakeResponse(200, compact(routesJson([&](const FakeRoute& r) {
                                    return r.year == year && r.week == week;
                                })));
        }
        if (method == "POST" && parts == QStringList{"routes"}) {
            // A second route for the same operator and week is accepted here: the copy across the
            // new year creates two for op1. A refusal has to be asked for through the conflicting
            // list.
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            FakeRoute created{QStringLiteral("r%1").arg(nextId++),
                              body["employee_id"].toString(),
                              body["year"].toInt(),
                              body["week_number"].toInt(),
                              {},
                              {}};
            // The new route goes to the end, so a reload lists created routes after the existing
            // ones and in the order they were created.
            routes.append(created);
            return FakeResponse(201, compact(routeJson(created)));
        }
        // Points into the list itself so that the branches below can change the route in place. It
        // must not be used once routes are added or removed.
        FakeRoute* target = nullptr;
        for (FakeRoute& r : routes)
            if (parts.size() >= 2 && r.id == parts[1])
                target = &r;
        if (!target)
            return FakeResponse(404, R"({"error":"no such route"})");
        if (method == "DELETE" && parts.size() == 2) {
            // Removing the entry leaves the target pointer dangling, hence the immediate return
            // and the search by id rather than through the pointer.
            routes.removeIf([&](const FakeRoute& r) { return r.id == parts[1]; });
            return FakeResponse(200, "{}");
        }
        if (method == "POST" && parts.size() == 4 && parts[2] == "clients") {
            // Adding a client or a machine twice changes nothing. A machine given back to the
            // operator who already holds it is posted again, and the route still lists it once.
            if (!target->clients.contains(parts[3]))
                target->clients.append(parts[3]);
            return FakeResponse(200, "{}");
        }
        if (method == "POST" && parts.size() == 4 && parts[2] == "machines") {
            if (!target->machines.contains(parts[3]))
                target->machines.append(parts[3]);
            return FakeResponse(200, "{}");
        }
        if (method == "DELETE" && parts.size() == 4 && parts[2] == "machines") {
            target->machines.removeAll(parts[3]);
            return FakeResponse(200, "{}");
        }
        if (method == "PUT" && parts.size() == 3 && parts[2] == "van-stock") {
            // A PUT replaces the whole stock; items missing from the body are gone afterwards.
            target->vanStock.clear();
            for (const QJsonValue& item : QJsonDocument::fromJson(request.body).array())
                target->vanStock.append(VanStockItem::fromJson(item.toObject()));
            return FakeResponse(200, "{}");
        }
        return FakeResponse(404, R"({"error":"unexpected request"})");
    }

private:
    // Keeps the order of the list, which the copy test depends on when it expects the routes to be
    // recreated in source order.
    template <typename Pred> QJsonArray routesJson(Pred keep) const {
        QJsonArray out;
        for (const FakeRoute& r : routes)
            if (keep(r))
                out.append(routeJson(r));
        return out;
    }
};

// Rounds of requests: each inner list was issued together; sorted, because
// requests of one round travel on separate connections.
using Rounds = QList<QStringList>;

// Turns the server's log into comparable text. Names are sorted inside a round, where arrival
// order means nothing, while the rounds keep their sequence, since that is what shows which
// request waited for which.
Rounds roundsOf(const DeferredHttpServer& server) {
    Rounds out;
    for (const QList<RecordedRequest>& round : server.rounds()) {
        QStringList names;
        for (const RecordedRequest& request : round)
            names.append(describe(request));
        names.sort();
        out.append(names);
    }
    return out;
}

// The round that loads one week. The four names must stay in alphabetical order, because
// roundsOf() sorts each round before it is compared with this list.
QStringList reload(int year, int week) {
    return {"GET clients", "GET machines", "GET operators",
            QStringLiteral("GET routes/by-week/%1/%2").arg(year).arg(week)};
}

// How the controller words the backend's forced 500 answer; the body "boom" is part of the
// message.
const QString boom = QStringLiteral("ApiException: 500 - boom");

// Sets the entries one by one in the order given, because that order decides which operator is
// handled first. An empty operator means that the machine goes to nobody.
PendingChanges pendingOf(const QList<QPair<QString, QString>>& entries) {
    PendingChanges pending;
    for (const auto& [machine, op] : entries)
        pending.set(machine, op);
    return pending;
}

// One row of the save test: the routes at the start, the changes to save, the requests they must
// cause and what the server must hold in the end.
struct SaveCase {
    const char* name;
    // These must all lie in 2026-W11, the week loadedController() shows, as the test compares
    // their number with the routes of that week after the reload.
    QList<FakeRoute> routes;
    QList<QPair<QString, QString>> pending;
    // Complete from the first write to the closing reload, one inner list per round, names sorted.
    Rounds expected;
    // Afterwards, in the server: route id -> machines, clients (sorted).
    QList<std::tuple<QString, QStringList, QStringList>> after;
    // The operator a route is created for, if any.
    QString createdFor = {};
};

// The first case shows the full sequence. C goes to nobody, so it leaves r-op2 first. op1 has no
// route, so one is created (r1). A is then removed from r-op2, A and B are added to r1 together,
// and their clients c1 and c2 follow as one round. The reload closes the save. In the second case
// op1's route exists and already holds B's client c2, so the creation falls away and only c1 is
// added.
const QList<SaveCase>& saveCases() {
    // Built once and kept for the whole run, so an index stored in the data table still means the
    // same case when the test itself runs. In the case about operator order, op2 is named first
    // (B), so its creation, removal, machines and clients are finished before op1 gets A.
    static const QList<SaveCase> cases{
        {"A and B to op1 (no route yet), C to nobody",
         {{"r-op2", "op2", 2026, 11, {"c1", "c3"}, {"A", "C"}}},
         {{"A", "op1"}, {"B", "op1"}, {"C", ""}},
         {{"DELETE routes/r-op2/machines/C"},
          {"POST routes"},
          {"DELETE routes/r-op2/machines/A"},
          {"POST routes/r1/machines/A", "POST routes/r1/machines/B"},
          {"POST routes/r1/clients/c1", "POST routes/r1/clients/c2"},
          reload(2026, 11)},
         {{"r-op2", {}, {"c1", "c3"}}, {"r1", {"A", "B"}, {"c1", "c2"}}},
         "op1"},
        {"A and B to op1 (route holding B's client), C to nobody",
         {{"r-op2", "op2", 2026, 11, {"c1", "c3"}, {"A", "C"}}, {"r-op1", "op1", 2026, 11, {"c2"}, {}}},
         {{"A", "op1"}, {"B", "op1"}, {"C", ""}},
         {{"DELETE routes/r-op2/machines/C"},
          {"DELETE routes/r-op2/machines/A"},
          {"POST routes/r-op1/machines/A", "POST routes/r-op1/machines/B"},
          {"POST routes/r-op1/clients/c1"},
          reload(2026, 11)},
         {{"r-op2", {}, {"c1", "c3"}}, {"r-op1", {"A", "B"}, {"c1", "c2"}}}},
        {"A back to its holder",
         {{"r-op2", "op2", 2026, 11, {"c1"}, {"A"}}},
         {{"A", "op2"}},
         {{"POST routes/r-op2/machines/A"}, reload(2026, 11)},
         {{"r-op2", {"A"}, {"c1"}}}},
        {"A unassigned from both routes holding it",
         {{"r-op1", "op1", 2026, 11, {"c1"}, {"A"}}, {"r-op2", "op2", 2026, 11, {"c1"}, {"A"}}},
         {{"A", ""}},
         {{"DELETE routes/r-op1/machines/A", "DELETE routes/r-op2/machines/A"}, reload(2026, 11)},
         {{"r-op1", {}, {"c1"}}, {"r-op2", {}, {"c1"}}}},
        {"operators in order of their first entry",
         {{"r-op1", "op1", 2026, 11, {}, {"C"}}},
         {{"B", "op2"}, {"C", "op2"}, {"A", "op1"}},
         {{"POST routes"},
          {"DELETE routes/r-op1/machines/C"},
          {"POST routes/r1/machines/B", "POST routes/r1/machines/C"},
          {"POST routes/r1/clients/c2", "POST routes/r1/clients/c3"},
          {"POST routes/r-op1/machines/A"},
          {"POST routes/r-op1/clients/c1"},
          reload(2026, 11)},
         {{"r-op1", {"A"}, {"c1"}}, {"r1", {"B", "C"}, {"c2", "c3"}}},
         "op2"},
    };
    return cases;
}

} // namespace

// Each test gets a fresh backend, client and clock from init(); the HTTP server is shared and
// reset between tests.
class TestRoutePlanningController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadIssuesFourRequestsTogether();
    void failedLoadKeepsEarlierWeek();
    void overlappingLoadsShowSelectedWeek_data();
    void overlappingLoadsShowSelectedWeek();
    void weekStepping();

    void saveAttributions_data();
    void saveAttributions();
    void saveWithNothingToDo();
    void failedWritesAreRecordedAndPassedOn_data();
    void failedWritesAreRecordedAndPassedOn();
    void failedReloadDoesNotFailWrite_data();
    void failedReloadDoesNotFailWrite();
    void routeCreatedBeforeAFailureIsNotCreatedTwice();

    void resetWeek_data();
    void resetWeek();
    void copyFromPreviousWeekAcrossNewYear();
    void copyWithoutPreviousRoutes();
    void copyStopsAtFailure();

    void copyVanStock_data();
    void copyVanStock();
    void previousWeekVanStock();

    void writesRefusedWhereTheyCouldLandElsewhere_data();
    void writesRefusedWhereTheyCouldLandElsewhere();
    void conflictReloadsTheWeek();
    void destroyWhileAwaiting_data();
    void destroyWhileAwaiting();

private:
    std::unique_ptr<RoutePlanningController> loadedController();

    // Declared before the client, so it is destroyed after it. It also keeps its port over the
    // whole run, while its mode, handler and log are set anew for each test.
    DeferredHttpServer m_server;
    PlanningBackend m_backend;
    // Controllers hold this as a plain pointer. They are locals of the tests and therefore gone
    // before cleanup() drops the client.
    std::unique_ptr<ApiService> m_api;
};

// The refusals are compared word for word with their English texts, so the language must not
// depend on the machine that runs the tests.
void TestRoutePlanningController::initTestCase() {
    isolateTestEnvironment("test_route_planning_controller");
    installTranslations(QLocale(QLocale::English));
}

void TestRoutePlanningController::init() {
    // Wednesday of 2026-W11.
    Clock::fix(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    // Assigned in place rather than created anew: the handler captures the test object and reads
    // this member on each request.
    m_backend = PlanningBackend();
    // Some tests switch to holding replies back and do not all switch again at their end. Without
    // this the first load of the next test would wait for an answer that never comes.
    m_server.setAutomatic(true);
    m_server.setHandler([this](const RecordedRequest& request) { return m_backend.handle(request); });
    m_server.clear();
    m_api = std::make_unique<ApiService>();
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl("/api")}})));
}

// Also runs after a test that stopped half-way, so neither the fixed clock nor a switch to French
// carries over into the next one.
void TestRoutePlanningController::cleanup() {
    m_api.reset();
    Clock::reset();
    installTranslations(QLocale(QLocale::English));
}

// A controller on 2026-W11 with that week loaded and the request log emptied.
std::unique_ptr<RoutePlanningController> TestRoutePlanningController::loadedController() {
    auto controller = std::make_unique<RoutePlanningController>(m_api.get());
    // The load runs to its end before the log is emptied, so the four GETs of this first load
    // never show up in the rounds a test compares. Routes must be in the backend before this call
    // to be part of the state.
    runTask(controller->loadWeekData());
    m_server.clear();
    return controller;
}

void TestRoutePlanningController::loadIssuesFourRequestsTogether() {
    // The route of week 10 is there to be left out: the state must end up with one route although
    // the backend holds two.
    m_backend.routes = {{"r-op1", "op1", 2026, 11, {"c1"}, {"A"}}, {"r-old", "op1", 2026, 10, {"c2"}, {"B"}}};
    RoutePlanningController controller(m_api.get());
    QCOMPARE(controller.selectedWeek(), (PlanningWeek{2026, 11}));
    QCOMPARE(controller.viewMode(), ViewMode::split);
    // There is no state until a first load has succeeded, which is different from a loaded week
    // without routes.
    QVERIFY(!controller.state());
    QVERIFY(!controller.isLoading());

    QSignalSpy loading(&controller, &RoutePlanningController::isLoadingChanged);
    controller.onInit();
    QVERIFY(controller.isLoading());
    QTRY_VERIFY(!controller.isLoading());
    // One change to true and one to false: the four requests count as a single load and do not
    // each report their own end.
    QCOMPARE(loading.count(), 2);

    // A single round proves that no request waited for the reply to another.
    QCOMPARE(roundsOf(m_server), Rounds{reload(2026, 11)});
    QVERIFY(controller.state());
    const PlanningState& state = *controller.state();
    QCOMPARE(state.year(), 2026);
    QCOMPARE(state.weekNumber(), 11);
    QCOMPARE(state.operators().size(), 2);
    QCOMPARE(state.clients().size(), 3);
    QCOMPARE(state.machines().size(), 3);
    QCOMPARE(state.routes().size(), 1);
    QCOMPARE(state.routes().first().routeId, QStringLiteral("r-op1"));
    QCOMPARE(controller.errorMessage(), QString());
    QVERIFY(!controller.lastError());
}

// The selected week and the loaded week are two separate things: a failed load moves the first to
// week 12 while the state stays on week 11. Later tests build on this gap, as writes are refused
// while it lasts.
void TestRoutePlanningController::failedLoadKeepsEarlierWeek() {
    m_backend.routes = {{"r-op1", "op1", 2026, 11, {"c1"}, {"A"}}};
    auto controller = loadedController();
    m_backend.failing = {"GET routes/by-week/2026/12"};

    controller->nextWeek();
    QTRY_VERIFY(!controller->isLoading());
    QCOMPARE(controller->selectedWeek(), (PlanningWeek{2026, 12}));
    QCOMPARE(controller->state()->weekNumber(), 11);
    QCOMPARE(controller->state()->routes().size(), 1);
    QCOMPARE(controller->errorMessage(), boom);
    QVERIFY(controller->lastError());
    // A 500 is an answer, so the server was reached; the failure is kept, but not as a connection
    // error.
    QVERIFY(!isConnectionError(controller->lastError()));

    // Retrying clears the failure.
    m_backend.failing.clear();
    runTask(controller->loadWeekData());
    QCOMPARE(controller->state()->weekNumber(), 12);
    QCOMPARE(controller->errorMessage(), QString());
    QVERIFY(!controller->lastError());

    // A server that cannot be reached is told apart from a refusal.
    ApiService unreachable;
    {
        // Port 0 lets the system pick a free port. Closing the socket again leaves an address on
        // which nobody listens, so the connection is refused at once and the test need not wait
        // for a time-out.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        runTask(unreachable.init(Environment(
            {{QStringLiteral("TAVO_PLIN_API_URL"), QStringLiteral("http://127.0.0.1:%1/api").arg(port)}})));
    }
    RoutePlanningController cut(&unreachable);
    runTask(cut.loadWeekData());
    // This controller never loaded anything, so there is no earlier week to fall back on.
    QVERIFY(!cut.state());
    QVERIFY(isConnectionError(cut.lastError()));
    QVERIFY(!cut.errorMessage().isEmpty());
}

// In the third row the load for week 11 fails after week 12 has been shown. A load that has been
// overtaken must publish neither its routes nor its error.
void TestRoutePlanningController::overlappingLoadsShowSelectedWeek_data() {
    QTest::addColumn<bool>("newerAnswersFirst");
    QTest::addColumn<bool>("olderFails");
    QTest::newRow("newer answers first") << true << false;
    QTest::newRow("older answers first") << false << false;
    QTest::newRow("older fails after newer") << true << true;
}

void TestRoutePlanningController::overlappingLoadsShowSelectedWeek() {
    QFETCH(bool, newerAnswersFirst);
    QFETCH(bool, olderFails);
    m_backend.routes = {{"r-11", "op1", 2026, 11, {}, {}}, {"r-12", "op2", 2026, 12, {}, {}}};
    if (olderFails)
        m_backend.failing = {"GET routes/by-week/2026/11"};
    // Replies are held back so that both loads are under way at the same time and the test alone
    // decides which one is answered first.
    m_server.setAutomatic(false);
    RoutePlanningController controller(m_api.get());
    QSignalSpy published(&controller, &RoutePlanningController::stateChanged);
    QStringList weeksPublished;
    connect(&controller, &RoutePlanningController::stateChanged, this,
            [&] { weeksPublished.append(QString::number(controller.state()->weekNumber())); });

    controller.onInit();
    QTRY_COMPARE(m_server.held().size(), 4);
    // Week 11 has four requests open at this point. The second load adds four more, of which two
    // find a free connection, giving six held and two waiting in the client.
    controller.selectWeek({2026, 12});
    // One network manager opens at most six connections to a host: the
    // newer load's last two requests wait for one of them to be free.
    QTRY_COMPARE(m_server.held().size(), 6);

    // The first four held are the older load's, as long as it is unanswered.
    auto newer = [i = 0](const RecordedRequest&) mutable {
        return i++ >= 4;
    };
    // Positions 4 and 5 are the newer load's first two requests. Answering them frees two
    // connections, its last two requests move up to the same positions, and a second release with
    // a counter starting at 0 again completes the load. Week 12 must be published at that moment,
    // while all four older requests are still open.
    if (newerAnswersFirst) {
        m_server.release(newer);
        QTRY_COMPARE(m_server.held().size(), 6);
        m_server.release([i = 0](const RecordedRequest&) mutable { return i++ >= 4; });
        QTRY_VERIFY(published.count() == 1);
        m_server.release();
    } else {
        // The older load is answered in full first. Its four connections become free, the newer
        // load's remaining two requests go out, and four are held again.
        m_server.release([i = 0](const RecordedRequest&) mutable { return i++ < 4; });
        QTRY_COMPARE(m_server.held().size(), 4);
        m_server.release();
    }
    QTRY_VERIFY(!controller.isLoading());
    // Published exactly once and for week 12, whichever load was answered first; a "11" in front
    // would mean the overtaken load had been shown for a moment.
    QCOMPARE(weeksPublished, QStringList{"12"});
    QCOMPARE(controller.state()->routes().first().routeId, QStringLiteral("r-12"));
    QCOMPARE(controller.errorMessage(), QString());
    QVERIFY(!controller.lastError());
}

void TestRoutePlanningController::weekStepping() {
    RoutePlanningController controller(m_api.get());
    // Collects each announced week, so the list shows both the order and any week announced twice.
    QList<PlanningWeek> told;
    connect(&controller, &RoutePlanningController::selectedWeekChanged, this,
            [&](IsoWeek week) { told.append(week); });

    // Each call starts a load without waiting for the previous one. The selection goes from
    // 2026/52 to 2027/1, back to 2026/52 and on to 2026/51, so four changes are announced.
    // Selecting 2026/51 again starts a fifth load and announces nothing.
    controller.selectWeek({2026, 52});
    controller.nextWeek();
    QCOMPARE(controller.selectedWeek(), (PlanningWeek{2027, 1}));
    controller.previousWeek();
    controller.previousWeek();
    QCOMPARE(controller.selectedWeek(), (PlanningWeek{2026, 51}));
    // Refresh: the same week loads again and is not told as another.
    controller.selectWeek({2026, 51});
    // Once per week, year and number together (52 -> 1 crosses both).
    QCOMPARE(told, (QList<PlanningWeek>{{2026, 52}, {2027, 1}, {2026, 52}, {2026, 51}}));
    QTRY_VERIFY(!controller.isLoading());
    // Only the last load published; every load asked for its own week.
    QCOMPARE(controller.state()->weekNumber(), 51);
    // Five loads give five week requests: 51 twice, 52 twice and week 1 of 2027 once. They are
    // sorted because the loads overlap on several connections and may arrive in any order.
    QStringList byWeek;
    for (const RecordedRequest& request : m_server.requests())
        if (describe(request).startsWith("GET routes/by-week"))
            byWeek.append(describe(request));
    byWeek.sort();
    QCOMPARE(byWeek, (QStringList{"GET routes/by-week/2026/51", "GET routes/by-week/2026/51",
                                  "GET routes/by-week/2026/52", "GET routes/by-week/2026/52",
                                  "GET routes/by-week/2027/1"}));

    controller.selectOperator(QStringLiteral("op1"));
    controller.selectOperator(std::nullopt);
    QCOMPARE(controller.selectedOperatorId(), QString());
}

// The table carries the index alone; the test looks the case up again in saveCases().
void TestRoutePlanningController::saveAttributions_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < saveCases().size(); ++i)
        QTest::newRow(saveCases()[i].name) << i;
}

void TestRoutePlanningController::saveAttributions() {
    QFETCH(int, row);
    const SaveCase& c = saveCases()[row];
    // The routes go in before the load, because the controller works out its requests from the
    // state it has loaded.
    m_backend.routes = c.routes;
    auto controller = loadedController();
    QSignalSpy loading(controller.get(), &RoutePlanningController::isLoadingChanged);

    runTask(controller->saveAttributions(pendingOf(c.pending)));

    QCOMPARE(roundsOf(m_server), c.expected);
    // Rounds compare method and path only, so the body of a creation is checked here: the right
    // operator, and the week on screen. Cases that create no route never reach this comparison.
    for (const RecordedRequest& request : m_server.requests())
        if (describe(request) == "POST routes")
            QCOMPARE(QJsonDocument::fromJson(request.body).object(),
                     (QJsonObject{{"employee_id", c.createdFor}, {"year", 2026}, {"week_number", 11}}));
    for (const auto& [id, machines, clients] : c.after) {
        QVERIFY2(m_backend.route(id), qPrintable(id));
        // Requests of one round may land in any order.
        QStringList machinesHeld = m_backend.route(id)->machines;
        QStringList clientsHeld = m_backend.route(id)->clients;
        machinesHeld.sort();
        clientsHeld.sort();
        QCOMPARE(machinesHeld, machines);
        QCOMPARE(clientsHeld, clients);
    }
    // Every route of these cases lies in the loaded week, so equal numbers show that the state was
    // read again after the writes.
    QCOMPARE(controller->state()->routes().size(), m_backend.routes.size());
    QCOMPARE(controller->errorMessage(), QString());
    QVERIFY(!controller->isLoading());
    // The signal carries the new value. Only its first and last values are checked, so the closing
    // reload may report in between.
    QCOMPARE(loading.first().first().toBool(), true);
    QCOMPARE(loading.last().first().toBool(), false);
}

void TestRoutePlanningController::saveWithNothingToDo() {
    // No state yet: nothing to save against.
    RoutePlanningController unloaded(m_api.get());
    runTask(unloaded.saveAttributions(pendingOf({{"A", "op1"}})));
    QVERIFY(m_server.requests().isEmpty());

    auto controller = loadedController();
    QSignalSpy loading(controller.get(), &RoutePlanningController::isLoadingChanged);
    // Empty changes cause no request at all, not even a reload, and the loading flag does not
    // flicker.
    runTask(controller->saveAttributions(PendingChanges()));
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(loading.count(), 0);
}

void TestRoutePlanningController::failedWritesAreRecordedAndPassedOn_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<Rounds>("expected");
    QTest::addColumn<QStringList>("stockAfter"); // route ids whose van stock was written

    // The changes are C to nobody, then A and B to op1. With B's addition failing, the
    // unassignment, the removal of A and the round of additions have gone out, but the client c2
    // is never posted. With C's removal failing, nothing after it is sent. In the batch the second
    // entry fails: r-op1 keeps its new stock and r-op3 is never asked for.
    QTest::newRow("attribution addition")
        << "attributions" << QStringList{"POST routes/r-op1/machines/B"}
        << Rounds{{"DELETE routes/r-op2/machines/C"},
                  {"DELETE routes/r-op2/machines/A"},
                  {"POST routes/r-op1/machines/A", "POST routes/r-op1/machines/B"}}
        << QStringList{};
    QTest::newRow("attribution unassignment")
        << "attributions" << QStringList{"DELETE routes/r-op2/machines/C"}
        << Rounds{{"DELETE routes/r-op2/machines/C"}} << QStringList{};
    QTest::newRow("van stock") << "vanStock" << QStringList{"PUT routes/r-op1/van-stock"}
                               << Rounds{{"PUT routes/r-op1/van-stock"}} << QStringList{};
    QTest::newRow("van stock batch, second entry")
        << "batch" << QStringList{"PUT routes/r-op2/van-stock"}
        << Rounds{{"PUT routes/r-op1/van-stock"}, {"PUT routes/r-op2/van-stock"}} << QStringList{"r-op1"};
}

void TestRoutePlanningController::failedWritesAreRecordedAndPassedOn() {
    QFETCH(QString, operation);
    QFETCH(QStringList, failing);
    QFETCH(Rounds, expected);
    QFETCH(QStringList, stockAfter);
    m_backend.routes = {{"r-op1", "op1", 2026, 11, {"c1"}, {}},
                        {"r-op2", "op2", 2026, 11, {"c1", "c3"}, {"A", "C"}},
                        {"r-op3", "op2", 2026, 11, {}, {}}};
    auto controller = loadedController();
    m_backend.failing = failing;
    const QList<VanStockItem> stock{{"item-water", 3.0}};

    // A QCoro task starts running when it is created, so the requests may already be on their way
    // here; runTask() waits for the end and passes the exception on.
    QCoro::Task<> task =
        operation == "attributions"
            ? controller->saveAttributions(pendingOf({{"C", ""}, {"A", "op1"}, {"B", "op1"}}))
        : operation == "vanStock"
            ? controller->saveVanStock("r-op1", stock)
            : controller->saveVanStockBatch({{"r-op1", stock}, {"r-op2", stock}, {"r-op3", stock}});
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(std::move(task)));

    // Stopped at the failure: no later step, no reload.
    QCOMPARE(roundsOf(m_server), expected);
    QCOMPARE(controller->errorMessage(), boom);
    // A failed write is reported by its exception and by errorMessage. lastError stays empty,
    // unlike after a failed load, where the other tests find it set.
    QVERIFY(!controller->lastError());
    QVERIFY(!controller->isLoading());
    for (const FakeRoute& route : m_backend.routes)
        QCOMPARE(route.vanStock.isEmpty(), !stockAfter.contains(route.id));
}

// One row for each operation that writes and then reloads. The write has been accepted by then, so
// reporting it as failed would invite the user to repeat it.
void TestRoutePlanningController::failedReloadDoesNotFailWrite_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("attributions") << "attributions";
    QTest::newRow("van stock") << "vanStock";
    QTest::newRow("van stock batch") << "batch";
    QTest::newRow("van stock copy") << "copyVanStock";
}

void TestRoutePlanningController::failedReloadDoesNotFailWrite() {
    QFETCH(QString, operation);
    // The route of week 10 carries the stock that the copy row needs; the other rows do not use
    // it.
    m_backend.routes = {{"r-op1", "op1", 2026, 11, {"c1"}, {"A"}},
                        {"r-prev", "op1", 2026, 10, {}, {}, {{"item-water", 2.0}}}};
    auto controller = loadedController();
    // None of the four writes asks for the machines, but the reload does, so this makes the reload
    // fail and leaves the writes alone.
    m_backend.failing = {"GET machines"};
    const QList<VanStockItem> stock{{"item-water", 3.0}};

    QCoro::Task<> task = operation == "attributions" ? controller->saveAttributions(pendingOf({{"B", "op1"}}))
                         : operation == "vanStock"   ? controller->saveVanStock("r-op1", stock)
                         : operation == "batch"      ? controller->saveVanStockBatch({{"r-op1", stock}})
                                                     : controller->copyVanStockFromPreviousWeek("op1");
    runTask(std::move(task)); // does not throw

    // The round is complete although one of its requests fails, since the four go out together.
    QCOMPARE(roundsOf(m_server).last(), reload(2026, 11));
    QCOMPARE(controller->errorMessage(), QStringLiteral("ApiException: 500 - boom"));
    // Here it is a load that failed, so lastError is set as well, in contrast to a failed write.
    QVERIFY(controller->lastError());
    QVERIFY(!controller->isLoading());
    // The earlier state is still shown behind the error.
    QCOMPARE(controller->state()->routes().size(), 1);
}

// Saving A to op1 takes two steps here: create r1, then add A to it. The second step fails after
// the first has taken effect. The controller has to add r1 to its own state, because no reload
// follows, and a retry working from the old state would create a second route for op1.
void TestRoutePlanningController::routeCreatedBeforeAFailureIsNotCreatedTwice() {
    m_backend.routes = {};
    auto controller = loadedController();
    m_backend.failing = {"POST routes/r1/machines/A"};
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(controller->saveAttributions(pendingOf({{"A", "op1"}}))));
    // No reload came after the failure, yet the week shown holds the new route.
    QCOMPARE(controller->state()->routes().size(), 1);
    QCOMPARE(controller->state()->routes().first().routeId, QStringLiteral("r1"));

    m_backend.failing = {};
    m_server.clear();
    runTask(controller->saveAttributions(pendingOf({{"A", "op1"}})));
    const Rounds rounds = roundsOf(m_server);
    // The retry finds r1 in the state and goes straight to the additions.
    for (const QStringList& round : rounds)
        QVERIFY2(!round.contains(QStringLiteral("POST routes")), qPrintable(round.join(u',')));
    QCOMPARE(m_backend.routes.size(), 1);
}

void TestRoutePlanningController::resetWeek_data() {
    QTest::addColumn<QList<FakeRoute>>("routes");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<Rounds>("expected");
    QTest::addColumn<QString>("error");

    // The route of week 12 is there in every row and must survive each of them: a reset may only
    // touch the week that is loaded.
    const QList<FakeRoute> two{{"r-a", "op1", 2026, 11, {"c1"}, {"A"}},
                               {"r-b", "op2", 2026, 11, {}, {}},
                               {"r-other", "op1", 2026, 12, {}, {}}};
    QTest::newRow("deletes each route, then reloads")
        << two << QStringList{} << Rounds{{"DELETE routes/r-a"}, {"DELETE routes/r-b"}, reload(2026, 11)}
        << QString();
    QTest::newRow("week without routes only reloads")
        << QList<FakeRoute>{{"r-other", "op1", 2026, 12, {}, {}}} << QStringList{} << Rounds{reload(2026, 11)}
        << QString();
    // The first deletion fails, so r-b is not attempted and stays, and the shown week is not read
    // again.
    QTest::newRow("failure stops, no reload")
        << two << QStringList{"DELETE routes/r-a"} << Rounds{{"DELETE routes/r-a"}} << boom;
}

void TestRoutePlanningController::resetWeek() {
    QFETCH(QList<FakeRoute>, routes);
    QFETCH(QStringList, failing);
    QFETCH(Rounds, expected);
    QFETCH(QString, error);
    m_backend.routes = routes;
    auto controller = loadedController();
    m_backend.failing = failing;

    // A reset does not throw: a failure ends up in errorMessage, which is why the failing row runs
    // through the same plain call as the others.
    runTask(controller->resetWeek());
    QCOMPARE(roundsOf(m_server), expected);
    QCOMPARE(controller->errorMessage(), error);
    QVERIFY(!controller->isLoading());
    if (error.isEmpty())
        QVERIFY(controller->state()->routes().isEmpty());
    QVERIFY(m_backend.route("r-other"));

    // Without a loaded week there is nothing to reset.
    m_server.clear();
    RoutePlanningController unloaded(m_api.get());
    runTask(unloaded.resetWeek());
    QVERIFY(m_server.requests().isEmpty());
}

void TestRoutePlanningController::copyFromPreviousWeekAcrossNewYear() {
    // Only p1 and p2 may be copied. x1 is the target week's own route and has to go first, p-none
    // has no operator, and the routes of weeks 51 and 53 lie on either side of week 52, which
    // counts as the one before 2027/1. p1 and p2 belong to the same operator and stay two separate
    // routes.
    m_backend.routes = {
        {"x1", "op2", 2027, 1, {"c3"}, {"C"}},
        {"p1", "op1", 2026, 52, {"c1", "c2"}, {"A", "B"}, {{"item-water", 4.0}}},
        {"p-none", std::nullopt, 2026, 52, {"c3"}, {"C"}},
        {"p2", "op1", 2026, 52, {"c3"}, {"C"}},
        {"p-w51", "op2", 2026, 51, {"c2"}, {"B"}},
        {"p-w53", "op2", 2026, 53, {"c2"}, {"B"}},
    };
    // Built by hand rather than through loadedController(), which would load week 11 first. The
    // log is emptied once the chosen week is in.
    RoutePlanningController controller(m_api.get());
    controller.selectWeek({2027, 1});
    QTRY_VERIFY(!controller.isLoading());
    m_server.clear();

    runTask(controller.copyFromPreviousWeek());

    // Everything one request after the other, in source order.
    const Rounds expected{{"GET routes"},
                          {"DELETE routes/x1"},
                          {"POST routes"},
                          {"POST routes/r1/clients/c1"},
                          {"POST routes/r1/clients/c2"},
                          {"POST routes/r1/machines/A"},
                          {"POST routes/r1/machines/B"},
                          {"POST routes"},
                          {"POST routes/r2/clients/c3"},
                          {"POST routes/r2/machines/C"},
                          reload(2027, 1)};
    QCOMPARE(roundsOf(m_server), expected);
    // Both creations carry op1 and the target year and week; the source's 2026/52 must not slip
    // through.
    for (const RecordedRequest& request : m_server.requests())
        if (describe(request) == "POST routes")
            QCOMPARE(QJsonDocument::fromJson(request.body).object(),
                     (QJsonObject{{"employee_id", "op1"}, {"year", 2027}, {"week_number", 1}}));
    const QList<RouteModel> routes = controller.state()->routes();
    QCOMPARE(routes.size(), 2);
    QCOMPARE(routes[0].machineIds, (QStringList{"A", "B"}));
    QCOMPARE(routes[1].clientIds, QStringList{"c3"});
    // p1 had a van stock, yet the copied route has none: stock is copied by an operation of its
    // own.
    QVERIFY(routes[0].vanStock.isEmpty());
    QCOMPARE(controller.errorMessage(), QString());
    QVERIFY(!controller.isLoading());
}

// The only older route lies in week 9, two weeks back, and must not stand in for week 10. The same
// message is expected under both languages.
void TestRoutePlanningController::copyWithoutPreviousRoutes() {
    m_backend.routes = {{"r-now", "op1", 2026, 11, {"c1"}, {"A"}}, {"r-old", "op1", 2026, 9, {"c1"}, {"A"}}};
    for (const QLocale::Language language : {QLocale::English, QLocale::French}) {
        installTranslations(QLocale(language));
        auto controller = loadedController();
        QSignalSpy published(controller.get(), &RoutePlanningController::stateChanged);

        runTask(controller->copyFromPreviousWeek());
        QCOMPARE(roundsOf(m_server), Rounds{{"GET routes"}});
        QCOMPARE(controller->errorMessage(),
                 QStringLiteral("Aucune route trouvée pour la semaine précédente"));
        // The previous week is looked up before anything is deleted. With nothing to copy, the
        // operation ends after that one request: no reload, no new state, and the current route is
        // still there.
        QCOMPARE(published.count(), 0);
        QCOMPARE(controller->state()->routes().size(), 1);
        QVERIFY(!controller->isLoading());
        QVERIFY(m_backend.route("r-now"));
    }
}

// The copy deletes the current routes before it creates the new ones, so a failure half-way leaves
// the server with a partial week. Here r1 exists with c1, the addition of c2 fails, and machine A
// is never sent.
void TestRoutePlanningController::copyStopsAtFailure() {
    m_backend.routes = {{"r-now", "op2", 2026, 11, {}, {}}, {"p1", "op1", 2026, 10, {"c1", "c2"}, {"A"}}};
    auto controller = loadedController();
    m_backend.failing = {"POST routes/r1/clients/c2"};

    runTask(controller->copyFromPreviousWeek());
    QCOMPARE(roundsOf(m_server), (Rounds{{"GET routes"},
                                         {"DELETE routes/r-now"},
                                         {"POST routes"},
                                         {"POST routes/r1/clients/c1"},
                                         {"POST routes/r1/clients/c2"}}));
    QCOMPARE(controller->errorMessage(), boom);
    QVERIFY(!controller->isLoading());
    // What was written stays; the shown week was not reloaded.
    QVERIFY(!m_backend.route("r-now"));
    QCOMPARE(m_backend.route("r1")->clients, QStringList{"c1"});
    QCOMPARE(controller->state()->routes().first().routeId, QStringLiteral("r-now"));
}

void TestRoutePlanningController::copyVanStock_data() {
    QTest::addColumn<QList<FakeRoute>>("routes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("french");

    const QList<VanStockItem> stock{{"item-water", 3.0}, {"item-cups", 1.5}};
    const FakeRoute current{"r-now", "op1", 2026, 11, {}, {}};
    const QString noStock = QStringLiteral("Aucun stock van trouvé pour la semaine précédente");
    const QString noRoute = QStringLiteral("Aucune route trouvée pour cet opérateur");
    // Every message is checked under both languages, with the same expected text.
    for (const bool french : {false, true}) {
        const char* lang = french ? "fr" : "en";
        QTest::addRow("%s: previous route with empty stock", lang)
            << QList<FakeRoute>{current, {"p", "op1", 2026, 10, {}, {}}} << noStock << french;
        QTest::addRow("%s: only another operator's previous stock", lang)
            << QList<FakeRoute>{current, {"p", "op2", 2026, 10, {}, {}, stock}} << noStock << french;
        QTest::addRow("%s: no route this week", lang)
            << QList<FakeRoute>{{"p", "op1", 2026, 10, {}, {}, stock}} << noRoute << french;
    }
    // The stock of week 9 is a decoy: "item-old" in the request would mean that the copy had
    // looked further back than the previous week.
    QTest::newRow("copied") << QList<FakeRoute>{current,
                                                {"p-other", "op1", 2026, 9, {}, {}, {{"item-old", 1.0}}},
                                                {"p", "op1", 2026, 10, {}, {}, stock}}
                            << QString() << false;
}

void TestRoutePlanningController::copyVanStock() {
    QFETCH(QList<FakeRoute>, routes);
    QFETCH(QString, message);
    QFETCH(bool, french);
    // Set before the controller is created, so that every text it produces falls under the
    // language of the row; cleanup() goes back to English.
    installTranslations(QLocale(french ? QLocale::French : QLocale::English));
    m_backend.routes = routes;
    auto controller = loadedController();

    runTask(controller->copyVanStockFromPreviousWeek("op1"));
    QCOMPARE(controller->errorMessage(), message);
    if (!message.isEmpty()) {
        // Without a stock to copy or a route to put it on, the operation stops after its lookup:
        // nothing is written and nothing is reloaded.
        QCOMPARE(roundsOf(m_server), Rounds{{"GET routes"}});
        return;
    }
    QCOMPARE(roundsOf(m_server), (Rounds{{"GET routes"}, {"PUT routes/r-now/van-stock"}, reload(2026, 11)}));
    // Index 0 is the lookup, index 1 the write. The body is compared byte by byte because the
    // quantity must be written as 3.0; once parsed, 3 and 3.0 would be equal.
    QCOMPARE(m_server.requests()[1].body, QByteArray(R"([{"item_id":"item-water","loaded_quantity":3.0},)"
                                                     R"({"item_id":"item-cups","loaded_quantity":1.5}])"));
    QCOMPARE(controller->state()->getRouteForOperator("op1")->vanStock.size(), 2);
}

void TestRoutePlanningController::previousWeekVanStock() {
    const QList<VanStockItem> stock{{"item-water", 3.0}};
    m_backend.routes = {{"p", "op1", 2026, 10, {}, {}, stock}};
    auto controller = loadedController();
    QCOMPARE(runTask(controller->getPreviousWeekVanStock("op1")), stock);
    // An operator without a route in the previous week gets an empty list, not an error.
    QVERIFY(runTask(controller->getPreviousWeekVanStock("op2")).isEmpty());

    m_backend.failing = {"GET routes"};
    // This is a plain query: its failure goes to the caller by exception and leaves errorMessage
    // untouched.
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(controller->getPreviousWeekVanStock("op1")));
    QCOMPARE(controller->errorMessage(), QString());
}

// Every write of the controller, by name: the rethrowing ones throw, the
// others publish their failure in errorMessage.
QCoro::Task<> startWrite(RoutePlanningController* controller, const QString& write) {
    if (write == "save")
        return controller->saveAttributions(pendingOf({{"B", "op1"}}));
    if (write == "copy")
        return controller->copyFromPreviousWeek();
    if (write == "reset")
        return controller->resetWeek();
    if (write == "van stock")
        return controller->saveVanStock("r-now", QList<VanStockItem>{{"item-water", 2.0}});
    if (write == "van stock batch")
        return controller->saveVanStockBatch({{"r-now", {{"item-water", 2.0}}}}, {"r-now"});
    // Any name not listed above ends here, so a misspelt one would quietly run this copy. It uses
    // op2, whose route and earlier stock exist in the refusal test, so an operation that was not
    // refused would really have something to write.
    return controller->copyVanStockFromPreviousWeek("op2");
}

// Has to match the names in startWrite(): these three pass a refusal to the caller as an
// exception, the remaining ones put it in errorMessage.
bool rethrows(const QString& write) {
    return write == "save" || write == "van stock" || write == "van stock batch";
}

void TestRoutePlanningController::writesRefusedWhereTheyCouldLandElsewhere_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("refusal");
    const QString notLoaded = QStringLiteral("The selected week is not loaded. Reload it, then try again.");
    const struct {
        const char* situation;
        QString refusal;
    } situations[] = {
        {"past week", QStringLiteral("Cannot modify a past week")},
        {"after a failed load of the next week", notLoaded},
        {"while the next week loads", notLoaded},
        {"while a refresh runs", notLoaded},
        {"while another write runs",
         QStringLiteral("Another change is still being saved. Try again once it is done.")},
    };
    // Five situations times six writes make 30 rows. The test finds its way by the situation's
    // text, so a new one needs a branch there too.
    for (const auto& situation : situations)
        for (const char* write : {"save", "copy", "reset", "van stock", "van stock batch", "copy van stock"})
            QTest::addRow("%s: %s", situation.situation, write)
                << QString::fromLatin1(situation.situation) << QString::fromLatin1(write) << situation.refusal;
}

// A write never reaches the server when it could land on a week the user does
// not see (the one shown before a failed or running load), on a past week, or
// on a snapshot another write is already changing.
void TestRoutePlanningController::writesRefusedWhereTheyCouldLandElsewhere() {
    QFETCH(QString, situation);
    QFETCH(QString, write);
    QFETCH(QString, refusal);
    // Weeks 11, 10 and 9 each have a route for op2, and the two older ones have stock. The copies
    // would therefore find a source from week 11 and also from week 10, so a missing request is
    // due to the refusal and not to a lack of data.
    m_backend.routes = {{"r-now", "op2", 2026, 11, {"c1"}, {"A"}},
                        {"p1", "op2", 2026, 10, {"c2"}, {"B"}, {{"item-water", 1.0}}},
                        {"p0", "op2", 2026, 9, {"c2"}, {"B"}, {{"item-water", 1.0}}}};
    auto controller = loadedController();
    // Keeps the task of the running load or save while the refused write is tried; the other
    // situations leave it empty.
    std::optional<QCoro::Task<>> running;
    if (situation == "past week") {
        controller->previousWeek();
        QTRY_VERIFY(!controller->isLoading());
        QCOMPARE(controller->state()->weekNumber(), 10);
    } else if (situation == "after a failed load of the next week") {
        m_backend.failing = {"GET routes/by-week/2026/12"};
        controller->nextWeek();
        QTRY_VERIFY(!controller->isLoading());
        QCOMPARE(controller->state()->weekNumber(), 11);
    } else {
        // From here on replies are held back, which keeps the load or the first write unfinished
        // for as long as the test needs it.
        m_server.setAutomatic(false);
        if (situation == "while the next week loads")
            controller->nextWeek();
        else if (situation == "while a refresh runs")
            running.emplace(controller->loadWeekData());
        else
            running.emplace(controller->saveAttributions(pendingOf({{"C", "op1"}})));
        // A request held by the server proves that the situation has really begun before the write
        // is tried.
        QTRY_VERIFY(!m_server.held().isEmpty());
    }
    QVERIFY(!controller->canWrite());
    // Drops the requests that belong to the situation, so that those found later can be put down
    // to the refused write.
    m_server.clear();
    const QList<RouteModel> before = controller->state()->routes();

    // The outcome is kept rather than checked inside the handler, because the absence of an
    // exception has to be checked as well.
    std::exception_ptr failure;
    try {
        runTask(startWrite(controller.get(), write));
    } catch (...) {
        failure = std::current_exception();
    }

    // Accepts GETs of the clients, machines and operators, which a load still running may send
    // late. Any writing method fails the test, and so does "GET routes", the lookup with which the
    // copies begin.
    for (const RecordedRequest& request : m_server.requests())
        QVERIFY2(request.method == "GET" && !describe(request).startsWith("GET routes"),
                 qPrintable(describe(request)));
    if (rethrows(write)) {
        QVERIFY(failure);
        QCOMPARE(failureText(failure), refusal);
    } else {
        QVERIFY(!failure);
        QCOMPARE(controller->errorMessage(), refusal);
    }
    QCOMPARE(controller->state()->routes().size(), before.size());
    // Releases what the situation left waiting before the controller goes.
    m_server.setAutomatic(true);
    m_server.release();
}

// The server refuses a write because another user planned the week (409):
// the week is reloaded, so the screen shows what the server holds, and the
// caller learns why; a write that only publishes says it in errorMessage.
void TestRoutePlanningController::conflictReloadsTheWeek() {
    m_backend.routes = {{"p1", "op1", 2026, 10, {"c2"}, {"B"}}};
    // Loaded while week 11 is still empty, so the controller believes that op1 has no route and
    // will try to create one.
    auto controller = loadedController();
    // Meanwhile, elsewhere: op1 got a route this week, so creating one is refused.
    m_backend.routes.append({"r-other", "op1", 2026, 11, {"c3"}, {"C"}});
    m_backend.conflicting = {"POST routes"};

    std::exception_ptr failure;
    try {
        runTask(controller->saveAttributions(pendingOf({{"A", "op1"}})));
    } catch (...) {
        failure = std::current_exception();
    }
    QVERIFY(isWeekChangedElsewhere(failure));
    // A conflict differs from a 500 here: the save also stops at the refused request, but a reload
    // follows, and it brings in the route r-other that the controller did not know about.
    QCOMPARE(roundsOf(m_server), (Rounds{{"POST routes"}, reload(2026, 11)}));
    QVERIFY(controller->state()->getRouteForOperator("op1"));
    // The table stays: the notice is the caller's.
    QCOMPARE(controller->errorMessage(), QString());
    // The write is over and the selected week is loaded again, so the user can try once more
    // straight away.
    QVERIFY(controller->canWrite());

    // Copying the previous week meets the same refusal.
    m_server.clear();
    // The copy does not throw, so its caller learns of the conflict through errorMessage. The
    // backend still refuses every creation, as the conflicting list has not been emptied.
    runTask(controller->copyFromPreviousWeek());
    QCOMPARE(controller->errorMessage(), weekChangedElsewhereText());
    QCOMPARE(roundsOf(m_server).last(), reload(2026, 11));
}

// A week change starts its load inside the controller and hands out no task, so that row can only
// check that no further request is sent.
void TestRoutePlanningController::destroyWhileAwaiting_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("awaited"); // else started by the controller itself
    QTest::newRow("load") << "load" << true;
    QTest::newRow("load on week change") << "select week" << false;
    QTest::newRow("save attributions") << "save" << true;
    QTest::newRow("copy previous week") << "copy" << true;
    QTest::newRow("reset week") << "reset" << true;
    QTest::newRow("save van stock") << "van stock" << true;
}

namespace {
// "running" is the starting value and stays when nobody observes the operation; it also gives away
// a task that never ended.
enum class Outcome { running, finished, cancelled, failed };

// Awaits the operation the way a screen would and notes how it ended. The result is written
// through the pointer, so the variable behind it must outlive this coroutine. Cancellation is
// caught ahead of the general handler, which would otherwise report it as a failure.
QCoro::Task<> observe(QCoro::Task<> operation, Outcome* outcome) {
    try {
        co_await std::move(operation);
        *outcome = Outcome::finished;
    } catch (const TaskCancelled&) {
        *outcome = Outcome::cancelled;
    } catch (...) {
        *outcome = Outcome::failed;
    }
}
} // namespace

// The controller goes (logout, route closed) while one of its operations
// waits for the server: the reply must not resume into it, no next request
// goes out, and whoever awaited the operation learns it was cancelled.
void TestRoutePlanningController::destroyWhileAwaiting() {
    QFETCH(QString, operation);
    QFETCH(bool, awaited);
    // Each operation needs something left to do after its first reply, or a wrongly resumed one
    // would not show. The reset has a second route to delete, the save has to add B to the route
    // it creates, and the copy finds p1 in the previous week.
    m_backend.routes = {{"r-a", "op2", 2026, 11, {"c1"}, {"A"}},
                        {"r-b", "op2", 2026, 11, {}, {}},
                        {"p1", "op1", 2026, 10, {"c2"}, {"B"}}};
    auto controller = loadedController();
    // Switched after the first load, which needs its replies to finish.
    m_server.setAutomatic(false);

    Outcome outcome = Outcome::running;
    std::optional<QCoro::Task<>> observer;
    if (operation == "load")
        observer.emplace(observe(controller->loadWeekData(), &outcome));
    else if (operation == "select week")
        controller->nextWeek();
    else if (operation == "save")
        observer.emplace(observe(controller->saveAttributions(pendingOf({{"B", "op1"}})), &outcome));
    else if (operation == "copy")
        observer.emplace(observe(controller->copyFromPreviousWeek(), &outcome));
    else if (operation == "reset")
        observer.emplace(observe(controller->resetWeek(), &outcome));
    else if (operation == "van stock")
        observer.emplace(
            observe(controller->saveVanStock("r-a", QList<VanStockItem>{{"item-water", 2.0}}), &outcome));
    QTRY_VERIFY(!m_server.held().isEmpty());
    // Every request of the step, not only the first to arrive.
    QTest::qWait(100);
    // The number of requests sent before the controller goes; loadedController() emptied the log,
    // so they all belong to this operation.
    const qsizetype issued = m_server.requests().size();

    // The controller is destroyed first and the replies released second. In the other order the
    // operation could carry on normally and the test would show nothing.
    controller.reset();
    m_server.release();
    if (awaited)
        QTRY_VERIFY(outcome == Outcome::cancelled);
    // Give a wrongly resumed coroutine the time to issue its next request.
    QTest::qWait(300);
    // An equal count means that no step followed: no second deletion, no addition and no reload.
    QCOMPARE(m_server.requests().size(), issued);
    QVERIFY(m_server.held().isEmpty());
}

QTEST_MAIN(TestRoutePlanningController)
#include "test_route_planning_controller.moc"
