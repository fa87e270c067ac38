/*
 * Runs DataMigrationService on lists of fake migrations and checks which ones ran, which version
 * QSettings holds afterwards and which lines were logged. A message handler installed for the
 * whole run diverts lines tagged [Migration] into g_lines and passes others on. init() clears the
 * settings and g_lines before each test function and data row, so a case starts from a fresh
 * install unless it stores a version itself.
 */
#include "run_task.h"
#include "shared/utils/data_migration_service.h"
#include "test_env.h"

#include <QSettings>
#include <QtTest>

namespace {
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

// Tagged lines are swallowed, not printed, so the exact list can be compared.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("[Migration]")))
        g_lines.append(message);
    else if (g_previous)
        g_previous(type, context, message);
}

const QString kKey = QLatin1String(DataMigrationService::versionKey);

// Three migrations that record their run; `failAt` (1-based) throws instead.
QList<DataMigrationService::Migration> recording(QList<int>* ran, int count, int failAt = 0) {
    // The closures live in this list, and a coroutine reads its captures from the closure, so the
    // list must outlive the tasks. `ran` must outlive them too.
    QList<DataMigrationService::Migration> list;
    for (int n = 1; n <= count; ++n)
        list.append([ran, n, failAt]() -> QCoro::Task<> {
            // The throw comes before the append, so a failed migration leaves no entry in `ran`.
            if (n == failAt)
                throw std::runtime_error("boom");
            ran->append(n);
            // Makes the lambda a coroutine, so the throw above surfaces when the task is awaited.
            co_return;
        });
    return list;
}
} // namespace

class TestMigrationService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_migration_service");
        g_previous = qInstallMessageHandler(capture);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    void init() {
        QSettings().clear();
        g_lines.clear();
    }

    void runsPendingMigrations_data();
    void runsPendingMigrations();
    void failureKeepsLastVersionAndResumesThere();
    void emptyListLeavesPreferencesAlone();
    void unreadableVersionStopsTheRun();
};

void TestMigrationService::runsPendingMigrations_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("expectedRuns");
    QTest::addColumn<QStringList>("expectedLines");
    const QString p = QStringLiteral("\U0001F4E6 [Migration] tavo_plin: ");
    QTest::newRow("fresh install, one migration")
        << QVariant() << 1 << QList<int>{1}
        << QStringList{p + QStringLiteral("v0 \u2192 v1 (1 migration(s))"),
                       p + QStringLiteral("exécution v0 \u2192 v1"), p + QStringLiteral("terminé (v1)")};
    QTest::newRow("up to date") << QVariant(1) << 1 << QList<int>{} << QStringList{};
    // Stored version 5 with 3 migrations: nothing runs, nothing is logged and the version stays 5.
    QTest::newRow("newer than the list") << QVariant(5) << 3 << QList<int>{} << QStringList{};
    QTest::newRow("two of three pending")
        << QVariant(1) << 3 << QList<int>{2, 3}
        << QStringList{p + QStringLiteral("v1 \u2192 v3 (2 migration(s))"),
                       p + QStringLiteral("exécution v1 \u2192 v2"),
                       p + QStringLiteral("exécution v2 \u2192 v3"), p + QStringLiteral("terminé (v3)")};
}

void TestMigrationService::runsPendingMigrations() {
    QFETCH(QVariant, stored);
    QFETCH(int, count);
    QFETCH(QList<int>, expectedRuns);
    QFETCH(QStringList, expectedLines);
    if (stored.isValid())
        QSettings().setValue(kKey, stored);

    QList<int> ran;
    runTask(DataMigrationService::run(recording(&ran, count)));

    QCOMPARE(ran, expectedRuns);
    QCOMPARE(g_lines, expectedLines);
    // The version may rise to the list's length but never drop: stored 1 with 3 migrations gives
    // 3, stored 5 with 3 stays 5.
    const int expectedVersion = stored.isValid() ? std::max(stored.toInt(), count) : count;
    QCOMPARE(QSettings().value(kKey).toInt(), expectedVersion);
}

void TestMigrationService::failureKeepsLastVersionAndResumesThere() {
    QList<int> ran;
    // Migration 2 of 3 throws, and the exception must reach the caller of run().
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(DataMigrationService::run(recording(&ran, 3, 2))));
    QCOMPARE(ran, QList<int>{1});
    // The version is saved after each migration, not once at the end, so the success of 1 survives
    // the failure of 2.
    QCOMPARE(QSettings().value(kKey).toInt(), 1);
    QVERIFY(!g_lines.last().contains(QLatin1String("terminé")));

    ran.clear();
    g_lines.clear();
    // Same settings, no failure this time: the run starts at 2 and does not repeat 1.
    runTask(DataMigrationService::run(recording(&ran, 3)));
    QCOMPARE(ran, (QList<int>{2, 3}));
    QCOMPARE(g_lines.first(),
             QStringLiteral("\U0001F4E6 [Migration] tavo_plin: v1 \u2192 v3 (2 migration(s))"));
    QCOMPARE(QSettings().value(kKey).toInt(), 3);
}

void TestMigrationService::emptyListLeavesPreferencesAlone() {
    runTask(DataMigrationService::run({}));
    QVERIFY(g_lines.isEmpty());
    // The key must be absent, not written as 0.
    QVERIFY(!QSettings().contains(kKey));
}

void TestMigrationService::unreadableVersionStopsTheRun() {
    // Taking garbage for 0 would run every migration again.
    QSettings().setValue(kKey, QStringLiteral("two"));
    QList<int> ran;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(DataMigrationService::run(recording(&ran, 1))));
    QVERIFY(ran.isEmpty());
}

QTEST_GUILESS_MAIN(TestMigrationService)
#include "test_migration_service.moc"
