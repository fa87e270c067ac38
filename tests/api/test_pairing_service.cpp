/*
 * Runs PairingService against HTTP servers living in the same process and checks the states it
 * reports, the requests it sends, its failure texts and what reaches the log. A pairing goes from
 * a start request through repeated status polls to a claim, and ends in a result or an exception;
 * runPairing gathers all of that for most tests to compare. The clock is fixed at kNow and g_log
 * emptied before each test row, so expiry depends on chosen times and log checks see just the
 * current row. Tests about timing hold replies back, move the clock or destroy the service while
 * requests are open. Masking and the reading of status bodies are checked directly, without a
 * server.
 */
#include "deferred_http_server.h"
#include "domain/status/connection_error.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "shared/auth/pairing_exception.h"
#include "shared/auth/pairing_results.h"
#include "shared/auth/pairing_service.h"
#include "shared/auth/secret_masking.h"
#include "silent_server.h"
#include "shared/utils/clock.h"
#include "test_env.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

namespace {
// The fixed device time of each test. The default expiry in startBody is five minutes later, so a
// session stays valid unless a test supplies another expiry or moves the clock.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2030-01-01T10:00:00Z"), Qt::ISODate);
// Both secrets are distinctive words, so a plain substring search in a log line or a failure text
// is enough to find a leak.
const QByteArray kClaimToken = "secret-claim-token-7f3a";
const QByteArray kApiKey = "secret-api-key-91bc";

QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;
// Records each message and then passes it on, so the output still reaches the handler installed
// before. The null check covers a message that arrives before initTestCase has stored that
// handler.
void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    g_log.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Builds the body of a successful start reply. It is rebuilt from the same constants on each call,
// so a test can call it again to get the exact text the service received.
QByteArray startBody(const QByteArray& sessionId,
                     const QString& expiresAt = QStringLiteral("2030-01-01T10:05:00Z")) {
    return QJsonDocument(QJsonObject{{"session_id", QString::fromUtf8(sessionId)},
                                     {"pairing_code", "ABC123"},
                                     {"claim_token", QString::fromUtf8(kClaimToken)},
                                     {"expires_at", expiresAt}})
        .toJson(QJsonDocument::Compact);
}

// Spliced around kApiKey so that the key in the reply and the one in the comparisons cannot drift
// apart. kApiKey has to stay defined above this line, because globals in one source file are
// initialised from top to bottom.
const QByteArray kClaimBody = R"({"employee_id":"emp-1","employee_name":"Marie Curie","api_key":")" +
                              kApiKey + R"(","app_slug":"tavo-plin","company_id":"co-1"})";

FakeResponse statusReply(const QByteArray& status) {
    return {200, R"({"status":")" + status + R"("})"};
}

// Runs one pairing, recording every state and the failure text.
struct PairingRun {
    QList<PairingState> states;
    std::optional<PairingClaimResult> result;
    // Empty means that no exception was caught; the tests use this as the mark of success.
    QString failure;
    // Tells a PairingException from any other std::exception, since both fill the failure text.
    bool pairingException = false;
};

// Installs the state callback before the pairing begins, so that no state is missed. An exception
// is turned into fields of the result, which lets callers check successful and failed runs with
// the same comparisons.
PairingRun runPairing(PairingService& service) {
    PairingRun run;
    service.setOnStateChanged([&run](PairingState state) { run.states.append(state); });
    try {
        run.result = runTask(service.performFullPairing());
    } catch (const PairingException& error) {
        run.pairingException = true;
        run.failure = error.message();
    } catch (const std::exception& error) {
        run.failure = QString::fromUtf8(error.what());
    }
    return run;
}

// Matches the end of the path because the session id sits in the middle: "/status" counts
// "/api/v1/pairing/sessions/sess-1/status" whatever the id is.
int countPath(const FakeHttpServer& server, const QByteArray& suffix) {
    int n = 0;
    for (const RecordedRequest& request : server.requests())
        n += request.path.endsWith(suffix) ? 1 : 0;
    return n;
}
} // namespace

using States = QList<PairingState>;

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for its
// namesake. initTestCase runs once, while init and cleanup surround every row.
class TestPairingService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_pairing_service");
        // Kept for the whole run; the returned handler is what captureLog forwards to.
        g_previousHandler = qInstallMessageHandler(captureLog);
    }
    void init() {
        Clock::fix(kNow);
        g_log.clear();
    }
    // Runs after a failed row as well, so a clock moved by one test does not leak into the next.
    void cleanup() { Clock::reset(); }

    void outcomes_data();
    void outcomes();
    void startAnswered200IsAnError();
    void startRefusedConnection();
    void startIsNotRedirected();
    void silentServerTimesOut();
    void serviceGoneWithRequestsInFlight_data();
    void serviceGoneWithRequestsInFlight();
    void maskSecrets_data();
    void maskSecrets();
    void statusReplies_data();
    void statusReplies();
    void expiryReachedWithoutRequest_data();
    void expiryReachedWithoutRequest();
    void pollsAreNotSerialised();
    void cancelWhileWaiting();
};

// Each row scripts the server and lists the complete sequence of states expected; the last of them
// must also be the service's final state. An empty failure means the pairing succeeds, and an
// empty logLine means no particular message is required.
void TestPairingService::outcomes_data() {
    QTest::addColumn<QByteArray>("sessionId");
    QTest::addColumn<QList<FakeResponse>>("statusReplies"); // the last one repeats
    QTest::addColumn<FakeResponse>("claimReply");
    QTest::addColumn<States>("states");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("logLine");

    // The common beginning of the rows that get as far as the claim; each adds completed or error
    // to it.
    const States approvedThenClaim{PairingState::starting, PairingState::waitingApproval,
                                   PairingState::claiming};
    QTest::newRow("approved at once")
        << QByteArray("sess-1") << QList<FakeResponse>{statusReply("APPROVED")}
        << FakeResponse{200, kClaimBody} << (approvedThenClaim + States{PairingState::completed}) << QString()
        << QString();
    // A server error on a poll does not end the pairing: it is logged, and the next poll brings
    // the approval.
    QTest::newRow("500, then approved")
        << QByteArray("sess-1") << QList<FakeResponse>{{500, "boom"}, statusReply("APPROVED")}
        << FakeResponse{200, kClaimBody} << (approvedThenClaim + States{PairingState::completed}) << QString()
        << QStringLiteral("[PairingService] Poll error: 500");
    // Takes four polls: one pending, one that is not JSON, one whose status is a number, then the
    // approval. With three gaps of about 2.5 s the row needs more than seven seconds.
    QTest::newRow("pending, unreadable, then approved")
        << QByteArray("sess-1")
        << QList<FakeResponse>{statusReply("PENDING"),
                               {200, "not json"},
                               {200, R"({"status":3})"},
                               statusReply("APPROVED")}
        << FakeResponse{200, kClaimBody} << (approvedThenClaim + States{PairingState::completed}) << QString()
        << QStringLiteral("[PairingService] Poll exception: FormatException");
    // Put into the URL as it is, this id would add a path segment and start a query. The expected
    // form is a%2Fb%3Fc.
    QTest::newRow("session id kept to one segment")
        << QByteArray("a/b?c") << QList<FakeResponse>{statusReply("APPROVED")}
        << FakeResponse{200, kClaimBody} << (approvedThenClaim + States{PairingState::completed}) << QString()
        << QString();
    // The claim reply just fills its column here: the expected states end without claiming.
    QTest::newRow("rejected") << QByteArray("sess-1") << QList<FakeResponse>{statusReply("REJECTED")}
                              << FakeResponse{200, kClaimBody}
                              << States{PairingState::starting, PairingState::waitingApproval,
                                        PairingState::rejected}
                              << QStringLiteral("Session rejected by admin") << QString();
    // The fixed clock is still five minutes short of the expiry, so the outcome comes from the
    // server's word and not from the device's time.
    QTest::newRow("expired by the server")
        << QByteArray("sess-1") << QList<FakeResponse>{statusReply("EXPIRED")}
        << FakeResponse{200, kClaimBody}
        << States{PairingState::starting, PairingState::waitingApproval, PairingState::expired}
        << QStringLiteral("Session expired") << QString();
    QByteArray withoutCompany = kClaimBody;
    // The leading comma goes too, which keeps the rest valid JSON. The text must match kClaimBody
    // exactly: if it did not, nothing would be removed and the claim would succeed.
    withoutCompany.replace(R"(,"company_id":"co-1")", "");
    QTest::newRow("claim without company_id")
        << QByteArray("sess-1") << QList<FakeResponse>{statusReply("APPROVED")}
        << FakeResponse{200, withoutCompany} << (approvedThenClaim + States{PairingState::error})
        << QStringLiteral("PairingClaimResult: missing required key 'company_id'") << QString();
    // The failure text must carry both the HTTP status and the server's body.
    QTest::newRow("claim refused") << QByteArray("sess-1") << QList<FakeResponse>{statusReply("APPROVED")}
                                   << FakeResponse{403, R"({"error":"already claimed"})"}
                                   << (approvedThenClaim + States{PairingState::error})
                                   << QStringLiteral(
                                          R"(Failed to claim credentials: 403 {"error":"already claimed"})")
                                   << QString();
    // The body holds the real key, with spaces around the colon. The value must be masked in the
    // failure text while the rest, spacing included, stays as sent.
    QTest::newRow("claim refused, body with the key")
        << QByteArray("sess-1") << QList<FakeResponse>{statusReply("APPROVED")}
        << FakeResponse{409, R"({"error":"already claimed", "api_key" : ")" + kApiKey + R"("})"}
        << (approvedThenClaim + States{PairingState::error})
        << QStringLiteral(R"(Failed to claim credentials: 409 {"error":"already claimed", "api_key" : "***"})")
        << QString();
}

// Plays one row through a single handler that tells requests apart by the end of their path, then
// checks the outcome, the polling rhythm, the shape of the requests and the log.
void TestPairingService::outcomes() {
    QFETCH(QByteArray, sessionId);
    QFETCH(QList<FakeResponse>, statusReplies);
    QFETCH(FakeResponse, claimReply);
    QFETCH(States, states);
    QFETCH(QString, failure);
    QFETCH(QString, logLine);

    FakeHttpServer server;
    int polls = 0;
    QElapsedTimer clock;
    clock.start();
    QList<qint64> pollTimes;
    server.setHandler([&](const RecordedRequest& request) -> FakeResponse {
        if (request.path.endsWith("/start"))
            return {201, startBody(sessionId)};
        if (request.path.endsWith("/status")) {
            pollTimes.append(clock.elapsed());
            // The index stops at the last reply but the counter runs on. With two replies, polls
            // 0, 1 and 2 get entries 0, 1 and 1, and polls ends at 3, so a surplus poll shows up
            // in the count compared below.
            return statusReplies.at(std::min<qsizetype>(polls++, statusReplies.size() - 1));
        }
        // Whatever is neither a start nor a status request is answered as a claim.
        return claimReply;
    });
    PairingService service(server.baseUrl(), QStringLiteral("tavo-plin"));
    const PairingRun run = runPairing(service);

    QCOMPARE(run.states, states);
    QCOMPARE(service.state(), states.last());
    QCOMPARE(run.failure, failure);
    if (failure.isEmpty()) {
        QVERIFY(run.result);
        QCOMPARE(run.result->employeeName, QStringLiteral("Marie Curie"));
        QCOMPARE(run.result->apiKey, QString::fromUtf8(kApiKey));
    } else {
        QVERIFY(!run.result);
    }
    // An exact match: fewer polls would mean a scripted reply was skipped, more would mean polling
    // went on after a final status.
    QCOMPARE(polls, statusReplies.size());
    // Polls 2.5 s apart (a coarse timer may fire up to 5 % early).
    for (qsizetype i = 1; i < pollTimes.size(); ++i)
        QVERIFY2(pollTimes[i] - pollTimes[i - 1] >= 2375,
                 qPrintable(QString::number(pollTimes[i] - pollTimes[i - 1])));

    // Encoded here independently of the service; an id such as sess-1 comes out unchanged.
    const QByteArray encodedId = QUrl::toPercentEncoding(QString::fromUtf8(sessionId));
    const QList<RecordedRequest>& requests = server.requests();
    const RecordedRequest& start = requests.first();
    QCOMPARE(start.method, QByteArray("POST"));
    QCOMPARE(start.path, QByteArray("/api/v1/pairing/sessions/start"));
    QCOMPARE(start.header("content-type"), QByteArray("application/json"));
    QCOMPARE(QJsonDocument::fromJson(start.body).object(), QJsonObject({{"app_slug", "tavo-plin"}}));
    for (const RecordedRequest& request : requests) {
        // Holds for start, status and claim alike: the claim token is expected in the claim's
        // body, not in a header.
        QVERIFY(!request.hasHeader("authorization"));
        if (request.path.endsWith("/status")) {
            QCOMPARE(request.method, QByteArray("GET"));
            // Compares the raw target, so an unencoded id or an added query would fail.
            QCOMPARE(request.target, "/api/v1/pairing/sessions/" + encodedId + "/status");
            QVERIFY(!request.hasHeader("content-type"));
        }
    }
    if (states.contains(PairingState::claiming)) {
        // The claim must also be the last request of the run, so a poll sent after it fails the
        // checks below.
        const RecordedRequest& claim = requests.last();
        QCOMPARE(claim.method, QByteArray("POST"));
        QCOMPARE(claim.target, "/api/v1/pairing/sessions/" + encodedId + "/claim");
        QCOMPARE(claim.header("content-type"), QByteArray("application/json"));
        QCOMPARE(QJsonDocument::fromJson(claim.body).object(),
                 QJsonObject({{"claim_token", QString::fromUtf8(kClaimToken)}}));
    }
    // Compares the beginning of a line only, as the message may go on with details of the error.
    if (!logLine.isEmpty())
        QVERIFY2(std::any_of(g_log.begin(), g_log.end(),
                             [&](const QString& line) { return line.startsWith(logLine); }),
                 qPrintable(g_log.join(u'\n')));
    // Checked in every row, including those where a claim fails with the key in its body.
    for (const QString& line : std::as_const(g_log)) {
        QVERIFY(!line.contains(QString::fromUtf8(kClaimToken)));
        QVERIFY(!line.contains(QString::fromUtf8(kApiKey)));
    }
}

// The body is that of a good start reply, so the status code alone makes the difference: 201 is
// accepted and 200 is not.
void TestPairingService::startAnswered200IsAnError() {
    FakeHttpServer server;
    server.respond({200, startBody("sess-1")});
    PairingService service(server.baseUrl(), QStringLiteral("tavo-plin"));
    const PairingRun run = runPairing(service);
    QVERIFY(run.pairingException);
    // The whole body, but the claim token never reaches a screen or a log.
    QString shown = QString::fromUtf8(startBody("sess-1"));
    // The expected text is the same body with just the token replaced, so masking must leave the
    // other members readable.
    shown.replace(QString::fromUtf8(kClaimToken), QStringLiteral("***"));
    QCOMPARE(run.failure, "Failed to start pairing session: 200 " + shown);
    QCOMPARE(run.states, (States{PairingState::starting, PairingState::error}));
    QVERIFY(!service.startResult());
    // One request means that no poll followed the failed start.
    QCOMPARE(server.requests().size(), 1);
}

void TestPairingService::startRefusedConnection() {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    // The system picked a free port for the probe; closing it leaves that port with no listener,
    // so a connection to it is refused.
    probe.close();
    PairingService service(QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("tavo-plin"));
    PairingRun run;
    service.setOnStateChanged([&run](PairingState state) { run.states.append(state); });
    try {
        runTask(service.performFullPairing());
    } catch (const TransportError& error) {
        run.failure = error.toString();
    }
    QVERIFY2(run.failure.contains(QLatin1String("Connection refused")), qPrintable(run.failure));
    QCOMPARE(run.states, (States{PairingState::starting, PairingState::error}));
}

void TestPairingService::startIsNotRedirected() {
    // A redirect is the server's answer: followed, it would send the
    // request to wherever the Location header points.
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest& request) -> FakeResponse {
        // The redirect target would give a perfectly good start reply, so a client that followed
        // it would move on to waitingApproval and fail the checks below.
        if (request.path == "/elsewhere")
            return {201, startBody("sess-1")};
        FakeResponse moved{302, "moved", "text/plain"};
        moved.extraHeaders.append(QPair<QByteArray, QByteArray>("Location", "/elsewhere"));
        return moved;
    });
    PairingService service(server.baseUrl(), QStringLiteral("tavo-plin"));
    const PairingRun run = runPairing(service);
    QVERIFY(run.pairingException);
    QCOMPARE(run.failure, QStringLiteral("Failed to start pairing session: 302 moved"));
    QCOMPARE(run.states, (States{PairingState::starting, PairingState::error}));
    QCOMPARE(server.requests().size(), 1);
}

void TestPairingService::silentServerTimesOut() {
    SilentServer server;
    PairingService service(server.baseUrl(), QStringLiteral("tavo-plin"));
    // Pins the default of ten seconds before it is shortened to keep the test quick.
    QCOMPARE(service.requestTimeout(), std::chrono::milliseconds(10000));
    service.setRequestTimeout(std::chrono::milliseconds(300));
    PairingRun run;
    service.setOnStateChanged([&run](PairingState state) { run.states.append(state); });
    QElapsedTimer elapsed;
    elapsed.start();
    // Kept as an exception_ptr because isConnectionError and detectErrorType take one, while the
    // type check needs the exception thrown again.
    std::exception_ptr failure;
    try {
        runTask(service.performFullPairing());
    } catch (...) {
        failure = std::current_exception();
    }
    QVERIFY(failure);
    // Staying under the ten-second default shows that the shorter time-out was the one applied.
    QVERIFY2(elapsed.elapsed() < 10000, qPrintable(QString::number(elapsed.elapsed())));
    try {
        std::rethrow_exception(failure);
    } catch (const TransportError& error) {
        QVERIFY(error.isTimeout());
    }
    QVERIFY(isConnectionError(failure));
    QCOMPARE(detectErrorType(failure), ConnectionErrorType::serverUnavailable);
    QCOMPARE(run.states, (States{PairingState::starting, PairingState::error}));
}

void TestPairingService::serviceGoneWithRequestsInFlight_data() {
    QTest::addColumn<bool>("startAnswered");
    // The start request is still waiting: it ends by its time-out.
    QTest::newRow("during start") << false;
    // Polls are waiting: the pairing ends as cancelled; the polls end by
    // their time-out and log nothing.
    QTest::newRow("during polls") << true;
}

// Destroys the service at a chosen moment and checks that the caller's task still ends with an
// error instead of waiting forever.
void TestPairingService::serviceGoneWithRequestsInFlight() {
    QFETCH(bool, startAnswered);
    DeferredHttpServer server;
    // Requests now pile up in held() until release() is called, which fixes the moment at which
    // the service is destroyed.
    server.setAutomatic(false);
    server.setHandler([](const RecordedRequest&) -> FakeResponse { return {201, startBody("sess-1")}; });
    auto service = std::make_unique<PairingService>(server.baseUrl(), QStringLiteral("tavo-plin"));
    service->setRequestTimeout(std::chrono::milliseconds(300));
    std::optional<QString> failure;
    // Captures nothing and takes what it needs as parameters, which are stored in the coroutine
    // itself. The output stays unset while the task runs, turns into an empty string on success
    // and holds the error text on failure.
    auto watch = [](QCoro::Task<PairingClaimResult> task, std::optional<QString>* out) -> QCoro::Task<> {
        try {
            co_await std::move(task);
            *out = QString();
        } catch (const std::exception& error) {
            *out = QString::fromUtf8(error.what());
        }
    };
    QCoro::Task<> watching = watch(service->performFullPairing(), &failure);
    QTRY_COMPARE(server.held().size(), 1);
    if (startAnswered) {
        // Answers the start request, so the next request to be held is a poll.
        server.release();
        QTRY_VERIFY(!server.held().isEmpty()); // the first poll
    }
    service.reset();
    QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), 5000);
    QVERIFY2(failure->contains(startAnswered ? QStringLiteral("Cancelled") : QStringLiteral("timed out")),
             qPrintable(*failure));
    // Let the held polls reach their time-out with the service gone.
    QTest::qWait(600);
    for (const QString& line : std::as_const(g_log))
        QVERIFY2(!line.contains(QLatin1String("Poll")), qPrintable(line));
}

void TestPairingService::maskSecrets_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("shown");
    // The token contains an escaped quote, so masking must not take that quote for the end of the
    // string.
    QTest::newRow("both members, order and spacing kept")
        << R"({"session_id":"s", "claim_token" : "t\"x", "api_key":"k","n":1})"
        << R"({"session_id":"s", "claim_token" : "***", "api_key":"***","n":1})";
    // A value of any type is replaced whole by one string, nested object included. The name has to
    // match in full, so api_keys is left alone.
    QTest::newRow("nested and not a string")
        << R"({"data":{"api_key":{"v":["a"]},"claim_token":5},"api_keys":"kept"})"
        << R"({"data":{"api_key":"***","claim_token":"***"},"api_keys":"kept"})";
    QTest::newRow("a value that reads like the name") << R"({"error":"api_key","x":"claim_token"})"
                                                      << R"({"error":"api_key","x":"claim_token"})";
    QTest::newRow("escaped member name") << R"({"api\u005fkey":"k"})" << R"({"api\u005fkey":"***"})";
    QTest::newRow("not JSON") << R"(api_key: "k")" << R"(api_key: "k")";
    QTest::newRow("array") << R"([{"api_key":"k"}])" << R"([{"api_key":"k"}])";
}

void TestPairingService::maskSecrets() {
    QFETCH(QString, body);
    QFETCH(QString, shown);
    // The leading colons are needed: inside the class the plain name means this slot, which hides
    // the free function.
    QCOMPARE(::maskSecrets(body), shown);
}

// What a poll makes of a status body: a final status, still pending, or a
// reply that is not a status reply at all.
void TestPairingService::statusReplies_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("final"); // "" pending, "!" refused as malformed
    QTest::newRow("approved") << QByteArray(R"({"status":"APPROVED"})") << "APPROVED";
    QTest::newRow("rejected") << QByteArray(R"({"status":"REJECTED","extra":1})") << "REJECTED";
    QTest::newRow("expired") << QByteArray(R"({"status":"EXPIRED"})") << "EXPIRED";
    QTest::newRow("pending") << QByteArray(R"({"status":"PENDING"})") << "";
    // The comparison is case-sensitive, so lower-case "approved" counts as an unknown word and
    // must not release the claim.
    QTest::newRow("unknown word: still pending") << QByteArray(R"({"status":"approved"})") << "";
    QTest::newRow("status not a string") << QByteArray(R"({"status":1})") << "!";
    QTest::newRow("no status") << QByteArray(R"({})") << "!";
    QTest::newRow("an array") << QByteArray(R"(["APPROVED"])") << "!";
    QTest::newRow("not JSON") << QByteArray("APPROVED") << "!";
}

void TestPairingService::statusReplies() {
    QFETCH(QByteArray, body);
    QFETCH(QString, final);
    // Both ways out check the same column. Without an exception, a pending status becomes an empty
    // string and can never equal "!"; with one, anything but "!" fails.
    try {
        const std::optional<QString> status = pairingFinalStatus(body);
        QCOMPARE(status.value_or(QString()), final);
    } catch (const PairingFormatError&) {
        QCOMPARE(final, QStringLiteral("!"));
    }
}

void TestPairingService::expiryReachedWithoutRequest_data() {
    QTest::addColumn<QString>("expiresAt");
    QTest::addColumn<int>("statusRequests");
    // Pending until the device clock passes the expiry: the tick after it sends nothing.
    QTest::newRow("expires while pending") << QStringLiteral("2030-01-01T11:00:01+01:00") << 1;
    // A device clock ahead of the server's by more than the session's lifetime.
    QTest::newRow("already past on this device") << QStringLiteral("2030-01-01T09:59:59Z") << 0;
}

void TestPairingService::expiryReachedWithoutRequest() {
    QFETCH(QString, expiresAt);
    QFETCH(int, statusRequests);
    FakeHttpServer server;
    server.setHandler([&](const RecordedRequest& request) -> FakeResponse {
        if (request.path.endsWith("/start"))
            return {201, startBody("sess-1", expiresAt)};
        // Once the device has seen "PENDING", its clock moves past the expiry.
        Clock::fix(kNow.addSecs(2));
        return statusReply("PENDING");
    });
    PairingService service(server.baseUrl(), QStringLiteral("tavo-plin"));
    const PairingRun run = runPairing(service);
    QVERIFY(run.pairingException);
    QCOMPARE(run.failure, QStringLiteral("Session expired"));
    QCOMPARE(run.states,
             (States{PairingState::starting, PairingState::waitingApproval, PairingState::expired}));
    // Tells an expiry found by the device from one reported by the server, which would have taken
    // another status request.
    QCOMPARE(countPath(server, "/status"), statusRequests);
    QCOMPARE(countPath(server, "/claim"), 0);
}

void TestPairingService::pollsAreNotSerialised() {
    // The first status reply is held back until the claim arrives: the
    // pairing can only finish if the next tick polls regardless.
    FakeHttpServer server;
    int polls = 0;
    // Runs inside the handler of the first status request, so the server and the service go on
    // working while that reply is pending.
    QEventLoop held;
    connect(&server, &FakeHttpServer::requestReceived, &held, [&held](const RecordedRequest& request) {
        // The quit is queued, so it takes effect after the current signal delivery has returned
        // and not in the middle of it.
        if (request.path.endsWith("/claim"))
            QMetaObject::invokeMethod(&held, &QEventLoop::quit, Qt::QueuedConnection);
    });
    server.setHandler([&](const RecordedRequest& request) -> FakeResponse {
        if (request.path.endsWith("/start"))
            return {201, startBody("sess-1")};
        if (request.path.endsWith("/claim"))
            return {200, kClaimBody};
        if (++polls == 1) {
            // A way out if no claim comes: a service that waited for its first poll would
            // otherwise hang here. It would then receive REJECTED and fail the test.
            QTimer::singleShot(10000, &held, &QEventLoop::quit);
            held.exec();
            // Arrives after the outcome: ignored.
            return statusReply("REJECTED");
        }
        return statusReply("APPROVED");
    });
    PairingService service(server.baseUrl(), QStringLiteral("tavo-plin"));
    const PairingRun run = runPairing(service);
    QCOMPARE(run.failure, QString());
    // One poll held back and one approved; a third would mean that polling outlived the approval.
    QCOMPARE(polls, 2);
    QCOMPARE(service.state(), PairingState::completed);
    // Gives the late REJECTED time to arrive; it must not change the completed state.
    QTest::qWait(100);
    QCOMPARE(service.state(), PairingState::completed);
}

void TestPairingService::cancelWhileWaiting() {
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest& request) -> FakeResponse {
        if (request.path.endsWith("/start"))
            return {201, startBody("sess-1")};
        return statusReply("PENDING");
    });
    PairingService service(server.baseUrl(), QStringLiteral("tavo-plin"));
    connect(&server, &FakeHttpServer::requestReceived, &service, [&service](const RecordedRequest& request) {
        // Cancelling 50 ms after the poll reaches the server leaves time for its PENDING reply, so
        // the cancel falls in the wait before the next tick.
        if (request.path.endsWith("/status"))
            QTimer::singleShot(50, &service, &PairingService::cancel);
    });
    const PairingRun run = runPairing(service);
    QVERIFY(run.pairingException);
    QCOMPARE(run.failure, QStringLiteral("Cancelled"));
    // A cancelled pairing returns to idle, not to error, although the caller still gets an
    // exception.
    QCOMPARE(run.states, (States{PairingState::starting, PairingState::waitingApproval, PairingState::idle}));
    QVERIFY(service.isCancelled());
    // The poll timer is gone: no tick follows.
    QTest::qWait(PairingService::pollIntervalMs + 500);
    QCOMPARE(countPath(server, "/status"), 1);
    QCOMPARE(run.states.size(), 3);
}

// Creates a QCoreApplication without a GUI, which supplies the event loop needed by the network
// code and timers.
QTEST_GUILESS_MAIN(TestPairingService)
#include "test_pairing_service.moc"
