/*
 * Checks ApiService's two daily summary calls against a local fake HTTP server: the address they
 * request, how JSON replies are decoded, and which exception comes out when the reply is not an
 * object or has an error status. Before each test init() builds a new ApiService and points it at
 * the fake server through an Environment. A test then sets the reply, runs the call to its end
 * with runTask and looks at the recorded requests, so the reply has to be set before the call.
 */
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "test_env.h"

#include <QtTest>

class TestRefillApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_refill_api"); }
    void init();
    void cleanup() { m_api.reset(); }

    void dailySummaryAsksForTheWeek();
    void batchSendsOnlyPositiveStart_data();
    void batchSendsOnlyPositiveStart();
    void repliesMustBeObjects_data();
    void repliesMustBeObjects();
    void refusedReplyThrowsApiException();

private:
    FakeHttpServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestRefillApi::init() {
    // The server is shared by the tests, so its log has to be emptied for request counts and
    // first() to refer to the current test.
    m_server.clear();
    m_api = std::make_unique<ApiService>();
    // The base address ends in /api, which is why the expected targets start with /api/admin.
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl("/api")}})));
}

void TestRefillApi::dailySummaryAsksForTheWeek() {
    m_server.respond({200, R"({"year":2026,"week_number":7,"week_start_date":"2026-02-09",)"
                           R"("operators":[{"operator_id":"op-1","operator_name":"Ana","days":[]}]})"});
    const DailySummaryResponse week = runTask(m_api->getDailySummary(2026, 7));
    QCOMPARE(m_server.requests().size(), 1);
    const RecordedRequest& request = m_server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray("/api/admin/refills/daily-summary?year=2026&week=7"));
    QCOMPARE(week.weekStartDate, QStringLiteral("2026-02-09"));
    QCOMPARE(week.operators.size(), 1);
    QCOMPARE(week.operators[0].operatorName, QStringLiteral("Ana"));
}

// Year and week are left out independently when not above 0: 2025 with 0 gives only
// from_year=2025, and -1 with -3 gives the bare path.
void TestRefillApi::batchSendsOnlyPositiveStart_data() {
    QTest::addColumn<int>("fromYear");
    QTest::addColumn<int>("fromWeek");
    QTest::addColumn<QByteArray>("target");
    const QByteArray path("/api/admin/refills/daily-summary/batch");
    QTest::newRow("nothing stored") << 0 << 0 << path;
    QTest::newRow("year only") << 2025 << 0 << path + "?from_year=2025";
    QTest::newRow("week only") << 0 << 5 << path + "?from_week=5";
    QTest::newRow("both") << 2026 << 10 << path + "?from_year=2026&from_week=10";
    QTest::newRow("negative is not sent") << -1 << -3 << path;
}

void TestRefillApi::batchSendsOnlyPositiveStart() {
    QFETCH(int, fromYear);
    QFETCH(int, fromWeek);
    QFETCH(QByteArray, target);
    m_server.respond({200, R"({"weeks":[{"year":2026,"week_number":9},{"year":2026,"week_number":10}]})"});
    const DailySummaryBatchResponse batch = runTask(m_api->getDailySummaryBatch(fromYear, fromWeek));
    QCOMPARE(m_server.requests().first().target, target);
    QCOMPARE(batch.weeks.size(), 2);
    QCOMPARE(batch.weeks[1].weekNumber, 10);
}

void TestRefillApi::repliesMustBeObjects_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("decodes");
    // An empty body decodes to a summary equal to a default-constructed one, whereas the text null
    // is valid JSON but no object, so it is refused.
    QTest::newRow("empty body is an empty object") << QByteArray() << true;
    QTest::newRow("array") << QByteArray("[]") << false;
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("number") << QByteArray("5") << false;
    QTest::newRow("not JSON") << QByteArray("<html>") << false;
}

void TestRefillApi::repliesMustBeObjects() {
    QFETCH(QByteArray, body);
    QFETCH(bool, decodes);
    m_server.respond({200, body});
    if (decodes) {
        QCOMPARE(runTask(m_api->getDailySummary(2026, 7)), DailySummaryResponse{});
        QCOMPARE(runTask(m_api->getDailySummaryBatch(0, 0)).weeks.size(), 0);
    } else {
        QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(m_api->getDailySummary(2026, 7)));
        QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(m_api->getDailySummaryBatch(0, 0)));
    }
}

void TestRefillApi::refusedReplyThrowsApiException() {
    m_server.respond({404, R"({"error":"No such week"})"});
    try {
        // No year has a week 60, yet the number must go out unchecked, because the expected 404
        // comes from the server.
        runTask(m_api->getDailySummary(2026, 60));
        QFAIL("a 404 should throw");
    } catch (const ApiException& error) {
        QCOMPARE(error.status(), 404);
        QCOMPARE(error.text(), QStringLiteral("No such week"));
    }
}

QTEST_GUILESS_MAIN(TestRefillApi)
#include "test_refill_api.moc"
