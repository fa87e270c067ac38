/*
 * Stores queued batches in SQLite on a background thread, so the threads that enqueue them never
 * wait for the disk. The thread takes the whole queue at once, writes it as one SQLite transaction
 * and reports the outcome through a callback. After a failure it writes nothing more until
 * resume() empties the queue, because later batches may build on the refused ones. The queue and
 * the stop, failed and busy flags are shared under one mutex; the connection and its prepared
 * statements are used by the writer thread alone.
 */
#include "store_writer.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <stdexcept>

namespace {
// Keeps connection names unique in the process, since addDatabase() replaces a connection whose
// name is already taken. The first name for "sandbox-writer" could be "sandbox-writer-0".
QAtomicInteger<int> connectionCounter;

// Executed on each opening by the writer, so every statement must do nothing when its table
// exists. UNIQUE(kind, id) is what lets INSERT OR REPLACE in write() find the row to replace.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS records ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " kind TEXT NOT NULL, id TEXT NOT NULL, owner TEXT,"
    " data TEXT NOT NULL, deleted_at TEXT, deleted_with TEXT, bin_note TEXT,"
    " UNIQUE(kind, id))",
    "CREATE TABLE IF NOT EXISTS devices ("
    " device_id TEXT PRIMARY KEY, employee_id TEXT NOT NULL, employee_name TEXT NOT NULL,"
    " device_name TEXT, last_sync_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS api_keys ("
    " key_hash BLOB PRIMARY KEY, employee_id TEXT NOT NULL, employee_name TEXT NOT NULL,"
    " created_at TEXT NOT NULL, last_used_at TEXT)",
    "CREATE TABLE IF NOT EXISTS pairing_sessions ("
    " session_id TEXT PRIMARY KEY, app_slug TEXT NOT NULL, pairing_code TEXT NOT NULL,"
    " claim_hash BLOB NOT NULL, created_at TEXT NOT NULL, expires_at TEXT NOT NULL,"
    " status TEXT NOT NULL, employee_id TEXT, employee_name TEXT)",
    "CREATE TABLE IF NOT EXISTS refill_weeks ("
    " year INTEGER NOT NULL, week_number INTEGER NOT NULL, data_json TEXT NOT NULL,"
    " PRIMARY KEY(year, week_number))",
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
};

} // namespace

QStringList StoreWriter::schemaStatements() {
    QStringList out;
    for (const char* sql : kSchema)
        out.append(QString::fromLatin1(sql));
    return out;
}

void StoreWriter::upgradeSchema(const QString& connection) {
    QSqlQuery columns(QSqlDatabase::database(connection, false));
    if (!columns.exec(QStringLiteral("PRAGMA table_info(api_keys)")))
        throw std::runtime_error("database error: " + columns.lastError().text().toStdString());
    bool hasLastUse = false;
    while (columns.next())
        hasLastUse = hasLastUse || columns.value(1).toString() == QLatin1String("last_used_at");
    // Ends the read of the table before the ALTER on the same connection.
    columns.finish();
    if (!hasLastUse)
        execOrThrow(connection, QStringLiteral("ALTER TABLE api_keys ADD COLUMN last_used_at TEXT"));
}

// Returns the connection's name, not a handle. The caller closes and removes it, and uses it only
// on the thread that called this, as Qt requires.
QString StoreWriter::openConnection(const QString& path, const QString& name, int busyTimeoutMs) {
    const QString connection = QStringLiteral("%1-%2").arg(name).arg(connectionCounter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    if (!db.open()) {
        const QString error = db.lastError().text();
        // Qt wants no handle left on a connection being removed, so the local one is emptied
        // first, after its error text has been copied.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw std::runtime_error("cannot open the database " + path.toStdString() + ": " +
                                 error.toStdString());
    }
    execOrThrow(connection, QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeoutMs));
    return connection;
}

void StoreWriter::execOrThrow(const QString& connection, const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.exec(sql))
        throw std::runtime_error("database error: " + query.lastError().text().toStdString());
}

// The thread may enter run() before this constructor returns, so every member run() uses must be
// declared ahead of m_thread.
StoreWriter::StoreWriter(QString path, int busyTimeoutMs, Report report)
    : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs), m_report(std::move(report)),
      m_thread([this] { run(); }) {}

// Batches still queued are written before join() returns, unless the writer is in the failed
// state, in which case they are dropped.
StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void StoreWriter::enqueue(Batch batch) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(batch));
    }
    m_wake.notify_all();
}

// Also returns when a write has failed, even with batches left in the queue; otherwise it would
// wait for a resume() that its own caller may have to make.
void StoreWriter::flush() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return (m_queue.empty() || m_failed) && !m_busy; });
}

// Drops everything queued since the failure, so the owner must have undone those transactions too,
// and must enqueue new work only after this call.
void StoreWriter::resume() {
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        m_failed = false;
    }
    m_wake.notify_all();
}

void StoreWriter::run() {
    QString connection;
    {
        for (;;) {
            std::deque<Batch> batches;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || (!m_failed && !m_queue.empty()); });
                if (m_failed || m_queue.empty())
                    break; // stopping
                // Batches that arrived during the previous write go out together: three waiting
                // batches cost one commit. Setting m_busy under the same lock keeps flush() from
                // seeing an empty queue as idle.
                batches.swap(m_queue);
                m_busy = true;
            }
            QString error;
            try {
                // Opened here because the connection belongs to this thread. If opening fails the
                // name stays empty, and the next batch after resume() tries again.
                if (connection.isEmpty())
                    connection = openWriterConnection();
                write(connection, batches);
            } catch (const std::exception& failure) {
                error = QString::fromUtf8(failure.what());
                // An empty error means success below, so a failure must carry some text.
                if (error.isEmpty())
                    error = QStringLiteral("unknown database error");
                if (!connection.isEmpty()) {
                    QSqlQuery rollback(QSqlDatabase::database(connection, false));
                    // The result is ignored: if BEGIN itself failed there is nothing to roll back.
                    rollback.exec(QStringLiteral("ROLLBACK"));
                }
            }
            {
                std::lock_guard lock(m_mutex);
                // Set before the report, so that a resume() made in answer to it is not
                // overwritten. Success reports the last sequence taken, 9 for batches 7, 8 and 9;
                // failure reports 0 with the error.
                m_failed = !error.isEmpty();
            }
            // Reported before the writer counts as idle, so that whoever
            // flush() released finds the report already posted.
            m_report(error.isEmpty() ? batches.back().sequence : 0, error);
            {
                std::lock_guard lock(m_mutex);
                m_busy = false;
            }
            m_idle.notify_all();
        }
        // Prepared queries hold on to the connection, so they go before it is removed.
        m_prepared.clear();
    }
    if (!connection.isEmpty()) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
}

// The writer's own connection: the durability settings above are per connection.
QString StoreWriter::openWriterConnection() {
    const QString connection = openConnection(m_path, QStringLiteral("sandbox-writer"), m_busyTimeoutMs);
    try {
        // Both settings come before any transaction, as SQLite refuses to change them inside one.
        execOrThrow(connection, QStringLiteral("PRAGMA journal_mode=WAL"));
        execOrThrow(connection, QStringLiteral("PRAGMA synchronous=NORMAL"));
        for (const QString& sql : schemaStatements())
            execOrThrow(connection, sql);
    } catch (...) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
        throw;
    }
    return connection;
}

void StoreWriter::write(const QString& connection, const std::deque<Batch>& batches) {
    // Takes the write lock at once, so a lock held elsewhere shows up here, after the busy
    // time-out, and not halfway through the batches.
    execOrThrow(connection, QStringLiteral("BEGIN IMMEDIATE"));
    for (const Batch& batch : batches) {
        if (!batch.records.isEmpty()) {
            QSqlQuery rows(QSqlDatabase::database(connection, false));
            rows.prepare(QStringLiteral("INSERT OR REPLACE INTO records(kind, id, owner, data, deleted_at,"
                                        " deleted_with, bin_note) VALUES(?, ?, ?, ?, ?, ?, ?)"));
            auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
            for (const Record& r : std::as_const(batch.records)) {
                rows.bindValue(0, r.kind);
                rows.bindValue(1, r.id);
                rows.bindValue(2, orNull(r.owner));
                rows.bindValue(3, QString::fromUtf8(QJsonDocument(r.data).toJson(QJsonDocument::Compact)));
                rows.bindValue(4, orNull(r.deletedAt));
                rows.bindValue(5, orNull(r.deletedWith));
                rows.bindValue(6, r.binNote.isEmpty()
                                      ? QVariant()
                                      : QVariant(QString::fromUtf8(
                                            QJsonDocument(r.binNote).toJson(QJsonDocument::Compact))));
                if (!rows.exec())
                    throw std::runtime_error(rows.lastError().text().toStdString());
            }
        }
        for (const Statement& statement : std::as_const(batch.statements)) {
            // Statements are cached by their SQL text across calls, so values must be bound, not
            // written into the text, or the cache would grow with each write.
            std::shared_ptr<QSqlQuery>& query = m_prepared[statement.first];
            if (!query) {
                query = std::make_shared<QSqlQuery>(QSqlDatabase::database(connection, false));
                if (!query->prepare(statement.first)) {
                    const std::string text = query->lastError().text().toStdString();
                    // Removes the entry so that a later batch prepares it afresh. This destroys
                    // the query, hence the error text is copied first.
                    m_prepared.remove(statement.first);
                    throw std::runtime_error(text);
                }
            }
            for (int i = 0; i < statement.second.size(); ++i) {
                const QVariant& value = statement.second.at(i);
                if (value.metaType().id() == QMetaType::QJsonObject)
                    query->bindValue(
                        i, QString::fromUtf8(QJsonDocument(value.toJsonObject()).toJson(QJsonDocument::Compact)));
                else
                    query->bindValue(i, value);
            }
            const bool done = query->exec();
            // Read before finish(), which clears the error.
            const QString error = done ? QString() : query->lastError().text();
            query->finish(); // no statement stays open across the commit
            if (!done)
                throw std::runtime_error(error.toStdString());
        }
    }
    // A failure here throws like any other, and run() rolls back all the batches together.
    execOrThrow(connection, QStringLiteral("COMMIT"));
}
