/*
 * Runs the refill store against real SQLite files in a temporary folder. init() points the
 * process-wide store at a fresh folder, a test drives it through runTask(), and RawFile looks at
 * the same file over a second connection, so results are checked in the stored rows as well as
 * through the store's own reads. The store is a singleton, so its directory and the fixed Clock
 * are state shared between tests, which cleanup() puts back before the folder is deleted. The
 * cases range from creating the schema and replacing a week to failures: refused rows, a locked
 * file, undecodable JSON, unusable folders and file permissions.
 */
#include "domain/refills/refills_database.h"
#include "domain/api/errors.h"
#include "run_task.h"
#include "shared/utils/clock.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Field order matches the SELECT in RawFile::rows(), which fills this by aggregate initialisation.
struct Row {
    int year;
    int weekNumber;
    QString dataJson;
    QString syncedAt;
};

// A second connection of its own, to see the file as another reader would.
class RawFile {
public:
    // Every RawFile uses the one connection name kName, so only one may be alive at a time. Tests
    // that need several close the first in a block or use a temporary that ends with its
    // statement.
    explicit RawFile(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        // With no busy timeout, a lock held elsewhere makes a statement fail at once instead of
        // stalling the test for Qt's default wait.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
    }
    // Qt wants no QSqlDatabase or QSqlQuery on the connection left when it is removed. That is why
    // the methods look it up by name each time and no handle is kept as a member.
    ~RawFile() { QSqlDatabase::removeDatabase(kName); }

    void exec(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(kName));
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
    QVariant scalar(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(kName));
        // A failed statement and an empty result both give an invalid QVariant.
        if (!query.exec(sql) || !query.next())
            return {};
        return query.value(0);
    }
    QList<Row> rows() {
        QSqlQuery query(QSqlDatabase::database(kName));
        QList<Row> out;
        // The fixed order lets tests address rows by index: with weeks 9 and 10 of 2026 stored,
        // rows()[0] is week 9.
        query.exec(QStringLiteral("SELECT year, week_number, data_json, synced_at FROM weekly_summaries "
                                  "ORDER BY year, week_number"));
        while (query.next())
            out.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString(),
                        query.value(3).toString()});
        return out;
    }

private:
    static inline const QString kName = QStringLiteral("raw");
};

// Builds a small summary with one operator and no days. The start date is the same for any week
// number; the operator name serves as a marker that shows which of several writes ended up in the
// table.
DailySummaryResponse week(int year, int number, const QString& operatorName = QStringLiteral("Ana")) {
    DailySummaryResponse summary;
    summary.year = year;
    summary.weekNumber = number;
    summary.weekStartDate = QStringLiteral("2026-03-02");
    summary.operators = {{QStringLiteral("op-1"), operatorName, {}}};
    return summary;
}

RefillsDatabase& store() {
    return RefillsDatabase::instance();
}
} // namespace

// Qt Test runs the private slots as tests, feeds a test from the slot of the same name ending in
// _data, and calls init() and cleanup() around each data row, so rows do not see each other's
// files.
class TestRefillStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_refill_store"); }
    void init();
    void cleanup();

    void newFileHasEmptySchema();
    void reopenedFileKeepsItsWeeks();
    void storedLayoutIsLosslessAndOrdered();
    void sameWeekWrittenTwiceKeepsOneRow();
    void latestWeekOrdersYearBeforeWeek();
    void emptyBatchDoesNotOpenTheFile();
    void failingBatchLeavesTableAsItWas();
    void lockedFileFailsWithoutWriting();
    void undecodableStoredWeekFails_data();
    void undecodableStoredWeekFails();
    void unusableDirectoryFails_data();
    void unusableDirectoryFails();
    void fileAndFolderAreTheOwnersOnly_data();
    void fileAndFolderAreTheOwnersOnly();

private:
    // Holds only while the store uses the folder set by init(). Tests that move it to a subfolder
    // build their own path.
    QString filePath() const { return m_dir->filePath(QLatin1String(RefillsDatabase::fileName)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRefillStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // A directory that does not exist yet: the store creates it.
    RefillsDatabase::setDirectoryForTesting(m_dir->path());
}

void TestRefillStore::cleanup() {
    // Changing the directory closes the store's connection, so this has to come before
    // m_dir.reset() deletes the folder that holds the open database.
    RefillsDatabase::setDirectoryForTesting({});
    // Undoes Clock::fix() here and not in the test, because cleanup() also runs after a check has
    // failed and returned early.
    Clock::reset();
    m_dir.reset();
}

void TestRefillStore::newFileHasEmptySchema() {
    // Neither "app" nor "data" exists yet, so the store has to create both levels.
    RefillsDatabase::setDirectoryForTesting(m_dir->filePath(QStringLiteral("app/data")));
    // This is an expectation as well as a filter: Qt Test fails the test if the message never
    // arrives. It must be set before the first store call, which opens the file.
    QTest::ignoreMessage(QtDebugMsg, "✅ [RefillsDB] Created schema v1");
    QCOMPARE(runTask(store().getLatestStoredWeek()), std::nullopt);
    QCOMPARE(runTask(store().getWeeklySummary(2026, 10)), std::nullopt);

    // The file name is spelled out instead of taken from RefillsDatabase::fileName, so a change to
    // that constant is noticed here.
    RawFile raw(m_dir->filePath(QStringLiteral("app/data/tavo_plin_refills.db")));
    QCOMPARE(raw.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);
    QCOMPARE(raw.scalar(QStringLiteral("SELECT count(*) FROM sync_metadata")).toInt(), 0);
    QCOMPARE(raw.scalar(QStringLiteral("SELECT count(*) FROM weekly_summaries")).toInt(), 0);

    // The same instance answers every caller, on the same connection.
    QCOMPARE(&RefillsDatabase::instance(), &store());
    QCOMPARE(runTask(store().database()).connectionName(), runTask(store().database()).connectionName());
}

void TestRefillStore::reopenedFileKeepsItsWeeks() {
    runTask(store().upsertWeeklySummary(week(2026, 10, QStringLiteral("Kept"))));
    // Pointing the store at its own folder again closes the connection: the
    // next call opens the existing version-1 file as the next start would.
    RefillsDatabase::setDirectoryForTesting(m_dir->path());
    const std::optional<DailySummaryResponse> read = runTask(store().getWeeklySummary(2026, 10));
    QVERIFY(read.has_value());
    QCOMPARE(read->operators.first().operatorName, QStringLiteral("Kept"));
    // The version is still 1 after the second opening. The temporary RawFile closes its connection
    // at the end of the statement.
    QCOMPARE(RawFile(filePath()).scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);
}

// Pins the exact JSON text written to the file, then checks that reading it back gives an equal
// summary. A change in member order, number format or null handling fails here even if the round
// trip still works.
void TestRefillStore::storedLayoutIsLosslessAndOrdered() {
    DailySummaryResponse summary = week(2026, 10);
    // The values are picked for what encoding could lose: an empty name, quotes that need
    // escaping, a non-ASCII letter, and both a whole and a fractional quantity.
    const ClientVisits client{
        QStringLiteral("client-a"),
        QString(), // a default the decoder filled in is written out
        QStringLiteral("1 rue \"Haute\""),
        3,
        {{QStringLiteral("v1"),
          QStringLiteral("SN1"),
          QStringLiteral("Espresso"),
          QString(),
          QStringLiteral("2026-03-02T08:15:00Z"),
          {{QStringLiteral("Caf\u00e9"), 5, QStringLiteral("g")}, {QStringLiteral("Tea"), 2.5, QString()}}}}};
    // The three days cover the states of the optional client list: filled, absent and present but
    // empty. The last two must stay apart, as null and [] in the JSON.
    summary.operators[0].days = {{QStringLiteral("2026-03-02"), 0, 2, 1, QList<ClientVisits>{client}},
                                 {QStringLiteral("2026-03-03"), 1, 0, 0, std::nullopt},
                                 {QStringLiteral("2026-03-04"), 2, 0, 0, QList<ClientVisits>{}}};
    runTask(store().upsertWeeklySummary(summary));

    const QString expected = QString::fromUtf8(
        R"({"year":2026,"week_number":10,"week_start_date":"2026-03-02","operators":[)"
        R"({"operator_id":"op-1","operator_name":"Ana","days":[)"
        R"({"date":"2026-03-02","day_of_week":0,"planned_machines":2,"visited_machines":1,"clients":[)"
        R"({"client_id":"client-a","client_name":"","client_address":"1 rue \"Haute\"","total_machines":3,"visits":[)"
        R"({"visit_id":"v1","machine_serial":"SN1","machine_type_name":"Espresso","location_description":"",)"
        R"("visit_time":"2026-03-02T08:15:00Z","items":[)"
        "{\"item_name\":\"Caf\u00e9\",\"quantity\":5.0,\"unit\":\"g\"},"
        R"({"item_name":"Tea","quantity":2.5,"unit":""}]}]}]},)"
        R"({"date":"2026-03-03","day_of_week":1,"planned_machines":0,"visited_machines":0,"clients":null},)"
        R"({"date":"2026-03-04","day_of_week":2,"planned_machines":0,"visited_machines":0,"clients":[]}]}]})");
    {
        RawFile raw(filePath());
        const QList<Row> rows = raw.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].dataJson, expected);
        // SQLite records a type per value, not just per column: JSON bound as a byte array would
        // be reported as "blob" even in a TEXT column.
        QCOMPARE(raw.scalar(QStringLiteral("SELECT typeof(data_json) FROM weekly_summaries")).toString(),
                 QStringLiteral("text"));
    }

    const std::optional<DailySummaryResponse> read = runTask(store().getWeeklySummary(2026, 10));
    QVERIFY(read);
    QCOMPARE(*read, summary);
    // Checked separately so that the difference between absent and empty does not rest on the
    // equality operator alone.
    QVERIFY(!read->operators[0].days[1].clients.has_value());
    QVERIFY(read->operators[0].days[2].clients.has_value());
    QCOMPARE(read->operators[0].days[0].clients->at(0).visits[0].items[0].quantity, 5.0);
}

void TestRefillStore::sameWeekWrittenTwiceKeepsOneRow() {
    // Two different fixed times make it possible to tell from synced_at which write the remaining
    // row belongs to.
    Clock::fix(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 9, 123)));
    runTask(store().upsertWeeklySummary(week(2026, 10, QStringLiteral("First"))));
    Clock::fix(QDateTime(QDate(2026, 3, 10), QTime(8, 0, 0, 7)));
    runTask(store().upsertWeeklySummary(week(2026, 10, QStringLiteral("Second"))));
    {
        // The block ends this connection before the next RawFile takes the same connection name.
        RawFile raw(filePath());
        const QList<Row> rows = raw.rows();
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].dataJson.contains(QLatin1String("Second")));
        // The time comes from the second write, and milliseconds are padded to three digits: 7
        // becomes .007.
        QCOMPARE(rows[0].syncedAt, QStringLiteral("2026-03-10T08:00:00.007"));
    }

    // A batch builds its rows as the single write does, one time for all.
    const QString singleJson = RawFile(filePath()).rows()[0].dataJson;
    Clock::fix(QDateTime(QDate(2026, 3, 11), QTime(9, 30)));
    // Week 9 is new and week 10 already exists, so one batch covers both inserting and replacing,
    // and the table ends with two rows.
    runTask(store().upsertWeeklySummaries({week(2026, 9), week(2026, 10, QStringLiteral("Second"))}));
    RawFile raw(filePath());
    const QList<Row> rows = raw.rows();
    QCOMPARE(rows.size(), 2);
    // Week 10 holds the same content as after the single write, so its JSON must be identical
    // character for character.
    QCOMPARE(rows[1].dataJson, singleJson);
    QCOMPARE(rows[0].syncedAt, QStringLiteral("2026-03-11T09:30:00.000"));
    QCOMPARE(rows[1].syncedAt, rows[0].syncedAt);
}

void TestRefillStore::latestWeekOrdersYearBeforeWeek() {
    // The order is chosen so that shortcuts give a wrong answer: the highest week number is 53 and
    // the last one written is 52, but the latest week is week 1 of 2027.
    runTask(store().upsertWeeklySummaries({week(2026, 53), week(2027, 1), week(2026, 52)}));
    QCOMPARE(runTask(store().getLatestStoredWeek()), (RefillWeek{2027, 1}));
    QCOMPARE(runTask(store().getWeeklySummary(2026, 53))->weekNumber, 53);
}

void TestRefillStore::emptyBatchDoesNotOpenTheFile() {
    // Opening the store would create the database file, so its absence shows that an empty batch
    // returns before that.
    runTask(store().upsertWeeklySummaries({}));
    QVERIFY(!QFile::exists(filePath()));
}

// Shows that a batch is all or nothing. Week 1 would be replaced and week 2 added, but the refusal
// of week 3 must leave just the original week 1, with its old JSON and time.
void TestRefillStore::failingBatchLeavesTableAsItWas() {
    runTask(store().upsertWeeklySummary(week(2026, 1, QStringLiteral("Before"))));
    RawFile raw(filePath());
    // A trigger is part of the database file, so one created over this connection also applies to
    // the store's inserts. It gives a failure in the middle of a batch without touching the
    // store's code.
    raw.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON weekly_summaries WHEN NEW.week_number = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    const QList<Row> before = raw.rows();

    try {
        runTask(store().upsertWeeklySummaries(
            {week(2026, 1, QStringLiteral("After")), week(2026, 2), week(2026, 3), week(2026, 4)}));
        QFAIL("the batch should fail");
    } catch (const RefillsDatabaseError& error) {
        // The text given to RAISE has to reach the caller, which also proves that the batch failed
        // because of the trigger and not for some other reason.
        QVERIFY2(QString::fromUtf8(error.what()).contains(QLatin1String("refused by test")), error.what());
    }
    const QList<Row> after = raw.rows();
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].dataJson, before[0].dataJson);
    QCOMPARE(after[0].syncedAt, before[0].syncedAt);

    // The store is still usable afterwards: nothing was left open.
    raw.exec(QStringLiteral("DROP TRIGGER refuse"));
    // Includes week 3, which was refused before. Together with the week 1 that survived, that
    // makes three rows.
    runTask(store().upsertWeeklySummaries({week(2026, 2), week(2026, 3)}));
    QCOMPARE(raw.rows().size(), 3);
}

void TestRefillStore::lockedFileFailsWithoutWriting() {
    // Creates the file and its schema while nothing holds a lock.
    runTask(store().upsertWeeklySummary(week(2026, 1)));
    RawFile raw(filePath());
    // Takes SQLite's exclusive lock right away and keeps it until the ROLLBACK below, so the
    // store's connection cannot write in between.
    raw.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // The first pass tries the batch write and the second the single write, since both must report
    // the lock.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                runTask(store().upsertWeeklySummaries({week(2026, 2), week(2026, 3)}));
            else
                runTask(store().upsertWeeklySummary(week(2026, 4)));
            QFAIL("writing into a locked file should fail");
        } catch (const RefillsDatabaseError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QLatin1String("locked")), error.what());
        }
    }
    // The lock has to go before the store can write again. One row shows that neither attempt left
    // anything behind, and the next write brings it to two.
    raw.exec(QStringLiteral("ROLLBACK"));
    QCOMPARE(raw.rows().size(), 1);
    runTask(store().upsertWeeklySummaries({week(2026, 2)}));
    QCOMPARE(raw.rows().size(), 2);
}

// The rows go from text that does not parse, through valid JSON of the wrong shape, to a wrong
// type in a member and in a list element.
void TestRefillStore::undecodableStoredWeekFails_data() {
    QTest::addColumn<QString>("dataJson");
    QTest::newRow("not JSON") << "{\"year\":2026,";
    QTest::newRow("not an object") << "[1,2]";
    QTest::newRow("wrong member type") << R"({"year":"2026"})";
    QTest::newRow("element not an object") << R"({"operators":[1]})";
}

void TestRefillStore::undecodableStoredWeekFails() {
    QFETCH(QString, dataJson);
    // Called for its side effect: it makes the store create the file and table that the INSERT
    // below needs.
    runTask(store().getLatestStoredWeek());
    RawFile raw(filePath());
    // Borrows RawFile's connection by its name, because exec() there takes finished SQL and cannot
    // bind a value. Being declared after raw, the query is destroyed before the connection is
    // removed.
    QSqlQuery insert(QSqlDatabase::database(QStringLiteral("raw")));
    // There is no column list, so this relies on the table having exactly four columns in the
    // order year, week, JSON, time. A schema change has to be followed here.
    insert.prepare(
        QStringLiteral("INSERT INTO weekly_summaries VALUES (2026, 10, ?, '2026-03-09T10:00:00.000')"));
    insert.addBindValue(dataJson);
    QVERIFY(insert.exec());
    // A damaged week must raise an error and not come back as nullopt, which would look like a
    // week that was never stored.
    QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(store().getWeeklySummary(2026, 10)));
    // The damaged row does not disturb the lookup of another week, which is simply not found.
    QCOMPARE(runTask(store().getWeeklySummary(2026, 11)), std::nullopt);
}

void TestRefillStore::unusableDirectoryFails_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("below a plain file") << "file";
    QTest::newRow("read-only directory") << "readonly";
}

void TestRefillStore::unusableDirectoryFails() {
    QFETCH(QString, kind);
    const QString directory = m_dir->filePath(QStringLiteral("blocked"));
    if (kind == QLatin1String("file")) {
        QFile file(directory);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The parent in this path is a plain file, so no folder can be created below it.
        RefillsDatabase::setDirectoryForTesting(directory + QStringLiteral("/data"));
    } else {
        QVERIFY(QDir().mkpath(directory));
        // The folder can be listed and entered, but no file can be created in it.
        QFile::setPermissions(directory, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(directory + QStringLiteral("/probe"));
        // Root can write despite the permission bits, so the test tries it out. If the probe
        // opens, the condition cannot be produced, and the row is skipped after the probe and the
        // permissions are undone.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("permissions do not bind this user (root)");
        }
        RefillsDatabase::setDirectoryForTesting(directory);
    }

    // Both a read and a write must fail, as either can be the first call that opens the file.
    QVERIFY_THROWS_EXCEPTION(RefillsDatabaseError, runTask(store().getLatestStoredWeek()));
    QVERIFY_THROWS_EXCEPTION(RefillsDatabaseError, runTask(store().upsertWeeklySummary(week(2026, 1))));

    // Nothing stays half-open: once the directory is usable the store works.
    RefillsDatabase::setDirectoryForTesting(m_dir->filePath(QStringLiteral("good")));
    // The same store instance must recover from the two failures merely by being given another
    // directory.
    runTask(store().upsertWeeklySummary(week(2026, 1)));
    QCOMPARE(runTask(store().getLatestStoredWeek()), (RefillWeek{2026, 1}));
    QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestRefillStore::fileAndFolderAreTheOwnersOnly_data() {
    QTest::addColumn<bool>("earlierFiles"); // left readable by all by an earlier version
    QTest::newRow("first start") << false;
    QTest::newRow("files of an earlier version") << true;
}

// Checks that the store ends up with 0700 on its folder and 0600 on its file, whether it creates
// them itself or finds them already there with wider permissions.
void TestRefillStore::fileAndFolderAreTheOwnersOnly() {
    QFETCH(bool, earlierFiles);
    // QFile::permissions() also reports separate flags for the current user. Masking them out
    // leaves the nine classic mode bits, which can be compared exactly.
    constexpr auto kModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                               QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                               QFile::ExeOther;
    const QString directory = m_dir->filePath(QStringLiteral("app/data"));
    const QString file = directory + QLatin1Char('/') + QLatin1String(RefillsDatabase::fileName);
    if (earlierFiles) {
        QVERIFY(QDir().mkpath(directory));
        // Sets 0755 on the folder, and below 0644 on the file, explicitly so that the starting
        // point does not depend on the umask.
        QVERIFY(QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                     QFile::ExeOther));
        QFile empty(file); // an empty file is an empty database to SQLite
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
    }
    RefillsDatabase::setDirectoryForTesting(directory);
    // The write opens the database, so the permissions are inspected after real use. For the
    // earlier files it also has to set up the schema in the empty file.
    runTask(store().upsertWeeklySummary(week(2026, 3)));
    QCOMPARE(runTask(store().getLatestStoredWeek()), (RefillWeek{2026, 3}));

    QCOMPARE(QFile::permissions(directory) & kModeBits,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QFile::permissions(file) & kModeBits, QFile::ReadOwner | QFile::WriteOwner);
    // In the other row the test made "app" itself with mkpath, so its mode comes from the umask
    // and says nothing about the store.
    if (!earlierFiles) // a folder made for the store, its parent included
        QCOMPARE(QFile::permissions(m_dir->filePath(QStringLiteral("app"))) & kModeBits,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Supplies a main() with a QCoreApplication, so the test runs without a display. The .moc include
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRefillStore)
#include "test_refill_store.moc"
