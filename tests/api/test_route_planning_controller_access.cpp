/*
 * Checks that the route planning controller is shared for as long as the dashboard route stays on
 * the navigator's stack, and is destroyed with it. A fake HTTP server answers the loads, a fixed
 * clock decides the current week, and label pages stand in for real ones. The service registry and
 * the clock are process-wide, so each test's changes are undone in cleanup before the next one
 * runs.
 */
#include "domain/route_planning/route_planning_controller.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/service_registry.h"
#include "ui/app/planning_controller_access.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

class TestRoutePlanningControllerAccess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_route_planning_controller_access"); }
    void cleanup() {
        ServiceRegistry::instance().clear();
        // Delivers pending deleteLater() calls now, so that no object from this test lives on into
        // the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::reset();
    }

    void sharedWhileItsRouteStays();
    void noApiService();
};

void TestRoutePlanningControllerAccess::sharedWhileItsRouteStays() {
    // Monday of 2027-W01.
    Clock::fix(QDateTime(QDate(2027, 1, 4), QTime(9, 0)));
    FakeHttpServer server;
    server.respond(FakeResponse(200, "[]"));
    auto* api = new ApiService;
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl("/api")}})));
    ServiceRegistry::instance().put(api, true);

    Navigator nav;
    // The factories capture the pointer by value; the string literals outlive the loop, so a later
    // call is still valid.
    for (const char* route : {"/dashboard", "/planning/van-stock", "/pairing"})
        nav.registerRoute(QLatin1String(route),
                          [route](const QVariant&) { return new QLabel(QLatin1String(route)); });
    nav.replaceAll(QStringLiteral("/dashboard"));

    // QPointer turns null when the controller is destroyed, which the check after logout depends
    // on.
    QPointer<RoutePlanningController> first = planningController();
    QVERIFY(first);
    QVERIFY(first->isLoading()); // registering started the current week's load
    QTRY_VERIFY(!first->isLoading());
    QCOMPARE(first->state()->year(), 2027);
    QCOMPARE(first->state()->weekNumber(), 1);
    bool askedCurrentWeek = false;
    for (const RecordedRequest& request : server.requests())
        askedCurrentWeek |= request.path == "/api/admin/routes/by-week/2027/1";
    QVERIFY(askedCurrentWeek);

    // Another page over the dashboard finds the same controller and week.
    first->selectWeek({2027, 5});
    nav.push(QStringLiteral("/planning/van-stock"));
    QCOMPARE(planningController(), first.data());
    nav.pop();
    // Week 5 differs from the clock's week 1, so a newly created controller would fail here.
    QCOMPARE(planningController()->selectedWeek(), (PlanningWeek{2027, 5}));

    // Leaving the dashboard (logout) takes it away, even with a load in flight.
    first->selectWeek({2027, 6});
    nav.replaceAll(QStringLiteral("/pairing"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QTest::qWait(100); // the abandoned replies arrive without a controller

    nav.replaceAll(QStringLiteral("/dashboard"));
    RoutePlanningController* second = planningController();
    // Week 1 rather than 6 shows that the selection went with the old controller; comparing
    // addresses would prove little, as memory can be reused.
    QCOMPARE(second->selectedWeek(), (PlanningWeek{2027, 1}));
}

void TestRoutePlanningControllerAccess::noApiService() {
    // The registry holds no ApiService here, because cleanup empties it after every test.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, planningController());
}

QTEST_MAIN(TestRoutePlanningControllerAccess)
#include "test_route_planning_controller_access.moc"
