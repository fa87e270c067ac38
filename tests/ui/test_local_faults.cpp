// Faults of this computer rather than of the server: a refill store that is
// not a database, a store path or data folder taken by something else, a
// store locked by another program, preferences that cannot be written, a map
// tile cache that cannot be used. Each one ends in the error the screen
// already shows for failures (or, for the tile cache, in no error at all),
// never in a crash, and leaves what was on disk as it was.
//
// Tests may run as root, where permission bits stop nothing: every fault is
// made by putting a file where a folder belongs, a folder where a file
// belongs, or bytes that are no database.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/auth/auth_controller.h"
#include "domain/auth/pairing_controller.h"
#include "domain/l10n/translations.h"
#include "domain/refills/refills_database.h"
#include "domain/refills/refills_history_controller.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "memory_secure_store.h"
#include "run_task.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/map/tile_loader.h"
#include "ui/navigation/service_registry.h"
#include "ui/refills/refills_history_pane.h"
#include "ui/widgets/status_pane.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class Fault {
    garbageStore,        // the store file holds bytes that are no database
    storeIsFolder,       // a folder stands where the store file belongs
    dataFolderBlocked,   // the data folder cannot be made: its parent is a file
    storeLockedForBatch, // another program holds the write lock during the batch
    preferencesBlocked,  // a folder stands where the preferences file belongs
    tileCacheBlocked,    // a file stands where the tile cache folder belongs
};

const QByteArray kGarbage = QByteArray("not a database at all\n").repeated(64);

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray weekJson(int year, int number) {
    QJsonObject week{{"year", year}, {"week_number", number}, {"week_start_date", "2026-01-05"},
                     {"operators", QJsonArray{}}};
    return QJsonDocument(week).toJson(QJsonDocument::Compact);
}

QByteArray pngTile() {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The refill history server: past weeks 2026-W6 to W8 in the batch, any week
// asked alone, an empty catalogue.
FakeResponse refillAnswer(const RecordedRequest& request) {
    const QByteArray path = request.path;
    if (path.endsWith("/admin/refills/daily-summary/batch"))
        return {200, "{\"weeks\":[" + weekJson(2026, 6) + "," + weekJson(2026, 7) + "," + weekJson(2026, 8) +
                         "]}"};
    if (path.endsWith("/admin/refills/daily-summary"))
        return {200, weekJson(2026, 11)};
    if (path.endsWith("/admin/items") || path.endsWith("/admin/categories"))
        return {200, "[]"};
    return {404, R"({"error":"no such thing"})"};
}

// The device pairing server: approves at once.
FakeResponse pairingAnswer(const RecordedRequest& request) {
    if (request.path.endsWith("/start"))
        return {201, QJsonDocument(QJsonObject{{"session_id", "s"},
                                               {"pairing_code", "ABC123"},
                                               {"claim_token", "token"},
                                               {"expires_at", QDateTime::currentDateTimeUtc()
                                                                  .addSecs(300)
                                                                  .toString(Qt::ISODate)}})
                         .toJson(QJsonDocument::Compact)};
    if (request.path.endsWith("/status"))
        return {200, R"({"status":"APPROVED"})"};
    return {200, R"({"employee_id":"e","employee_name":"Marie Curie","api_key":"key-1",)"
                 R"("app_slug":"tavo-plin","company_id":"c"})"};
}

bool waitIdle(RefillsHistoryController* controller) {
    return QTest::qWaitFor(
        [&] { return !controller->loadState()->showsProgress() && !controller->isSyncing(); }, 10000);
}

// Rows of weekly_summaries as "year-Wweek", through a connection of our own.
QStringList storedWeeks(const QString& path) {
    QStringList weeks;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT year, week_number FROM weekly_summaries ORDER BY year, week_number"));
            while (query.next())
                weeks.append(QStringLiteral("%1-W%2").arg(query.value(0).toInt()).arg(query.value(1).toInt()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return weeks;
}

} // namespace

class TestLocalFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void faultGivesPlainErrorAndKeepsDisk_data();
    void faultGivesPlainErrorAndKeepsDisk();

private:
    // Each sets `shown` to the error text the user sees (empty when none)
    // and checks that the disk holds what it held before.
    void refillStoreFault(Fault fault, QString& shown);
    void preferencesFault(QString& shown);
    void tileCacheFault(QString& shown);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLocalFaults::initTestCase() {
    isolateTestEnvironment("test_local_faults");
    installTranslations(QLocale(QStringLiteral("en")));
}

void TestLocalFaults::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Wednesday of 2026-W11: the batch's weeks are past and stored.
    Clock::fix(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
}

void TestLocalFaults::cleanup() {
    ServiceRegistry::instance().clear();
    RefillsDatabase::setDirectoryForTesting({});
    Clock::reset();
    m_dir.reset();
}

void TestLocalFaults::faultGivesPlainErrorAndKeepsDisk_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("shown");
    QTest::newRow("refill store holds garbage bytes")
        << int(Fault::garbageStore) << "Error: file is not a database Unable to fetch row";
    QTest::newRow("a folder stands where the refill store belongs")
        << int(Fault::storeIsFolder) << "Error: unable to open database file Error opening database";
    QTest::newRow("application data folder cannot be made")
        << int(Fault::dataFolderBlocked) << "Error: Cannot create the directory of the refill store: {dir}";
    QTest::newRow("refill store locked by another program during the batch")
        << int(Fault::storeLockedForBatch) << "Error: database is locked Unable to fetch row";
    QTest::newRow("preferences cannot be written")
        << int(Fault::preferencesBlocked)
        << "The preferences could not be saved, so the device was not activated.";
    QTest::newRow("map tile cache folder unusable") << int(Fault::tileCacheBlocked) << "";
}

void TestLocalFaults::faultGivesPlainErrorAndKeepsDisk() {
    QFETCH(int, fault);
    QFETCH(QString, shown);
    QString text;
    switch (Fault(fault)) {
    case Fault::preferencesBlocked:
        preferencesFault(text);
        break;
    case Fault::tileCacheBlocked:
        tileCacheFault(text);
        break;
    default:
        refillStoreFault(Fault(fault), text);
        break;
    }
    if (QTest::currentTestFailed())
        return;
    shown.replace(QLatin1String("{dir}"), m_dir->filePath(QStringLiteral("blocker/refills")));
    QCOMPARE(text, shown);
}

void TestLocalFaults::refillStoreFault(Fault fault, QString& text) {
    FakeHttpServer server;
    server.setHandler(refillAnswer);
    auto* api = ServiceRegistry::instance().put(
        new ApiService(memoryStore(std::make_shared<MemorySecureStore>())), true);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl(QStringLiteral("/api"))}})));

    const QString storePath = m_dir->filePath(QLatin1String(RefillsDatabase::fileName));
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    RefillsDatabase::setDirectoryForTesting(m_dir->path());
    QSqlDatabase locker;
    switch (fault) {
    case Fault::garbageStore:
        QVERIFY(writeFile(storePath, kGarbage));
        break;
    case Fault::storeIsFolder:
        QVERIFY(QDir().mkpath(storePath));
        break;
    case Fault::dataFolderBlocked:
        QVERIFY(writeFile(blocker, "a file, not a folder"));
        RefillsDatabase::setDirectoryForTesting(QDir(blocker).filePath(QStringLiteral("refills")));
        break;
    case Fault::storeLockedForBatch: {
        // One week stored already; then another program takes the write lock
        // and keeps it while the pane brings the newer weeks in.
        DailySummaryResponse stored;
        stored.year = 2026;
        stored.weekNumber = 5;
        runTask(RefillsDatabase::instance().upsertWeeklySummary(stored));
        locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        locker.setDatabaseName(storePath);
        QVERIFY(locker.open());
        QVERIFY(QSqlQuery(locker).exec(QStringLiteral("BEGIN IMMEDIATE")));
        break;
    }
    default:
        break;
    }

    {
        PanePage page(QStringLiteral("/refills"));
        page.resize(1100, 700);
        page.show();
        auto* pane = qobject_cast<RefillsHistoryPane*>(page.pane());
        RefillsHistoryController* controller = pane->controller();
        QVERIFY2(waitIdle(controller), "the pane never settled");
        QCOMPARE(pane->statusPane()->body(), StatusPane::Body::error);
        // The history's own error view: the Trends tab has one too.
        auto* message = pane->statusPane()->findChild<QLabel*>(QStringLiteral("statusPaneErrorMessage"));
        QVERIFY(message && message->isVisible());
        text = message->text();

        if (fault == Fault::storeLockedForBatch) {
            // The failed batch left the table as it was.
            QSqlQuery(locker).exec(QStringLiteral("ROLLBACK"));
            locker.close();
            locker = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("locker"));
            QCOMPARE(storedWeeks(storePath), QStringList{"2026-W5"});
            // Once the other program lets go, Retry brings the weeks in.
            QTest::mouseClick(pane->statusPane()->findChild<QPushButton*>(QStringLiteral("statusPaneRetry")),
                              Qt::LeftButton);
            QVERIFY(waitIdle(controller));
            QCOMPARE(pane->statusPane()->body(), StatusPane::Body::content);
            QCOMPARE(storedWeeks(storePath), (QStringList{"2026-W5", "2026-W6", "2026-W7", "2026-W8"}));
        }
    }

    // Nothing on disk was replaced or half written.
    switch (fault) {
    case Fault::garbageStore:
        QCOMPARE(readAll(storePath), kGarbage);
        break;
    case Fault::storeIsFolder:
        QVERIFY(QFileInfo(storePath).isDir());
        QVERIFY(QDir(storePath).isEmpty());
        break;
    case Fault::dataFolderBlocked:
        QCOMPARE(readAll(blocker), QByteArray("a file, not a folder"));
        break;
    default:
        break;
    }
    // No request reached the server before the store failed, except the
    // batch whose write was refused.
    if (fault != Fault::storeLockedForBatch)
        QVERIFY(server.requests().isEmpty());
}

void TestLocalFaults::preferencesFault(QString& text) {
    FakeHttpServer server;
    server.setHandler(pairingAnswer);
    Environment::setCurrent(Environment({{QStringLiteral("TKS_BASE_URL"), server.baseUrl()}}));
    auto keys = std::make_shared<MemorySecureStore>();
    ApiService api{memoryStore(keys)};
    AuthController auth(&api);
    PairingController controller(&api, &auth);
    QSignalSpy activated(&controller, &PairingController::activated);

    // A folder where the preferences file belongs: every write fails.
    const QString file = QSettings().fileName();
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    struct Unblock {
        QString path;
        ~Unblock() { QDir(path).removeRecursively(); }
    } unblock{file};

    runTask(controller.startPairing());
    QCOMPARE(controller.state(), PairingState::error);
    // Nothing half done: no key, no employee, no activation, the folder untouched.
    QCOMPARE(activated.count(), 0);
    QVERIFY(!api.hasApiKey());
    QVERIFY(keys->entries.isEmpty());
    QCOMPARE(auth.employeeName(), QString());
    QVERIFY(QFileInfo(file).isDir());
    QVERIFY(QDir(file).isEmpty());
    text = controller.errorMessage();
}

void TestLocalFaults::tileCacheFault(QString& text) {
    const QByteArray png = pngTile();
    FakeHttpServer server;
    server.setHandler([&](const RecordedRequest&) {
        FakeResponse response(200, png, "image/png");
        response.extraHeaders.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
        return response;
    });

    // A file where the cache folder belongs, standing in for a disk that
    // takes no more tiles.
    const QString cache = TileLoader::cacheDirectory();
    QDir(cache).removeRecursively();
    QFile::remove(cache);
    QDir().mkpath(QFileInfo(cache).path());
    QVERIFY(writeFile(cache, "a file, not a folder"));
    struct Unblock {
        QString path;
        ~Unblock() { QFile::remove(path); }
    } unblock{cache};

    TileLoader loader;
    loader.setUrlTemplate(server.baseUrl(QStringLiteral("/tiles/{z}/{x}/{y}.png")));
    QSignalSpy ready(&loader, &TileLoader::tileReady);
    const QList<TileId> wanted{{3, 4, 2}, {3, 4, 3}, {3, 5, 2}};
    loader.request(wanted);
    QVERIFY2(QTest::qWaitFor([&] { return ready.count() == wanted.size(); }, 10000), "tiles never arrived");
    for (const TileId& id : wanted)
        QVERIFY(!loader.tile(id).isNull());

    // Shown from memory afterwards: no tile is fetched again and again.
    for (int i = 0; i < 5; ++i) {
        loader.request(wanted);
        QTest::qWait(20);
    }
    QCOMPARE(loader.inFlightCount(), 0);
    QCOMPARE(server.requests().size(), wanted.size());
    QCOMPARE(readAll(cache), QByteArray("a file, not a folder"));
    text.clear();
}

QTEST_MAIN(TestLocalFaults)
#include "test_local_faults.moc"
