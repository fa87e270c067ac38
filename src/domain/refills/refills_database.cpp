/*
 * Stores refill weeks in one SQLite table, a row per year and week number holding the week's JSON
 * text and its write time. The public coroutines get their handle from connection(), which opens
 * the file and creates the schema at first use. They await nothing themselves, so their SQL runs
 * to its end on the calling thread. Writes share one insert statement and its binding helper; a
 * batch adds a transaction around them. Reads give back a decoded week, week numbers, or the raw
 * text. SQL errors become RefillsDatabaseError through fail().
 */
#include "domain/refills/refills_database.h"

#include "domain/json/json_text_writer.h"
#include "domain/api/errors.h"
#include "shared/utils/clock.h"
#include "shared/utils/owner_only_files.h"

#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {
// Qt keeps connection names in one registry for the whole process; the prefix plus the file path
// keeps this one apart from other connections.
const QString kConnectionPrefix = QStringLiteral("tavo_plin_refills:");

// Another instance of the program may hold the write lock for a moment; wait
// a little, but never long enough to freeze the window.
const QString kConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000");

// The primary key (year, week_number) decides what is replaced: a second write of 2025 week 9
// removes the first row and puts a new one in its place. The order of the placeholders must match
// the positions bound in insertWeek.
const QString kInsert =
    QStringLiteral("INSERT OR REPLACE INTO weekly_summaries (year, week_number, data_json, "
                   "synced_at) VALUES (?, ?, ?, ?)");

[[noreturn]] void fail(const QSqlError& error) {
    throw RefillsDatabaseError(error.text());
}

void exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        fail(query.lastError());
}

void prepare(QSqlQuery& query, const QString& sql) {
    if (!query.prepare(sql))
        fail(query.lastError());
}

// Local time of the write, without zone, to the millisecond.
QString syncTimestamp() {
    // Each field has a fixed width, as in 2025-03-04T09:05:07.012, so comparing two stamps as text
    // compares the local times they show.
    return Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Rolls back unless committed, so no failure leaves a half-written batch.
class WriteTransaction {
public:
    explicit WriteTransaction(QSqlDatabase& db) : m_db(db) {
        // IMMEDIATE takes the write lock up front: a locked file fails here,
        // before any row is written.
        exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    }
    // Also runs while an exception unwinds, so a failing ROLLBACK is ignored here and never
    // thrown. If BEGIN itself failed, the constructor threw and this destructor does not run.
    ~WriteTransaction() {
        if (!m_done) {
            QSqlQuery query(m_db);
            query.exec(QStringLiteral("ROLLBACK"));
        }
    }
    void commit() {
        exec(m_db, QStringLiteral("COMMIT"));
        // Set only after COMMIT succeeded: when COMMIT throws, the destructor still rolls back.
        m_done = true;
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

private:
    // A reference, so the caller's handle must outlive the transaction.
    QSqlDatabase& m_db;
    bool m_done = false;
};

// Expects a statement prepared from kInsert. All four values are bound anew on each call, which
// lets a batch reuse one prepared statement.
void insertWeek(QSqlQuery& insert, const DailySummaryResponse& summary, const QByteArray& json,
                const QString& syncedAt) {
    insert.bindValue(0, summary.year);
    insert.bindValue(1, summary.weekNumber);
    // Bound as text, never as bytes: a blob would not be TEXT to other readers.
    insert.bindValue(2, QString::fromUtf8(json));
    insert.bindValue(3, syncedAt);
    if (!insert.exec())
        fail(insert.lastError());
}
} // namespace

RefillsDatabase& RefillsDatabase::instance() {
    static RefillsDatabase store;
    return store;
}

// The directory is read only in init(), so the connection has to be closed first; the next call
// then opens the file in the new place.
void RefillsDatabase::setDirectoryForTesting(const QString& directory) {
    RefillsDatabase& store = instance();
    store.close();
    store.m_directoryOverride = directory;
}

void RefillsDatabase::close() {
    if (m_connectionName.isEmpty())
        return;
    // The member is emptied first, so the store already counts as closed while the connection is
    // taken down.
    const QString name = std::exchange(m_connectionName, QString());
    {
        // The false argument keeps Qt from opening the connection just to close it. The handle
        // lives in its own block because removeDatabase() expects that no handle to the connection
        // is left.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QCoro::Task<QSqlDatabase> RefillsDatabase::database() {
    co_return connection();
}

// A non-empty m_connectionName is the sole sign that the file is open and its schema is in place;
// otherwise init() does both.
QSqlDatabase RefillsDatabase::connection() {
    if (!m_connectionName.isEmpty())
        return QSqlDatabase::database(m_connectionName, false);
    return init();
}

QSqlDatabase RefillsDatabase::init() {
    const QString directory = m_directoryOverride.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                  : m_directoryOverride;
    if (directory.isEmpty())
        throw RefillsDatabaseError(QStringLiteral("No application data directory for the refill store"));
    if (!makeOwnerOnlyDirectory(directory))
        throw RefillsDatabaseError(
            QStringLiteral("Cannot create the directory of the refill store: %1").arg(directory));
    const QString path = QDir(directory).filePath(QLatin1String(fileName));
    // Made here, as SQLite would make it readable by all; its journal takes
    // the file's permissions. When it cannot be made, opening it says why.
    makeOwnerOnlyFile(path);

    // One connection per file: a second open of the same path shares it.
    const QString name = kConnectionPrefix + path;
    // A connection found here needs no schema check: the code below removes the name again
    // whenever opening or creating the schema fails.
    if (QSqlDatabase::contains(name)) {
        m_connectionName = name;
        return QSqlDatabase::database(name, false);
    }

    // The error text is carried out of the block and thrown at the end, because the connection can
    // only be removed once db and the queries on it are destroyed.
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(kConnectOptions);
        try {
            if (!db.open())
                fail(db.lastError());
            QSqlQuery version(db);
            // SQLite reports user_version 0 for a file in which nobody has set it, so 0 stands for
            // a file still without a schema.
            if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
                fail(version.lastError());
            const int stored = version.value(0).toInt();
            // Ends the read, which would otherwise still be active when onCreate starts its
            // transaction on the same connection.
            version.finish();
            // A file of version 1 is opened as it is; there is no upgrade step.
            if (stored == 0)
                onCreate(db, schemaVersion);
            // Set last, so a failure in any earlier step leaves the store closed.
            m_connectionName = name;
            return db;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
            db.close();
        }
    }
    // Absent again, so the next call tries afresh.
    QSqlDatabase::removeDatabase(name);
    throw RefillsDatabaseError(failure);
}

// Creates both tables and sets the version in one transaction. Two processes may both have read
// version 0; the write lock lets one through, and the other then finds the version set and leaves.
void RefillsDatabase::onCreate(QSqlDatabase& db, int version) {
    {
        WriteTransaction transaction(db);
        // Another process may have created the schema since we looked.
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("PRAGMA user_version")) || !check.next())
            fail(check.lastError());
        // Leaving here without commit rolls back a transaction that has written nothing.
        if (check.value(0).toInt() != 0)
            return;
        check.finish();
        exec(db, QStringLiteral("CREATE TABLE weekly_summaries ("
                                "year INTEGER NOT NULL, "
                                "week_number INTEGER NOT NULL, "
                                "data_json TEXT NOT NULL, "
                                "synced_at TEXT NOT NULL, "
                                "PRIMARY KEY (year, week_number))"));
        exec(db, QStringLiteral("CREATE TABLE sync_metadata (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
        exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
        transaction.commit();
    }
    qDebug().noquote() << QStringLiteral("✅ [RefillsDB] Created schema v%1").arg(version);
}

QByteArray RefillsDatabase::summaryToJson(const DailySummaryResponse& summary) {
    JsonTextWriter out;
    summary.writeJson(out);
    return out.take();
}

// Needs no WriteTransaction: SQLite runs a single statement outside a transaction as one of its
// own, so the row is replaced whole or not at all.
QCoro::Task<> RefillsDatabase::upsertWeeklySummary(DailySummaryResponse summary) {
    QSqlDatabase db = connection();
    QSqlQuery insert(db);
    prepare(insert, kInsert);
    insertWeek(insert, summary, summaryToJson(summary), syncTimestamp());
    co_return;
}

QCoro::Task<> RefillsDatabase::upsertWeeklySummaries(QList<DailySummaryResponse> summaries) {
    if (!summaries.isEmpty())
        writeWeeks(summaries);
    co_return;
}

// Weeks are turned into JSON inside the transaction, so an exception there undoes the rows already
// inserted too. If a week occurs twice in the list, the later entry remains.
void RefillsDatabase::writeWeeks(const QList<DailySummaryResponse>& summaries) {
    QSqlDatabase db = connection();
    const QString syncedAt = syncTimestamp();
    WriteTransaction transaction(db);
    {
        // The block destroys the insert statement before COMMIT runs.
        QSqlQuery insert(db);
        prepare(insert, kInsert);
        for (const DailySummaryResponse& summary : summaries)
            insertWeek(insert, summary, summaryToJson(summary), syncedAt);
    }
    transaction.commit();
}

QCoro::Task<std::optional<DailySummaryResponse>> RefillsDatabase::getWeeklySummary(int year, int weekNumber) {
    QSqlDatabase db = connection();
    QSqlQuery select(db);
    select.setForwardOnly(true);
    prepare(select, QStringLiteral(
                        "SELECT data_json FROM weekly_summaries WHERE year = ? AND week_number = ? LIMIT 1"));
    select.bindValue(0, year);
    select.bindValue(1, weekNumber);
    if (!select.exec())
        fail(select.lastError());
    if (!select.next()) {
        // next() returns false both when there is no row and when reading failed; only lastError()
        // tells them apart. Without this check a read failure would look like a week that was
        // never stored.
        if (select.lastError().isValid())
            fail(select.lastError());
        co_return std::nullopt;
    }
    co_return decodeStoredWeek(select.value(0).toString().toUtf8());
}

// Three things are checked in turn: that the text parses, that its top level is an object, and
// that fromJson accepts the fields. Empty text fails the first check, and the text [] passes it
// but fails the second.
DailySummaryResponse RefillsDatabase::decodeStoredWeek(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(QStringLiteral("DailySummaryResponse: stored week is not valid JSON: %1")
                                .arg(error.errorString()));
    if (!document.isObject())
        throw DecodingError(QStringLiteral("DailySummaryResponse: stored week is not a JSON object"));
    return DailySummaryResponse::fromJson(document.object());
}

QCoro::Task<std::optional<RefillWeek>> RefillsDatabase::getLatestStoredWeek() {
    QSqlDatabase db = connection();
    QSqlQuery select(db);
    select.setForwardOnly(true);
    // The year sorts before the week, so 2025 week 1 counts as later than 2024 week 52.
    if (!select.exec(QStringLiteral(
            "SELECT year, week_number FROM weekly_summaries ORDER BY year DESC, week_number DESC LIMIT 1")))
        fail(select.lastError());
    if (!select.next()) {
        if (select.lastError().isValid())
            fail(select.lastError());
        co_return std::nullopt;
    }
    co_return RefillWeek{select.value(0).toInt(), select.value(1).toInt()};
}

QCoro::Task<QList<StoredWeekStamp>> RefillsDatabase::getStoredWeeks(RefillWeek from, RefillWeek to) {
    QSqlDatabase db = connection();
    QSqlQuery select(db);
    select.setForwardOnly(true);
    // Compares year and week as a pair. From 2024 week 50 to 2025 week 3, 2024 week 51 passes:
    // same year as the start and 51 >= 50, and its year is below 2025. Comparing week numbers
    // alone would ask for at least 50 and at most 3. A start later than the end gives no rows.
    prepare(select, QStringLiteral("SELECT year, week_number, synced_at FROM weekly_summaries "
                                   "WHERE (year > ? OR (year = ? AND week_number >= ?)) "
                                   "AND (year < ? OR (year = ? AND week_number <= ?)) "
                                   "ORDER BY year, week_number"));
    // Each year is bound twice because the placeholders are positional.
    select.bindValue(0, from.year);
    select.bindValue(1, from.year);
    select.bindValue(2, from.weekNumber);
    select.bindValue(3, to.year);
    select.bindValue(4, to.year);
    select.bindValue(5, to.weekNumber);
    if (!select.exec())
        fail(select.lastError());
    QList<StoredWeekStamp> weeks;
    while (select.next())
        weeks.append({RefillWeek{select.value(0).toInt(), select.value(1).toInt()}, select.value(2).toString()});
    // An error part way through also ends the loop; unchecked, a shortened list would pass for the
    // full range.
    if (select.lastError().isValid())
        fail(select.lastError());
    co_return weeks;
}

// Weeks without a row are simply missing from the result, so the caller has to look for gaps. The
// texts are not parsed or checked here.
QCoro::Task<QHash<RefillWeek, QByteArray>> RefillsDatabase::getWeeklySummaryTexts(QList<RefillWeek> weeks) {
    QHash<RefillWeek, QByteArray> texts;
    if (weeks.isEmpty())
        co_return texts;
    QSqlDatabase db = connection();
    QSqlQuery select(db);
    select.setForwardOnly(true);
    // As bytes: read as text, a year of weeks would go through UTF-16 and back.
    prepare(select, QStringLiteral("SELECT CAST(data_json AS BLOB) FROM weekly_summaries "
                                   "WHERE year = ? AND week_number = ? LIMIT 1"));
    for (const RefillWeek& week : weeks) {
        select.bindValue(0, week.year);
        select.bindValue(1, week.weekNumber);
        if (!select.exec())
            fail(select.lastError());
        if (select.next())
            texts.insert(week, select.value(0).toByteArray());
        else if (select.lastError().isValid())
            fail(select.lastError());
        // Releases the row just read before the same prepared statement is bound to the next week.
        select.finish();
    }
    co_return texts;
}
