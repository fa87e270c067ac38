// An owner that goes (or whose task scope is cancelled) while it waits for
// the server ends its requests there and then: the server sees their
// connections closed long before the 30 s time-out, requests started in the
// middle of the owner's work included, while the request of another owner,
// still there, runs on to its reply.
#include "deferred_http_server.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/clients/clients_list_controller.h"
#include "domain/configuration/categories_controller.h"
#include "domain/machines/machines_list_controller.h"
#include "domain/route_planning/previous_planned_week.h"
#include "domain/status/load_state.h"
#include "memory_secure_store.h"
#include "run_task.h"
#include "shared/utils/task_scope.h"
#include "test_env.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The least owner: looks back from week 20 for the last planned week, one
// week after the other (a second request sent once the first reply is in),
// and says how that ended.
class WeekLookup : public QObject {
public:
    WeekLookup(ApiService* api, QString* outcome) { m_tasks.start(look(api, outcome)); }
    void cancel() { m_tasks.cancel(); }

private:
    QCoro::Task<> look(ApiService* api, QString* outcome) {
        try {
            const PreviousPlan plan = co_await m_tasks.guard([&] {
                return fetchPreviousPlannedWeek(api, PlanningWeek{2026, 20}, 4);
            });
            *outcome = plan.week ? QStringLiteral("found") : QStringLiteral("none");
        } catch (const TaskCancelled&) {
            *outcome = QStringLiteral("cancelled");
            throw;
        } catch (const std::exception& error) {
            *outcome = QString::fromUtf8(error.what());
        }
    }

    TaskScope m_tasks;
};

// An owner that deletes one client and says how that ended.
class ClientDeleter : public QObject {
public:
    ClientDeleter(ApiService* api, QString* outcome) { m_tasks.start(remove(api, outcome)); }

private:
    QCoro::Task<> remove(ApiService* api, QString* outcome) {
        try {
            co_await m_tasks.guard([&] { return api->deleteClient(QStringLiteral("c-1")); });
            *outcome = QStringLiteral("deleted");
        } catch (const TaskCancelled&) {
            *outcome = QStringLiteral("cancelled");
            throw;
        }
    }

    TaskScope m_tasks;
};

enum class Owner { machinesList, clientsList, weekLookup };
enum class Ending { destroyed, cancelled };

QByteArray apiPath(const char* path) {
    return QByteArray("/api/admin") + path;
}

} // namespace

Q_DECLARE_METATYPE(Owner)
Q_DECLARE_METATYPE(Ending)

class TestRequestsEndWithOwner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_requests_end_with_owner"); }
    void ownerEndsItsRequests_data();
    void ownerEndsItsRequests();
    void writeOutlivesItsOwner();
};

void TestRequestsEndWithOwner::ownerEndsItsRequests_data() {
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<Ending>("ending");
    // Answered one after the other before the owner ends.
    QTest::addColumn<QByteArrayList>("answered");
    // Waiting when it ends: their connections must close.
    QTest::addColumn<QByteArrayList>("waiting");

    const QByteArrayList none;
    QTest::newRow("machines list, its three requests together")
        << Owner::machinesList << Ending::destroyed << none
        << QByteArrayList{apiPath("/clients"), apiPath("/machine-types"), apiPath("/machines")};
    QTest::newRow("clients list, the second of its loads")
        << Owner::clientsList << Ending::destroyed << QByteArrayList{apiPath("/clients")}
        << QByteArrayList{apiPath("/zones")};
    // Sent by the helper from the first reply's continuation, outside guard().
    QTest::newRow("a helper's second request, owner destroyed")
        << Owner::weekLookup << Ending::destroyed << QByteArrayList{apiPath("/routes/by-week/2026/19")}
        << QByteArrayList{apiPath("/routes/by-week/2026/18")};
    QTest::newRow("a helper's second request, scope cancelled")
        << Owner::weekLookup << Ending::cancelled << QByteArrayList{apiPath("/routes/by-week/2026/19")}
        << QByteArrayList{apiPath("/routes/by-week/2026/18")};
}

void TestRequestsEndWithOwner::ownerEndsItsRequests() {
    QFETCH(Owner, owner);
    QFETCH(Ending, ending);
    QFETCH(QByteArrayList, answered);
    QFETCH(QByteArrayList, waiting);
    // A cancellation is silent: nothing is logged as an unreported failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    DeferredHttpServer server;
    server.setAutomatic(false);
    server.setHandler([](const RecordedRequest&) { return FakeResponse{200, "[]"}; });
    ApiService api(SecureStore(QStringLiteral("tavo_plin"), std::make_shared<MemorySecureStore>()));
    runTask(api.init(
        Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl(QStringLiteral("/api"))}})));
    QCOMPARE(api.requestTimeout(), 30000ms);

    QElapsedTimer sinceEnd;
    QByteArrayList closed;
    qint64 lastClosedAfterMs = -1;
    connect(&server, &DeferredHttpServer::abandoned, this, [&](const RecordedRequest& request) {
        closed.append(request.path);
        lastClosedAfterMs = sinceEnd.elapsed();
    });
    const auto isHeld = [&server](const QByteArray& path) {
        const QList<RecordedRequest> held = server.held();
        return std::any_of(held.cbegin(), held.cend(),
                           [&](const RecordedRequest& r) { return r.path == path; });
    };

    // Another owner on the same client and connection manager, waiting too.
    CategoriesController bystander(&api);
    bystander.load();
    QTRY_VERIFY(isHeld(apiPath("/categories")));

    QString outcome;
    std::unique_ptr<QObject> owning;
    if (owner == Owner::machinesList) {
        auto* controller = new MachinesListController(&api);
        owning.reset(controller);
        controller->reload();
    } else if (owner == Owner::clientsList) {
        auto* controller = new ClientsListController(&api);
        owning.reset(controller);
        controller->reload();
    } else {
        owning = std::make_unique<WeekLookup>(&api, &outcome);
    }
    for (const QByteArray& path : answered) {
        QTRY_VERIFY(isHeld(path));
        server.release([&](const RecordedRequest& r) { return r.path == path; });
    }
    for (const QByteArray& path : waiting)
        QTRY_VERIFY(isHeld(path));

    sinceEnd.start();
    if (ending == Ending::destroyed)
        owning.reset();
    else
        static_cast<WeekLookup*>(owning.get())->cancel();
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), waiting.size(), 10000);
    QVERIFY2(lastClosedAfterMs < 2000, qPrintable(QString::number(lastClosedAfterMs)));
    std::sort(closed.begin(), closed.end());
    QCOMPARE(closed, waiting);
    if (owner == Owner::weekLookup)
        QTRY_COMPARE(outcome, QStringLiteral("cancelled"));

    // The bystander's request was left alone: answered now, its load succeeds.
    QVERIFY(isHeld(apiPath("/categories")));
    server.release([](const RecordedRequest& r) { return r.path == apiPath("/categories"); });
    QTRY_VERIFY(!bystander.loadState()->isLoading());
    QVERIFY2(!bystander.loadState()->hasFailure(), qPrintable(bystander.loadState()->failureText()));
    QCOMPARE(closed.size(), waiting.size());
}

// A write the user asked for is not cut off with its screen: the server gets
// all of it and answers, though nobody is left to hear the answer.
void TestRequestsEndWithOwner::writeOutlivesItsOwner() {
    DeferredHttpServer server;
    server.setAutomatic(false);
    server.setHandler([](const RecordedRequest&) { return FakeResponse{204, ""}; });
    ApiService api(SecureStore(QStringLiteral("tavo_plin"), std::make_shared<MemorySecureStore>()));
    runTask(api.init(
        Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl(QStringLiteral("/api"))}})));
    int abandoned = 0;
    connect(&server, &DeferredHttpServer::abandoned, this, [&] { ++abandoned; });

    QString outcome;
    auto owner = std::make_unique<ClientDeleter>(&api, &outcome);
    const auto isHeld = [&server] { return !server.held().isEmpty(); };
    QTRY_VERIFY(isHeld());
    QCOMPARE(server.held().first().method, QByteArray("DELETE"));
    owner.reset();
    // Past the turn of the event loop that aborts an owner's reads.
    QTest::qWait(100);
    QCOMPARE(abandoned, 0);
    QVERIFY(isHeld());
    QVERIFY(outcome.isEmpty());
    server.release([](const RecordedRequest&) { return true; });
    // The answer reaches the owner's coroutine, which unwinds without it.
    QTRY_COMPARE(outcome, QStringLiteral("cancelled"));
    QCOMPARE(abandoned, 0);
}

QTEST_GUILESS_MAIN(TestRequestsEndWithOwner)
#include "test_requests_end_with_owner.moc"
