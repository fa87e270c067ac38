/*
 * Follows a device through its pairing life: starting a session, waiting for approval, claiming
 * the credentials, storing them, and later logging out. A fake server plays the pairing service,
 * and PairingController drives the steps and hands the result to AuthController and ApiService.
 * What matters throughout is order and completeness: listeners are told only after the data is
 * stored, and a failed or cancelled attempt leaves nothing behind. The clock is fixed so that
 * expiry is decided by the times written here, while timers still run in real time.
 */
#include "domain/auth/auth_controller.h"
#include "domain/auth/pairing_controller.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "fake_http_server.h"
#include "memory_secure_store.h"
#include "run_task.h"
#include "shared/auth/pairing_service.h"
#include "shared/utils/clock.h"
#include "test_env.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {
const QString kStoreService = QStringLiteral("tavo_plin_test_pairing_controller");
// Every expiry in the tests is read against this moment. kFuture is five minutes later and so
// still open, whereas 09:59, used for the retry, is a minute past.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2030-01-01T10:00:00Z"), Qt::ISODate);
const QString kFuture = QStringLiteral("2030-01-01T10:05:00Z");
// failuresStoreNothing_data cuts the company_id member out by its exact text, so a change in its
// spelling or position here must be repeated there.
const QByteArray kClaimBody =
    R"({"employee_id":"emp-1","employee_name":"Marie Curie","api_key":"key-123","app_slug":"tavo-plin","company_id":"co-1"})";

// The session id is derived from the code, "ABC123" giving "sess-ABC123", so two sessions with
// different codes also have different ids.
QByteArray startBody(const QString& code, const QString& expiresAt) {
    return QJsonDocument(QJsonObject{{"session_id", QString("sess-" + code)},
                                     {"pairing_code", code},
                                     {"claim_token", "token"},
                                     {"expires_at", expiresAt}})
        .toJson(QJsonDocument::Compact);
}

// The status is placed between two raw strings that supply the quotes around it: APPROVED becomes
// {"status":"APPROVED"}.
FakeResponse statusReply(const QByteArray& status) {
    return {200, R"({"status":")" + status + R"("})"};
}

// The setting holds for the whole process and stays until replaced, so a test that pairs calls
// this with its own server's address before it builds the controller.
void usePairingServer(const QString& baseUrl) {
    Environment::setCurrent(Environment({{QStringLiteral("TKS_BASE_URL"), baseUrl}}));
}

// Compares only the end of the path, so the session id in the middle does not matter.
int countPath(const FakeHttpServer& server, const QByteArray& suffix) {
    int n = 0;
    for (const RecordedRequest& request : server.requests())
        n += request.path.endsWith(suffix) ? 1 : 0;
    return n;
}
} // namespace

class TestPairingController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_pairing_controller"); }
    void init();
    // QTest calls this after a failed test too, so the fixed clock does not leak into the next
    // one.
    void cleanup() { Clock::reset(); }

    void successStoresThenOpensDashboard();
    void failuresStoreNothing_data();
    void failuresStoreNothing();
    void retryOpensANewSession();
    void closingTheRouteCancels();
    void logoutForgetsInOrder();
    void logoutRefusedByTheStoreKeepsTheSession();

private:
    // Replaced before each test. The controllers are locals of the tests and hold a plain pointer
    // to it, so they are gone before it is.
    std::unique_ptr<ApiService> m_api;
};

// Brings the device back to "never activated". The preferences and the stored key are cleared
// before the new ApiService is initialised, because init() would otherwise load what an earlier
// test left. If the last check fails, QTest does not run the test itself.
void TestPairingController::init() {
    Clock::fix(kNow);
    QSettings().clear();
    runTask(SecureStore(kStoreService).remove(QStringLiteral("api_key")));
    m_api = std::make_unique<ApiService>(SecureStore(kStoreService));
    runTask(m_api->init(Environment()));
    QVERIFY(!m_api->hasApiKey());
}

void TestPairingController::successStoresThenOpensDashboard() {
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest& request) -> FakeResponse {
        if (request.path.endsWith("/start"))
            return {201, startBody("ABC123", kFuture)};
        if (request.path.endsWith("/status"))
            return statusReply("APPROVED");
        return {200, kClaimBody};
    });
    usePairingServer(server.baseUrl());
    AuthController auth(m_api.get());
    PairingController controller(m_api.get(), &auth);

    QStringList events;
    connect(&controller, &PairingController::stateChanged, this,
            [&](PairingState state) { events << pairingStateName(state); });
    // The checks sit inside the slot because they concern the moment of the signal; after
    // startPairing() returns they would pass in any order. A failed check here leaves only the
    // lambda, but the test is still marked as failed.
    connect(&auth, &AuthController::employeeNameChanged, this, [&](const QString& name) {
        // The name is set only once the preference and the key are stored.
        events << "name " + name;
        QCOMPARE(QSettings().value("employee_name").toString(), QStringLiteral("Marie Curie"));
        QVERIFY(m_api->hasApiKey());
    });
    connect(&controller, &PairingController::activated, this, [&] {
        events << QStringLiteral("activated");
        QCOMPARE(auth.employeeName(), QStringLiteral("Marie Curie"));
    });

    runTask(controller.startPairing());
    // The completed state is announced before the name and before activated. Code that needs the
    // stored credentials should therefore wait for activated and not for the state.
    QCOMPARE(events,
             (QStringList{"PairingState.starting", "PairingState.waitingApproval", "PairingState.claiming",
                          "PairingState.completed", "name Marie Curie", "activated"}));
    QCOMPARE(controller.pairingCode(), QStringLiteral("ABC123"));
    QCOMPARE(controller.expiry(), QDateTime::fromString(kFuture, Qt::ISODate));
    QCOMPARE(controller.errorMessage(), QString());
    QCOMPARE(runTask(SecureStore(kStoreService).read(QStringLiteral("api_key"))),
             std::optional<QString>("key-123"));
    // The key belongs in the secure store only; the preferences get just the name.
    QVERIFY(!QSettings().contains("api_key"));
    QCOMPARE(server.requests().first().path, QByteArray("/api/v1/pairing/sessions/start"));
    QCOMPARE(QJsonDocument::fromJson(server.requests().first().body).object().value("app_slug").toString(),
             QStringLiteral("tavo-plin"));
}

// Each row breaks one step: the approval, the expiry, the claim, the content of the claim, or the
// connection itself. The claim reply stays good where the attempt should end earlier, so a claim
// made in spite of a rejection would store a key and be noticed.
void TestPairingController::failuresStoreNothing_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<FakeResponse>("claimReply");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<PairingState>("state");
    QTest::addColumn<QString>("message"); // a prefix

    const FakeResponse goodClaim{200, kClaimBody};
    QTest::newRow("rejected") << QByteArray("REJECTED") << goodClaim << false << PairingState::rejected
                              << "Session rejected by admin";
    QTest::newRow("expired") << QByteArray("EXPIRED") << goodClaim << false << PairingState::expired
                             << "Session expired";
    QTest::newRow("claim refused") << QByteArray("APPROVED") << FakeResponse{500, "oops", "text/plain"}
                                   << false << PairingState::error << "Failed to claim credentials: 500 oops";
    // The copy leaves kClaimBody as it was for the other rows. The claim then succeeds as HTTP and
    // fails on decoding, which must also end in the error state.
    QByteArray noCompany = kClaimBody;
    noCompany.replace(R"(,"company_id":"co-1")", "");
    QTest::newRow("claim without company_id")
        << QByteArray("APPROVED") << FakeResponse{200, noCompany} << false << PairingState::error
        << "PairingClaimResult: missing required key 'company_id'";
    QTest::newRow("server down") << QByteArray() << goodClaim << true << PairingState::error
                                 << "SocketException: Connection refused";
}

void TestPairingController::failuresStoreNothing() {
    QFETCH(QByteArray, status);
    QFETCH(FakeResponse, claimReply);
    QFETCH(bool, serverDown);
    QFETCH(PairingState, state);
    QFETCH(QString, message);

    FakeHttpServer server;
    server.setHandler([&](const RecordedRequest& request) -> FakeResponse {
        if (request.path.endsWith("/start"))
            return {201, startBody("ABC123", kFuture)};
        if (request.path.endsWith("/status"))
            return statusReply(status);
        return claimReply;
    });
    QString baseUrl = server.baseUrl();
    if (serverDown) {
        // Listening makes the system pick a free port. The probe closes at the end of this block,
        // so a later connection to that port is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    }
    usePairingServer(baseUrl);
    AuthController auth(m_api.get());
    PairingController controller(m_api.get(), &auth);
    QSignalSpy activated(&controller, &PairingController::activated);

    runTask(controller.startPairing());
    QCOMPARE(controller.state(), state);
    // Only the beginning is compared, as the column holds a prefix and a socket error may go on
    // with more detail. QVERIFY2 prints the actual message if it does not match.
    QVERIFY2(controller.errorMessage().startsWith(message), qPrintable(controller.errorMessage()));
    QCOMPARE(activated.count(), 0);
    QVERIFY(!m_api->hasApiKey());
    QVERIFY(!QSettings().contains("employee_name"));
    QCOMPARE(auth.employeeName(), QString());
    // Reads the store itself, as hasApiKey() speaks only for the object in memory.
    QCOMPARE(runTask(SecureStore(kStoreService).read(QStringLiteral("api_key"))), std::nullopt);
}

void TestPairingController::retryOpensANewSession() {
    // The first session is already past on this device's clock; the second is approved.
    FakeHttpServer server;
    int starts = 0;
    server.setHandler([&](const RecordedRequest& request) -> FakeResponse {
        // The first start gets a session that expired a minute before the fixed time, and later
        // ones get an open session.
        if (request.path.endsWith("/start"))
            return ++starts == 1 ? FakeResponse{201, startBody("AAA111", "2030-01-01T09:59:00Z")}
                                 : FakeResponse{201, startBody("BBB222", kFuture)};
        if (request.path.endsWith("/status"))
            return statusReply("APPROVED");
        return {200, kClaimBody};
    });
    usePairingServer(server.baseUrl());
    AuthController auth(m_api.get());
    PairingController controller(m_api.get(), &auth);
    QSignalSpy expiries(&controller, &PairingController::expiryChanged);
    QSignalSpy messages(&controller, &PairingController::errorMessageChanged);

    runTask(controller.startPairing());
    QCOMPARE(controller.state(), PairingState::expired);
    QCOMPARE(controller.errorMessage(), QStringLiteral("Session expired"));
    // The code of the dead session remains until a new one replaces it.
    QCOMPARE(controller.pairingCode(), QStringLiteral("AAA111"));
    PairingService* first = controller.service();

    runTask(controller.startPairing());
    QCOMPARE(controller.state(), PairingState::completed);
    QVERIFY(controller.service() != first);
    QCOMPARE(controller.pairingCode(), QStringLiteral("BBB222"));
    QCOMPARE(controller.expiry(), QDateTime::fromString(kFuture, Qt::ISODate));
    QCOMPARE(controller.errorMessage(), QString());
    // The error message is cleared when the new attempt begins.
    QCOMPARE(messages.count(), 2);
    // Set, cleared while the second session starts, set again.
    QCOMPARE(expiries.count(), 3);
    QCOMPARE(starts, 2);
    // One poll for two sessions: it belongs to the second, so the first was found to be expired
    // without asking the server.
    QCOMPARE(countPath(server, "/status"), 1);
}

void TestPairingController::closingTheRouteCancels() {
    FakeHttpServer server;
    server.setHandler([](const RecordedRequest& request) -> FakeResponse {
        if (request.path.endsWith("/start"))
            return {201, startBody("ABC123", kFuture)};
        return statusReply("PENDING");
    });
    usePairingServer(server.baseUrl());
    AuthController auth(m_api.get());
    PairingController controller(m_api.get(), &auth);
    // The task is kept instead of being run to its end, since with a reply of PENDING it would go
    // on polling. It has to stay alive while the test closes the controller under it.
    QCoro::Task<> attempt = controller.startPairing();
    // Turns the event loop until the first poll has reached the server, so the close falls in the
    // wait for approval.
    QTRY_COMPARE(countPath(server, "/status"), 1);
    QCOMPARE(controller.state(), PairingState::waitingApproval);

    controller.onClose();
    QCOMPARE(controller.state(), PairingState::idle);
    // Checked without returning to the event loop: onClose() must finish the waiting attempt at
    // once, not at the next poll.
    QVERIFY(attempt.isReady());
    QCOMPARE(controller.errorMessage(), QString());
    // Waits half a second longer than a poll interval. A timer that outlived the close would send
    // a second request in that time and raise the count to 2.
    QTest::qWait(PairingService::pollIntervalMs + 500);
    QCOMPARE(countPath(server, "/status"), 1);
    QCOMPARE(controller.state(), PairingState::idle);
}

void TestPairingController::logoutForgetsInOrder() {
    QSettings().setValue("employee_name", "Marie Curie");
    runTask(m_api->setApiKey(QStringLiteral("key-123")));
    AuthController auth(m_api.get());
    // Loads the name from the preferences, as at a start of the application. This is how the test
    // gets a logged-in session without pairing.
    auth.onInit();
    QCOMPARE(auth.employeeName(), QStringLiteral("Marie Curie"));

    QStringList events;
    connect(&auth, &AuthController::employeeNameChanged, this, [&](const QString& name) {
        events << "name " + name;
        // By the time listeners hear of the empty name, the preference and the key must both be
        // gone, so whatever they read then agrees with the signal.
        QVERIFY(!QSettings().contains("employee_name"));
        QVERIFY(!m_api->hasApiKey());
    });
    connect(&auth, &AuthController::loggedOut, this, [&] { events << QStringLiteral("loggedOut"); });
    runTask(auth.logout());
    QCOMPARE(events, (QStringList{"name ", "loggedOut"}));
    QCOMPARE(runTask(SecureStore(kStoreService).read(QStringLiteral("api_key"))), std::nullopt);

    // A fresh session finds nothing.
    AuthController next(m_api.get());
    // The second controller has no memory of the first, so an empty name here means the
    // preferences were really cleared.
    next.onInit();
    QCOMPARE(next.employeeName(), QString());
}

void TestPairingController::logoutRefusedByTheStoreKeepsTheSession() {
    // The test and the store inside ApiService share this backend, so the test can make removal
    // fail midway and look at the entries directly.
    auto backend = std::make_shared<MemorySecureStore>();
    ApiService api(memoryStore(backend));
    runTask(api.init(Environment()));
    runTask(api.setApiKey(QStringLiteral("key-123")));
    QSettings().setValue("employee_name", "Marie Curie");
    AuthController auth(&api);
    auth.onInit();
    QSignalSpy loggedOut(&auth, &AuthController::loggedOut);
    QSignalSpy nameChanged(&auth, &AuthController::employeeNameChanged);

    backend->refuseRemove = true;
    try {
        runTask(auth.logout());
        // Reached only if logout() swallowed the error; the user would then believe the key was
        // gone while it was still stored.
        QFAIL("logout did not report the refusal");
    } catch (const SecureStoreError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), MemorySecureStore::refusal());
    }
    // Nothing forgotten: the device is still activated, here and at the next start.
    QVERIFY(api.hasApiKey());
    // The backend files an entry under a service name, a slash and the key name.
    QCOMPARE(backend->entries.value(QStringLiteral("tavo_plin_test/api_key")), QStringLiteral("key-123"));
    QCOMPARE(auth.employeeName(), QStringLiteral("Marie Curie"));
    // The name must survive as well. Had logout() dropped it without managing to remove the key,
    // the device would be left half logged out.
    QCOMPARE(QSettings().value("employee_name").toString(), QStringLiteral("Marie Curie"));
    QCOMPARE(loggedOut.count(), 0);
    QCOMPARE(nameChanged.count(), 0);

    // Once the store works again, logout goes through.
    backend->refuseRemove = false;
    // The same controller is used again, so a refused logout must not leave it in a state that
    // blocks the next try.
    runTask(auth.logout());
    QCOMPARE(loggedOut.count(), 1);
    QVERIFY(!api.hasApiKey());
    QVERIFY(backend->entries.isEmpty());
    QVERIFY(!QSettings().contains("employee_name"));
}

QTEST_MAIN(TestPairingController)
#include "test_pairing_controller.moc"
