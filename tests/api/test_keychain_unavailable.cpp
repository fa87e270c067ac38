// A session without a Secret Service: the store refuses every write, and
// activation must then leave the device as it was.
#include "domain/auth/auth_controller.h"
#include "domain/auth/pairing_controller.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "shared/auth/pairing_service.h"
#include "test_env.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

class TestKeychainUnavailable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_keychain_unavailable"); }

    // setApiKey() has to pass the store's exception on to its caller and must not keep "key-1" in
    // memory, or the key would work until the next start and then vanish.
    void refusedKeyIsNotUsed() {
        ApiService api{SecureStore(QStringLiteral("tavo_plin_test_keychain_unavailable"))};
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, runTask(api.setApiKey(QStringLiteral("key-1"))));
        QVERIFY(!api.hasApiKey());
    }

    void activationFailsWhenTheKeyCannotBeStored() {
        FakeHttpServer server;
        // The server side approves everything: the start call gets a session, the first status
        // poll gets APPROVED, and any other path gets the claim reply with a key. That leaves
        // storing the key as the only step that can fail.
        server.setHandler([](const RecordedRequest& request) -> FakeResponse {
            if (request.path.endsWith("/start"))
                return {201,
                        QJsonDocument(
                            QJsonObject{{"session_id", "s"},
                                        {"pairing_code", "ABC123"},
                                        {"claim_token", "token"},
                                        {"expires_at",
                                         QDateTime::currentDateTimeUtc().addSecs(300).toString(Qt::ISODate)}})
                            .toJson(QJsonDocument::Compact)};
            if (request.path.endsWith("/status"))
                return {200, R"({"status":"APPROVED"})"};
            return {200, R"({"employee_id":"e","employee_name":"Marie Curie","api_key":"key-1",)"
                         R"("app_slug":"tavo-plin","company_id":"c"})"};
        });
        Environment::setCurrent(Environment({{QStringLiteral("TKS_BASE_URL"), server.baseUrl()}}));
        ApiService api{SecureStore(QStringLiteral("tavo_plin_test_keychain_unavailable"))};
        // The controller gets plain pointers to both objects, so they are declared first and
        // destroyed after it.
        AuthController auth(&api);
        PairingController controller(&api, &auth);
        QSignalSpy activated(&controller, &PairingController::activated);

        // The refusal does not come out of startPairing() as an exception; it shows only as the
        // error state and its message.
        runTask(controller.startPairing());
        QCOMPARE(controller.state(), PairingState::error);
        QVERIFY2(controller.errorMessage().contains(QStringLiteral("Secure store unavailable")),
                 qPrintable(controller.errorMessage()));
        QCOMPARE(activated.count(), 0);
        QVERIFY(!api.hasApiKey());
        // A name left in the preferences would be picked up at the next start, showing an employee
        // on a device that has no key.
        QVERIFY(!QSettings().contains(QLatin1String(kEmployeeNameKey)));
        QCOMPARE(auth.employeeName(), QString());
    }
};

// Takes the place of the QTest main macros because the variable has to be set before anything
// connects to the session bus. The result of qExec is the number of failed tests, so a failure
// gives a nonzero exit code.
int main(int argc, char* argv[]) {
    // No session bus at all, whatever the test runner was given.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavo-plin-no-bus");
    QCoreApplication app(argc, argv);
    TestKeychainUnavailable test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_keychain_unavailable.moc"
