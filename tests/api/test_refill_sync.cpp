/*
 * Checks how RefillsSyncService divides its work between the server and the local RefillsDatabase.
 * A sync of past weeks asks for a batch starting at the latest stored week and keeps only finished
 * weeks; a single past week is read from the store, or fetched once and stored; the current week
 * or a later one is fetched on each call. Summaries carry their origin in the operator's name,
 * "server", "stored" or "batch", so a test can tell which side answered. Each test gets its own
 * database directory, a fixed clock and a new service, and cleanup() takes these down in reverse.
 */
#include "domain/refills/refills_database.h"
#include "domain/refills/refills_sync_service.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "shared/utils/clock.h"
#include "test_env.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Builds a summary with one operator whose name is the source label; source() below reads that
// label back.
DailySummaryResponse week(int year, int number, const QString& source) {
    DailySummaryResponse summary;
    summary.year = year;
    summary.weekNumber = number;
    summary.operators = {{QStringLiteral("op-1"), source, {}}};
    return summary;
}

QByteArray body(const QJsonObject& json) {
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// The result is compared byte for byte with the recorded query, so year has to come before week.
QByteArray weekQuery(int year, int number) {
    return "year=" + QByteArray::number(year) + "&week=" + QByteArray::number(number);
}

// value(0) returns a default operator when the list is empty, so a summary without operators gives
// an empty string instead of an out-of-range access.
QString source(const DailySummaryResponse& summary) {
    return summary.operators.value(0).operatorName;
}
} // namespace

class TestRefillSync : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_refill_sync"); }
    void init();
    void cleanup();

    void syncFromEmptyStoreStoresEveryWeek();
    void syncWithoutNewWeeks_data();
    void syncWithoutNewWeeks();
    void failedBatchStoresNothing();
    void currentWeekAlwaysFromServer_data();
    void currentWeekAlwaysFromServer();
    void pastWeekFetchedOnceThenRead();
    void fetchedWeekStoredUnderTheWeekAsked();
    void failedFetchIsLoggedAndRethrown_data();
    void failedFetchIsLoggedAndRethrown();
    void failedStoreReadDoesNotAskServer();
    void failedWriteAfterFetchIsLoggedAndRethrown();

private:
    // The store is a process-wide singleton, so tests are kept apart only by the directory set in
    // init().
    RefillsDatabase& store() { return RefillsDatabase::instance(); }
    // Weeks answered by the server, by "year=..&week=.."; the batch answer apart.
    void serve(QByteArray batchBody = R"({"weeks":[]})", int status = 200);

    FakeHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ApiService> m_api;
    // Built on a reference to *m_api, so it must be destroyed before m_api.
    std::unique_ptr<RefillsSyncService> m_sync;
};

// The directory and the clock are set before the service exists, so nothing in a test can touch
// another database or the real date.
void TestRefillSync::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    RefillsDatabase::setDirectoryForTesting(m_dir->path());
    // Wednesday of 2026-W11.
    Clock::fix(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    m_server.clear();
    // Installs the default answers, so a test that never calls serve() still gets any week it asks
    // for.
    serve();
    m_api = std::make_unique<ApiService>();
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl("/api")}})));
    m_sync = std::make_unique<RefillsSyncService>(*m_api);
}

// The service goes before the ApiService it refers to, and the store is moved off the temporary
// directory before that directory is deleted.
void TestRefillSync::cleanup() {
    m_sync.reset();
    m_api.reset();
    RefillsDatabase::setDirectoryForTesting({});
    Clock::reset();
    m_dir.reset();
}

void TestRefillSync::serve(QByteArray batchBody, int status) {
    // The body and status are captured by value because the handler runs long after serve() has
    // returned.
    m_server.setHandler([batchBody, status](const RecordedRequest& request) -> FakeResponse {
        // A status other than 200 applies to every request, batch or single week, and batchBody is
        // then ignored.
        if (status != 200)
            return {status, R"({"error":"boom"})"};
        if (request.path.endsWith("/batch"))
            return {200, batchBody};
        const QUrlQuery query(QString::fromLatin1(request.query));
        const int year = query.queryItemValue(QStringLiteral("year")).toInt();
        const int number = query.queryItemValue(QStringLiteral("week")).toInt();
        // Echoes the year and week taken from the query, so any week asked for exists on the
        // server, labelled "server".
        return {200, body(week(year, number, QStringLiteral("server")).toJson())};
    });
}

void TestRefillSync::syncFromEmptyStoreStoresEveryWeek() {
    // The server may include the current week, a later one, or a week without
    // its numbers: only the finished weeks are kept, so the current week is
    // completed by a later sync.
    const DailySummaryBatchResponse batch{{week(2026, 9, QStringLiteral("batch")),
                                           week(2026, 10, QStringLiteral("batch")),
                                           week(2026, 11, QStringLiteral("batch")),
                                           week(2026, 12, QStringLiteral("batch")),
                                           week(0, 0, QStringLiteral("batch"))}};
    serve(body(batch.toJson()));
    // ignoreMessage() also makes the test fail if the message never arrives, so these lines check
    // the log. An empty store shows as 0-W0.
    QTest::ignoreMessage(QtDebugMsg, "[RefillsSync] Syncing past weeks from 0-W0");
    QTest::ignoreMessage(QtDebugMsg, "[RefillsSync] Synced 2 weeks");
    // Five weeks arrive with today in 2026-W11: 9 and 10 are finished and kept, while 11, 12 and
    // 0-W0 are dropped, so the result is 2.
    QCOMPARE(runTask(m_sync->syncPastWeeks()), 2);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().target, QByteArray("/api/admin/refills/daily-summary/batch"));
    // The inner parentheses keep the commas of the braces from splitting the macro's arguments.
    QCOMPARE(runTask(store().getLatestStoredWeek()), (RefillWeek{2026, 10}));
    QCOMPARE(runTask(store().getWeeklySummary(2026, 9)), batch.weeks[0]);
    for (const RefillWeek& unfinished : {RefillWeek{2026, 11}, RefillWeek{2026, 12}, RefillWeek{0, 0}})
        QCOMPARE(runTask(store().getWeeklySummary(unfinished.year, unfinished.weekNumber)), std::nullopt);

    // The next sync starts from the latest stored week.
    m_server.clear();
    QTest::ignoreMessage(QtDebugMsg, "[RefillsSync] Syncing past weeks from 2026-W10");
    QTest::ignoreMessage(QtDebugMsg, "[RefillsSync] Synced 2 weeks");
    // The handler still sends the same five weeks. Week 10 is the inclusive start of the request,
    // and weeks already stored are written again and counted, so the result is 2 once more.
    QCOMPARE(runTask(m_sync->syncPastWeeks()), 2);
    QCOMPARE(m_server.requests().first().query, QByteArray("from_year=2026&from_week=10"));
}

// Three replies that all mean no weeks: an empty list, a null list and no body at all. None of
// them may be treated as an error.
void TestRefillSync::syncWithoutNewWeeks_data() {
    QTest::addColumn<QByteArray>("batchBody");
    QTest::newRow("empty list") << QByteArray(R"({"weeks":[]})");
    QTest::newRow("null") << QByteArray(R"({"weeks":null})");
    QTest::newRow("empty body") << QByteArray();
}

void TestRefillSync::syncWithoutNewWeeks() {
    QFETCH(QByteArray, batchBody);
    // With 2026-W8 stored the sync has a start to send, which the query check at the end relies
    // on.
    runTask(store().upsertWeeklySummary(week(2026, 8, QStringLiteral("stored"))));
    serve(batchBody);
    QTest::ignoreMessage(QtDebugMsg, "[RefillsSync] Syncing past weeks from 2026-W8");
    QTest::ignoreMessage(QtDebugMsg, "[RefillsSync] No new weeks to sync");
    QCOMPARE(runTask(m_sync->syncPastWeeks()), 0);
    QCOMPARE(m_server.requests().first().query, QByteArray("from_year=2026&from_week=8"));
}

void TestRefillSync::failedBatchStoresNothing() {
    serve({}, 503);
    QTest::ignoreMessage(QtDebugMsg, "[RefillsSync] Syncing past weeks from 0-W0");
    // Unlike an empty batch, a refused one reaches the caller as an exception and leaves the store
    // empty.
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(m_sync->syncPastWeeks()));
    QCOMPARE(runTask(store().getLatestStoredWeek()), std::nullopt);
}

// Weeks follow ISO 8601, where the week's year can differ from the calendar year: Monday 29
// December 2025 opens 2026-W1, and Friday 1 January 2027 still lies in 2026-W53. Both year and
// week must therefore be compared.
void TestRefillSync::currentWeekAlwaysFromServer_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("number");
    // True when the server has to answer, which covers later weeks as well as the current one.
    QTest::addColumn<bool>("current");
    QTest::newRow("mid-March") << QDate(2026, 3, 11) << 2026 << 11 << true;
    QTest::newRow("week before") << QDate(2026, 3, 11) << 2026 << 10 << false;
    QTest::newRow("29 Dec 2025 is 2026-W1") << QDate(2025, 12, 29) << 2026 << 1 << true;
    QTest::newRow("29 Dec 2025 is not 2025-W1") << QDate(2025, 12, 29) << 2025 << 1 << false;
    QTest::newRow("1 Jan 2027 is 2026-W53") << QDate(2027, 1, 1) << 2026 << 53 << true;
    QTest::newRow("29 Dec 2025: 2025-W52 is past") << QDate(2025, 12, 29) << 2025 << 52 << false;
    // A later week is still to be reported: never read from the store.
    QTest::newRow("next week") << QDate(2026, 3, 11) << 2026 << 12 << true;
    QTest::newRow("next year") << QDate(2026, 3, 11) << 2027 << 2 << true;
}

void TestRefillSync::currentWeekAlwaysFromServer() {
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(int, number);
    QFETCH(bool, current);
    // Replaces the date fixed in init() with the one of the row.
    Clock::fix(QDateTime(today, QTime(23, 30)));
    // As a batch may have stored it.
    runTask(store().upsertWeeklySummary(week(year, number, QStringLiteral("stored"))));

    // Two calls show whether the first one left anything behind: a current week costs one request
    // per call, so 1 and then 2, while a stored past week stays at 0.
    for (int call = 1; call <= 2; ++call) {
        const DailySummaryResponse summary = runTask(m_sync->getWeeklySummary(year, number));
        QCOMPARE(source(summary), current ? QStringLiteral("server") : QStringLiteral("stored"));
        QCOMPARE(m_server.requests().size(), current ? call : 0);
    }
    if (current) {
        QCOMPARE(m_server.requests().last().query, weekQuery(year, number));
        // Never written by this path: the stored row is the batch's.
        QCOMPARE(source(*runTask(store().getWeeklySummary(year, number))), QStringLiteral("stored"));
    }
}

void TestRefillSync::pastWeekFetchedOnceThenRead() {
    const DailySummaryResponse first = runTask(m_sync->getWeeklySummary(2026, 7));
    QCOMPARE(source(first), QStringLiteral("server"));
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().target, "/api/admin/refills/daily-summary?" + weekQuery(2026, 7));
    // The fetched week has been written to the store, equal to what the caller received.
    QCOMPARE(runTask(store().getWeeklySummary(2026, 7)), first);

    // The second call is answered from the store, so the request count stays at 1.
    QCOMPARE(runTask(m_sync->getWeeklySummary(2026, 7)), first);
    QCOMPARE(m_server.requests().size(), 1);
}

void TestRefillSync::fetchedWeekStoredUnderTheWeekAsked() {
    // An answer naming no week (or another one) is kept where the view looks.
    m_server.setHandler([](const RecordedRequest&) -> FakeResponse {
        return {200, body(week(0, 0, QStringLiteral("server")).toJson())};
    });
    const DailySummaryResponse first = runTask(m_sync->getWeeklySummary(2026, 7));
    // The reply said 0-W0, but the summary returned carries the year and week that were asked for.
    QCOMPARE((RefillWeek{first.year, first.weekNumber}), (RefillWeek{2026, 7}));
    QCOMPARE(runTask(store().getWeeklySummary(2026, 7)), first);
    QCOMPARE(runTask(store().getWeeklySummary(0, 0)), std::nullopt);
    // Only works without a new request because the row was stored under 2026-W7; under 0-W0 it
    // would be fetched again each time.
    QCOMPARE(runTask(m_sync->getWeeklySummary(2026, 7)), first);
    QCOMPARE(m_server.requests().size(), 1);
}

// The log names the current week in words and a past week by its number, here 2026-W7.
void TestRefillSync::failedFetchIsLoggedAndRethrown_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("line");
    QTest::newRow("current week")
        << 11 << "[RefillsSync] Server fetch failed for current week: ApiException: 500 - boom";
    QTest::newRow("past week") << 7
                               << "[RefillsSync] Server fetch failed for 2026-W7: ApiException: 500 - boom";
}

void TestRefillSync::failedFetchIsLoggedAndRethrown() {
    QFETCH(int, number);
    QFETCH(QString, line);
    serve({}, 500);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
    try {
        runTask(m_sync->getWeeklySummary(2026, number));
        QFAIL("the failure should reach the caller");
    } catch (const ApiException& error) {
        QCOMPARE(error.status(), 500);
    }
    // A failed fetch must not leave an empty row, which later calls would take for the stored
    // week.
    QCOMPARE(runTask(store().getLatestStoredWeek()), std::nullopt);
}

void TestRefillSync::failedStoreReadDoesNotAskServer() {
    // Called for its side effect: the store has to be opened and its table present before the raw
    // INSERT below.
    runTask(store().getLatestStoredWeek());
    {
        // The block ends the life of the handle and the query before the service uses the same
        // database.
        QSqlDatabase db = runTask(store().database());
        QSqlQuery insert(db);
        // Stores a row for 2026-W7 whose summary text cannot be parsed, so the week is found but
        // not decoded.
        QVERIFY(insert.exec(QStringLiteral(
            "INSERT INTO weekly_summaries VALUES (2026, 7, 'not json', '2026-03-09T10:00:00.000')")));
    }
    // An unreadable row is reported to the caller and is not treated as an absent week, hence no
    // request.
    QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(m_sync->getWeeklySummary(2026, 7)));
    QCOMPARE(m_server.requests().size(), 0);
}

void TestRefillSync::failedWriteAfterFetchIsLoggedAndRethrown() {
    runTask(store().getLatestStoredWeek());
    {
        QSqlQuery trigger(runTask(store().database()));
        // The trigger aborts any insert into the table, so the fetch succeeds and only the write
        // after it fails.
        QVERIFY(trigger.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON weekly_summaries "
                                            "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")));
    }
    // A failed write is logged with the same prefix as a failed fetch. The pattern pins the week
    // and the trigger's text and skips what the database layer puts between them.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral(
                             "^\\[RefillsSync\\] Server fetch failed for 2026-W7: .*refused by test")));
    bool thrown = false;
    try {
        runTask(m_sync->getWeeklySummary(2026, 7));
    } catch (const std::exception& error) {
        thrown = QString::fromUtf8(error.what()).contains(QLatin1String("refused by test"));
    }
    QVERIFY(thrown);
    // The single request shows that the server had answered before the write was refused.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(runTask(store().getLatestStoredWeek()), std::nullopt);
}

QTEST_GUILESS_MAIN(TestRefillSync)
#include "test_refill_sync.moc"
