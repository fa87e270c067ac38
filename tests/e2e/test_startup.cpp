/*
 * Checks the program's start in two ways. In-process, startTavoPlin is run with chosen environment
 * files and migrations, and the outcome is read from the process-wide QSettings and
 * ServiceRegistry; settings are cleared before each test and the registry after it, so neither
 * carries over. From outside, the built binary is started in a throwaway home and judged by its
 * exit code and its merged output, which also tells the helper when to stop it. The second kind
 * needs TAVO_BINARY_DIR and TAVO_SOURCE_DIR in the environment.
 */
#include "domain/auth/auth_controller.h"
#include "domain/api/api_service.h"
#include "run_task.h"
#include "test_env.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/service_registry.h"
#include "ui/app/start_sequence.h"
#include "ui/app/tavo_plin_app.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {
// Setting that holds the number of completed migrations. Missing, it reads as 0 through toInt().
const QString kVersionKey = QLatin1String(DataMigrationService::versionKey);

QString binary() {
    return qEnvironmentVariable("TAVO_BINARY_DIR") + QStringLiteral("/src/tavo-plin");
}
QString withKeyring() {
    return qEnvironmentVariable("TAVO_SOURCE_DIR") + QStringLiteral("/scripts/with-keyring");
}

struct Run {
    // Stays -1 when the program did not start or did not exit normally.
    int exitCode = -1;
    QString output; // stdout and stderr
    QStringList migrationLines() const {
        QStringList lines;
        for (const QString& line : output.split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("[Migration]")))
                lines.append(line);
        return lines;
    }
};

// Runs the real program offscreen with its own home. `ownKeyring`: inside a
// fresh Secret Service of its own (so no other test's key is seen); else with
// no D-Bus at all. Stops it once `until` has been printed.
Run runProgram(const QString& home, bool ownKeyring, const QString& until) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.remove(QStringLiteral("TAVO_IN_KEYRING"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (ownKeyring) {
        // The inner shell prints its pid, then becomes the program: the test
        // stops the program alone and the keyring session ends with it.
        process.setProgram(withKeyring());
        // sh takes the argument after the script as $0, here the binary. exec keeps the process
        // id, so the number printed by $$ is the program's own.
        process.setArguments({QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("echo \"[pid] $$\"; exec \"$0\""), binary()});
    } else {
        // Nothing creates this socket. XDG_RUNTIME_DIR is moved as well, because a bus is
        // otherwise looked for there by default.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        process.setProgram(binary());
    }
    process.setProcessEnvironment(env);
    process.start();
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    QElapsedTimer clock;
    clock.start();
    qint64 pid = 0;
    // Ends when the program exits, when `until` has appeared or after 60 s. An empty `until`
    // leaves the first and the last.
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        process.waitForReadyRead(200);
        run.output += QString::fromUtf8(process.readAll());
        if (!pid) {
            const auto match = QRegularExpression(QStringLiteral("\\[pid\\] (\\d+)")).match(run.output);
            if (match.hasMatch())
                pid = match.captured(1).toLongLong();
        }
        // Searched in everything read so far, so a text split over two reads is still found.
        if (!until.isEmpty() && run.output.contains(until)) {
            if (pid)
                ::kill(static_cast<pid_t>(pid), SIGTERM);
            else
                process.terminate();
            break;
        }
    }
    if (!process.waitForFinished(20000))
        process.kill();
    run.output += QString::fromUtf8(process.readAll());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

QString writeEnv(const QTemporaryDir& dir, const QByteArray& content) {
    const QString path = dir.filePath(QStringLiteral("env"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// Returns the StartupError's message. The fixed text for a start that succeeds matches none of the
// expected prefixes, so such a start fails the test; other exceptions are not caught here.
template <typename T> QString startFailure(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const StartupError& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no StartupError");
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_startup"); }
    void init() { QSettings().clear(); }
    void cleanup() {
        ServiceRegistry::instance().clear();
        // Delivers pending deleteLater() calls now, so that objects of this test are gone before
        // the next one starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void failedStepStopsTheStart_data();
    void failedStepStopsTheStart();
    void startRegistersServicesAndOpensSplash();
    void realProgramFirstAndSecondRun();
    void realProgramWithoutKeychainExitsWithStatusOne();
};

void TestStartup::failedStepStopsTheStart_data() {
    QTest::addColumn<int>("step"); // 0 missing env, 1 empty env, 2 bad URL, 3 failing migration
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing env file") << 0 << "[Env] Cannot load .env.prod: File not found";
    QTest::newRow("empty env file") << 1 << "[Env] Cannot load .env.prod: Empty file";
    QTest::newRow("unparsable base URL")
        << 2 << "[ApiService] init failed: Invalid TAVO_PLIN_API_URL: ht tp://x";
    QTest::newRow("failing migration") << 3 << "\U0001F4E6 [Migration] tavo_plin: failed: disk full";
}

void TestStartup::failedStepStopsTheStart() {
    QFETCH(int, step);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    StartOptions options;
    options.store = SecureStore(QStringLiteral("tavo_plin_test_startup"));
    // Step 1 holds blank lines and counts as empty. Step 2 loads but has a URL with a space in it,
    // so the failure comes later, in ApiService. Step 3 is valid, which leaves the failing to the
    // migration.
    options.envResource = step == 0   ? dir.filePath(QStringLiteral("absent"))
                          : step == 1 ? writeEnv(dir, "\n  \n")
                          : step == 2 ? writeEnv(dir, "TAVO_PLIN_API_URL=ht tp://x\n")
                                      : writeEnv(dir, "TKS_BASE_URL=http://127.0.0.1:7001\n");
    bool migrationRan = false;
    // The first migration succeeds and the second throws, so a start that stops at the failure
    // leaves version 1 and not 2.
    options.migrations = QList<DataMigrationService::Migration>{
        []() -> QCoro::Task<> { co_return; },
        []() -> QCoro::Task<> {
            // The co_return after the throw is not reached, but it makes the lambda a coroutine,
            // so the exception arrives when the task is awaited.
            throw std::runtime_error(QStringLiteral("disk full").toStdString());
            co_return;
        },
    };
    if (step < 3)
        options.migrations = QList<DataMigrationService::Migration>{[&migrationRan]() -> QCoro::Task<> {
            migrationRan = true;
            co_return;
        }};

    QVERIFY2(startFailure(startTavoPlin(options)).startsWith(expected), qPrintable(expected));
    QVERIFY(!ServiceRegistry::instance().find<ApiService>());
    QVERIFY(!ServiceRegistry::instance().find<AuthController>());
    // A broken environment file stops the start before any migration.
    QCOMPARE(migrationRan, step == 2);
    // Steps 0 and 1 stop before migrating: version 0. Step 2 completes its single migration:
    // version 1. Step 3 completes the first of two: also 1.
    QCOMPARE(QSettings().value(kVersionKey).toInt(), step == 3 ? 1 : step == 2 ? 1 : 0);
}

void TestStartup::startRegistersServicesAndOpensSplash() {
    QTemporaryDir dir;
    StartOptions options;
    options.store = SecureStore(QStringLiteral("tavo_plin_test_startup"));
    // A key left in the store by an earlier run could lead the splash elsewhere than to /pairing.
    runTask(options.store.remove(QStringLiteral("api_key")));
    // No TAVO_PLIN_API_URL: the loopback default.
    options.envResource = writeEnv(dir, "TKS_BASE_URL=http://127.0.0.1:1\n");
    const std::unique_ptr<TavoPlinApp> window = runTask(startTavoPlin(options));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tavo Plin"));
    // Checked before the event loop runs again: the splash moves on to /pairing by itself, which
    // the timed comparison further down waits for.
    QCOMPARE(window->navigator().routeStack(), QStringList{"/"});
    auto* api = ServiceRegistry::instance().find<ApiService>();
    QVERIFY(api);
    QCOMPARE(api->baseUrl(), QStringLiteral("http://localhost:7003/api"));
    QVERIFY(ServiceRegistry::instance().find<AuthController>());
    QCOMPARE(QSettings().value(kVersionKey).toInt(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(window->navigator().routeStack(), QStringList{"/pairing"}, 5000);
    // Permanent services outlive the splash route.
    QCOMPARE(ServiceRegistry::instance().find<ApiService>(), api);
}

void TestStartup::realProgramFirstAndSecondRun() {
    QTemporaryDir home;
    const QString reached = QStringLiteral("[Navigator] \u2192 /pairing");
    const Run first = runProgram(home.path(), true, reached);
    QVERIFY2(first.output.contains(reached), qPrintable(first.output));
    QVERIFY2(first.output.contains(QStringLiteral("[Env] Chargé: .env.prod")), qPrintable(first.output));
    const QString p = QStringLiteral("\U0001F4E6 [Migration] tavo_plin: ");
    QCOMPARE(first.migrationLines(),
             (QStringList{p + QStringLiteral("v0 \u2192 v1 (1 migration(s))"),
                          p + QStringLiteral("exécution v0 \u2192 v1"), p + QStringLiteral("terminé (v1)")}));
    // The environment line comes first, the navigation last.
    QVERIFY(first.output.indexOf(QStringLiteral("[Env]")) < first.output.indexOf(p));
    QVERIFY(first.output.indexOf(p + QStringLiteral("terminé")) < first.output.indexOf(reached));

    // Same home as before, so the version saved by the first run is found and no migration line is
    // printed.
    const Run second = runProgram(home.path(), true, reached);
    QVERIFY2(second.output.contains(reached), qPrintable(second.output));
    QCOMPARE(second.migrationLines(), QStringList{});
}

void TestStartup::realProgramWithoutKeychainExitsWithStatusOne() {
    QTemporaryDir home;
    // With no text to wait for, the program has to end by itself for its exit code to be 1.
    const Run run = runProgram(home.path(), false, QString());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(QStringLiteral("[ApiService] init failed: Secure store unavailable:")),
             qPrintable(run.output));
    QVERIFY2(!run.output.contains(QStringLiteral("[Navigator]")), qPrintable(run.output));
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
