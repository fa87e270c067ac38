/*
 * Checks where the API key is kept and when it moves or disappears. Every helper builds a new
 * SecureStore handle, and initHasKey also builds a new ApiService, so a value seen again has come
 * out of the store and not out of an object's memory. Two places can hold a key, the store and
 * QSettings, and the tests follow it between them. Since both outlast a test, init() empties them
 * before each one.
 */
#include "domain/app/app_migrations.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "run_task.h"
#include "shared/utils/secure_store.h"
#include "test_env.h"

#include <QSettings>
#include <QtTest>

// Runs against the real Secret Service (ctest runs under scripts/with-keyring),
// in a service name of its own so that no other test sees these entries.
namespace {
SecureStore store() {
    return SecureStore(QStringLiteral("tavo_plin_test_keychain"));
}

std::optional<QString> stored(const QString& key) {
    return runTask(store().read(key));
}

// Plays an application start: a new ApiService knows only what init() loads. Calling it can change
// state, because init() also moves a key left in the preferences into the store.
bool initHasKey() {
    ApiService api(store());
    runTask(api.init(Environment()));
    return api.hasApiKey();
}
} // namespace

class TestKeychain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_keychain"); }
    void init() {
        QSettings().clear();
        // Store entries survive the process, so a failed run can leave some behind. A test that
        // writes under a new name must add that name here.
        for (const char* key : {"api_key", "tavo_korm_credentials", "round_trip"})
            runTask(store().remove(QLatin1String(key)));
    }

    void storeRoundTrip();
    void apiKeyLifecycle();
    void legacyPreferencesKeyMovesToStore();
    void migrationOneDeletesLegacyCredentials();
};

void TestKeychain::storeRoundTrip() {
    QCOMPARE(stored(QStringLiteral("round_trip")), std::nullopt);
    runTask(store().write(QStringLiteral("round_trip"), QStringLiteral("clé:é/ü")));
    QCOMPARE(stored(QStringLiteral("round_trip")), std::optional<QString>(QStringLiteral("clé:é/ü")));
    runTask(store().remove(QStringLiteral("round_trip")));
    QCOMPARE(stored(QStringLiteral("round_trip")), std::nullopt);
    // Removing what is not there is not an error.
    runTask(store().remove(QStringLiteral("round_trip")));
}

void TestKeychain::apiKeyLifecycle() {
    QVERIFY(!initHasKey());

    ApiService api(store());
    runTask(api.init(Environment()));
    runTask(api.setApiKey(QStringLiteral("key-123")));
    QVERIFY(api.hasApiKey());
    QCOMPARE(stored(QStringLiteral("api_key")), std::optional<QString>(QStringLiteral("key-123")));
    QVERIFY(initHasKey());

    // An empty stored key counts as no key.
    runTask(api.setApiKey(QString()));
    QVERIFY(!api.hasApiKey());
    QVERIFY(!initHasKey());

    runTask(api.setApiKey(QStringLiteral("key-456")));
    QSettings().setValue(QStringLiteral("api_key"), QStringLiteral("left-over"));
    // Both copies have to go. If "left-over" stayed in the preferences, the next init() would move
    // it into the store and the device would have a key again.
    runTask(api.clearApiKey());
    QVERIFY(!api.hasApiKey());
    QCOMPARE(stored(QStringLiteral("api_key")), std::nullopt);
    QVERIFY(!QSettings().contains(QStringLiteral("api_key")));
    QVERIFY(!initHasKey());
}

void TestKeychain::legacyPreferencesKeyMovesToStore() {
    QSettings().setValue(QStringLiteral("api_key"), QStringLiteral("legacy-key"));
    QVERIFY(initHasKey());
    QCOMPARE(stored(QStringLiteral("api_key")), std::optional<QString>(QStringLiteral("legacy-key")));
    QVERIFY(!QSettings().contains(QStringLiteral("api_key")));

    // A copy left behind by a move cut short goes too; the stored key wins.
    QSettings().setValue(QStringLiteral("api_key"), QStringLiteral("stale-copy"));
    QVERIFY(initHasKey());
    QCOMPARE(stored(QStringLiteral("api_key")), std::optional<QString>(QStringLiteral("legacy-key")));
    QVERIFY(!QSettings().contains(QStringLiteral("api_key")));
}

void TestKeychain::migrationOneDeletesLegacyCredentials() {
    runTask(store().write(QStringLiteral("tavo_korm_credentials"), QStringLiteral("{\"user\":\"x\"}")));
    runTask(store().write(QStringLiteral("api_key"), QStringLiteral("kept")));
    const auto migrations = appMigrations(store());
    // Guards the first() calls below and pins the list at one step, so adding a migration means
    // updating this test.
    QCOMPARE(migrations.size(), 1);
    runTask(migrations.first()());
    QCOMPARE(stored(QStringLiteral("tavo_korm_credentials")), std::nullopt);
    QCOMPARE(stored(QStringLiteral("api_key")), std::optional<QString>(QStringLiteral("kept")));
    // Nothing to delete the second time: still no error.
    runTask(migrations.first()());
}

QTEST_MAIN(TestKeychain)
#include "test_keychain.moc"
