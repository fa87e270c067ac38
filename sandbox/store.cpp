/*
 * Loads an SQLite database into memory, answers reads from there and hands changes to a
 * StoreWriter to be stored later. A transaction runs from begin() or beginBulk() to commit() or
 * rollback(); in between, a change alters memory at once, and undo steps and SQL are collected
 * beside it. commit() passes the SQL on and keeps the undo steps until the writer reports that
 * sequence as stored. If it reports an error, onWritten() undoes the unstored transactions and
 * tells the waiters. The generation number rises when product data changes, which is how
 * ProductApi knows its cached replies are outdated.
 */
#include "store.h"

#include "shared/utils/clock.h"
#include "store_writer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace {

// Reads back what jsonOrNull() stored: a NULL column arrives as an empty string and becomes an
// empty object.
QJsonObject parseObject(const QString& text) {
    if (text.isEmpty())
        return {};
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Empty strings go in as NULL, and on loading toString() turns NULL into an empty string again, so
// the round trip loses nothing that this code tells apart.
QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant jsonOrNull(const QJsonObject& object) {
    return object.isEmpty() ? QVariant() : QVariant(object);
}

} // namespace

// Being in UTC and of one format, these strings sort as text in order of time, which apiKeys()
// relies on. Pairing times are read back in the same format.
QString isoUtc(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QString isoNow() {
    return isoUtc(Clock::now());
}

Store::Store(const QString& path, int busyTimeoutMs, qsizetype maxUnstored) : m_maxUnstored(maxUnstored) {
    const QString connection = StoreWriter::openConnection(path, QStringLiteral("sandbox-load"));
    try {
        StoreWriter::execOrThrow(connection, QStringLiteral("PRAGMA journal_mode=WAL"));
        StoreWriter::execOrThrow(connection, QStringLiteral("PRAGMA synchronous=NORMAL"));
        for (const QString& sql : StoreWriter::schemaStatements())
            StoreWriter::execOrThrow(connection, sql);
        StoreWriter::upgradeSchema(connection);
        // The database handle and the query live inside the try block, so they are gone before
        // removeDatabase(), which Qt wants called only when nothing uses the connection any more.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral(
            "SELECT kind, id, owner, data, deleted_at, deleted_with, bin_note FROM records ORDER BY seq"));
        while (q.next()) {
            Record r{q.value(0).toString(),
                     q.value(1).toString(),
                     q.value(2).toString(),
                     parseObject(q.value(3).toString()),
                     q.value(4).toString(),
                     q.value(5).toString(),
                     parseObject(q.value(6).toString())};
            Table& table = m_tables[r.kind];
            table.index.insert(r.id, table.rows.size());
            table.rows.append(std::move(r));
        }
        q.exec(QStringLiteral("SELECT device_id, employee_id, employee_name, device_name, last_sync_at FROM "
                              "devices ORDER BY rowid"));
        while (q.next())
            m_devices.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString()});
        q.exec(QStringLiteral(
            "SELECT key_hash, employee_id, employee_name, created_at, last_used_at FROM api_keys"));
        while (q.next()) {
            const QByteArray hash = q.value(0).toByteArray();
            m_apiKeys.insert(hash, {hash, q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                    q.value(4).toString()});
        }
        q.exec(QStringLiteral(
            "SELECT session_id, app_slug, pairing_code, claim_hash, created_at, expires_at, status,"
            " employee_id, employee_name FROM pairing_sessions ORDER BY rowid"));
        while (q.next()) {
            PairingSession s;
            s.sessionId = q.value(0).toString();
            s.appSlug = q.value(1).toString();
            s.pairingCode = q.value(2).toString();
            s.claimHash = q.value(3).toByteArray();
            s.createdAt = QDateTime::fromString(q.value(4).toString(), Qt::ISODateWithMs);
            s.expiresAt = QDateTime::fromString(q.value(5).toString(), Qt::ISODateWithMs);
            s.status = q.value(6).toString();
            s.employeeId = q.value(7).toString();
            s.employeeName = q.value(8).toString();
            m_sessions.append(s);
        }
        q.exec(QStringLiteral("SELECT year, week_number, data_json FROM refill_weeks"));
        while (q.next())
            m_refills.insert({q.value(0).toInt(), q.value(1).toInt()}, q.value(2).toString().toUtf8());
        q.exec(QStringLiteral("SELECT key, value FROM meta"));
        while (q.next())
            m_meta.insert(q.value(0).toString(), q.value(1).toString());
    } catch (...) {
        QSqlDatabase::removeDatabase(connection);
        throw;
    }
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
    m_context = std::make_unique<QObject>();
    // Whatever thread the callback runs on, the queued call moves onWritten() to the thread
    // m_context belongs to, so the store's members are not changed from the writer's side.
    m_writer = std::make_unique<StoreWriter>(
        path, busyTimeoutMs, [this, context = m_context.get()](quint64 storedThrough, const QString& error) {
            QMetaObject::invokeMethod(
                context, [this, storedThrough, error] { onWritten(storedThrough, error); },
                Qt::QueuedConnection);
        });
}

Store::~Store() {
    // The writer goes first, while m_context still exists, because its callback uses that object.
    // Reports still queued at that point are dropped together with m_context.
    m_writer.reset();
}

void Store::flush() {
    // The writer's report arrives as a queued event. Sending it here runs onWritten() before this
    // returns, not at the next turn of the event loop.
    m_writer->flush();
    QCoreApplication::sendPostedEvents(m_context.get(), QEvent::MetaCall);
}

void Store::whenStored(std::function<void(bool)> done) {
    // With nothing outstanding the callback runs right here, inside the call. Otherwise it waits
    // for the latest committed sequence; changes of a transaction still open aren't covered.
    if (m_unstored.isEmpty())
        done(true);
    else
        m_waiters.append({m_lastSequence, std::move(done)});
}

void Store::onWritten(quint64 storedThrough, const QString& error) {
    // The undo steps of committed transactions expect the state those left behind. Run during an
    // open transaction, they would mix with its changes.
    Q_ASSERT(!m_inTransaction);
    if (error.isEmpty()) {
        // Reports are cumulative: with 4, 5 and 6 outstanding, a report through 5 clears 4 and 5
        // and leaves 6.
        while (!m_unstored.isEmpty() && m_unstored.first().sequence <= storedThrough)
            m_unstored.removeFirst();
        // Collected first and called afterwards, because a callback may call whenStored() again
        // and so append to m_waiters.
        QList<Waiter> ready;
        while (!m_waiters.isEmpty() && m_waiters.first().sequence <= storedThrough)
            ready.append(m_waiters.takeFirst());
        for (const Waiter& waiter : std::as_const(ready))
            waiter.done(true);
        return;
    }
    qCritical().noquote() << "[Sandbox] the database refused a write:" << error << "- undoing"
                          << m_unstored.size() << "transaction(s) not yet stored";
    // Transactions are undone newest first and their steps last to first, since a step expects the
    // state its change left. Later transactions go as well, because they were built on the refused
    // one.
    for (auto it = m_unstored.rbegin(); it != m_unstored.rend(); ++it)
        for (auto step = it->undo.rbegin(); step != it->undo.rend(); ++step)
            (*step)();
    m_unstored.clear();
    // Replies built from the undone state may be cached, and a new generation outdates them.
    // Memory is restored before the writer resumes and before the waiters hear of it, so a
    // callback sees the restored data.
    ++m_generation;
    m_writer->resume();
    const QList<Waiter> refused = std::exchange(m_waiters, {});
    for (const Waiter& waiter : refused)
        waiter.done(false);
}

void Store::Table::reindex(qsizetype from) {
    for (qsizetype i = from; i < rows.size(); ++i)
        index.insert(rows.at(i).id, i);
}

void Store::begin() {
    if (m_inTransaction)
        throw std::logic_error("nested transaction");
    m_inTransaction = true;
    m_dirty = false;
    m_undo.clear();
    m_pending.clear();
}

// Meant for a store without records: the undo step clears all tables, not just the rows added
// here, and commit() hands over the rows of all tables.
void Store::beginBulk() {
    begin();
    m_bulk = true;
    // Rows inserted in bulk keep no undo of their own: undone, the store is
    // emptied (the last step to run).
    m_undo.append([this] { m_tables.clear(); });
}

void Store::commit() {
    StoreWriter::Batch batch;
    if (m_bulk) {
        // The rows are copied as they stand now, so they include updates made after their
        // insertion, whose own SQL was not journalled.
        for (const Table& table : std::as_const(m_tables))
            batch.records += table.rows;
    }
    // A transaction without anything to write passes even when the limit is reached. With
    // m_maxUnstored at 2 and two transactions unstored, a third that writes throws StoreBusy while
    // m_undo and m_inTransaction are still intact, as rollback() needs them.
    const bool writes = !batch.records.isEmpty() || !m_pending.isEmpty();
    // Refused before anything changes hands, so the caller's rollback undoes it.
    if (writes && m_unstored.size() >= m_maxUnstored)
        throw StoreBusy();
    if (writes) {
        batch.statements = std::move(m_pending);
        batch.sequence = ++m_lastSequence;
        // The undo steps outlive the commit here until onWritten() drops or runs them. The
        // sequence rises by one per writing transaction, which keeps this list sorted, as
        // onWritten() expects.
        m_unstored.append({batch.sequence, std::move(m_undo)});
        m_writer->enqueue(std::move(batch));
    }
    m_bulk = false;
    m_pending.clear();
    m_undo.clear();
    m_inTransaction = false;
    // However many changes were made, the generation rises once. Changes that don't call
    // touched(), such as those to API keys, leave cached replies valid.
    if (m_dirty)
        ++m_generation;
    m_dirty = false;
}

// Steps run last to first, so that each finds the state its change left. The generation stays as
// it was, because the content is back to what it was at begin().
void Store::rollback() {
    m_bulk = false;
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
        (*it)();
    m_undo.clear();
    m_pending.clear();
    m_inTransaction = false;
    m_dirty = false;
}

void Store::journal(const QString& sql, QVariantList binds) {
    if (!m_inTransaction)
        throw std::logic_error("a write outside a transaction");
    // Statements on the records table are recognised by their text, so SQL for it needs a space
    // right before the table name. Other tables are journalled as usual in bulk.
    if (m_bulk && sql.contains(QLatin1String(" records")))
        return; // the whole table is written at commit
    m_pending.append({sql, std::move(binds)});
}

void Store::undo(std::function<void()> step) {
    m_undo.append(std::move(step));
}

void Store::touched() {
    m_dirty = true;
}

// The pointer goes into the table's row list, so use it before rows are added or removed. Undo
// steps look the record up again for that reason.
Record* Store::findMutable(const QString& kind, const QString& id) {
    auto table = m_tables.find(kind);
    if (table == m_tables.end())
        return nullptr;
    const auto at = table->index.constFind(id);
    return at == table->index.constEnd() ? nullptr : &table->rows[*at];
}

// Rewrites the columns other than the key, so r must already hold its final values and the
// database row must already carry r.id.
void Store::saveRecordRow(const Record& r) {
    journal(QStringLiteral(
                "UPDATE records SET owner = ?, data = ?, deleted_at = ?, deleted_with = ?, bin_note = ?"
                " WHERE kind = ? AND id = ?"),
            {orNull(r.owner), QVariant(r.data), orNull(r.deletedAt), orNull(r.deletedWith),
             jsonOrNull(r.binNote), r.kind, r.id});
}

// Includes records in the bin. The list shares its data with the store until one of them changes,
// so a caller may update records while walking it and goes on seeing the old rows.
const QList<Record> Store::list(const QString& kind) const {
    return m_tables.value(kind).rows;
}

QList<Record> Store::listOwnedBy(const QString& kind, const QString& owner) const {
    QList<Record> out;
    const auto table = m_tables.constFind(kind);
    if (table == m_tables.constEnd())
        return out;
    for (const Record& r : table->rows)
        if (r.owner == owner)
            out.append(r);
    return out;
}

std::optional<Record> Store::find(const QString& kind, const QString& id) const {
    const auto table = m_tables.constFind(kind);
    if (table == m_tables.constEnd())
        return std::nullopt;
    const auto at = table->index.constFind(id);
    if (at == table->index.constEnd())
        return std::nullopt;
    return table->rows.at(*at);
}

bool Store::exists(const QString& kind, const QString& id) const {
    const auto table = m_tables.constFind(kind);
    return table != m_tables.constEnd() && table->index.contains(id);
}

int Store::count(const QString& kind) const {
    return int(m_tables.value(kind).rows.size());
}

void Store::insert(const QString& kind, const QString& id, const QString& owner, const QJsonObject& data) {
    if (exists(kind, id))
        throw std::logic_error("duplicate record " + id.toStdString());
    Table& table = m_tables[kind];
    table.index.insert(id, table.rows.size());
    table.rows.append(Record{kind, id, owner, data, {}, {}, {}});
    touched();
    if (m_bulk)
        return; // written whole at commit, emptied on rollback
    journal(QStringLiteral("INSERT INTO records(kind, id, owner, data) VALUES(?, ?, ?, ?)"),
            {kind, id, orNull(owner), QVariant(data)});
    // Taking off the last row is right because undo runs backwards: whatever was appended later is
    // gone by then.
    undo([this, kind, id] {
        Table& t = m_tables[kind];
        t.rows.removeLast();
        t.index.remove(id);
    });
    touched();
}

void Store::updateData(const QString& kind, const QString& id, const QJsonObject& data) {
    Record* r = findMutable(kind, id);
    if (!r)
        throw std::logic_error("no record " + id.toStdString());
    undo([this, kind, id, old = r->data] { findMutable(kind, id)->data = old; });
    r->data = data;
    if (!m_bulk)
        saveRecordRow(*r);
    touched();
}

void Store::rename(const QString& kind, const QString& oldId, const QString& newId, const QJsonObject& data) {
    Record* r = findMutable(kind, oldId);
    if (!r || exists(kind, newId))
        throw std::logic_error("cannot rename " + oldId.toStdString());
    Table& table = m_tables[kind];
    const qsizetype at = table.index.take(oldId);
    table.index.insert(newId, at);
    undo([this, kind, oldId, newId, old = r->data] {
        Table& t = m_tables[kind];
        const qsizetype i = t.index.take(newId);
        t.index.insert(oldId, i);
        t.rows[i].id = oldId;
        t.rows[i].data = old;
    });
    r->id = newId;
    r->data = data;
    // The identifier has to change first, because saveRecordRow() finds the row by the new one.
    journal(QStringLiteral("UPDATE records SET id = ? WHERE kind = ? AND id = ?"), {newId, kind, oldId});
    saveRecordRow(*r);
    // Records binned together with this one follow the new identifier.
    const QString oldTag = kind + QLatin1Char('/') + oldId;
    const QString newTag = kind + QLatin1Char('/') + newId;
    for (auto t = m_tables.begin(); t != m_tables.end(); ++t)
        for (Record& other : t->rows)
            if (other.deletedWith == oldTag) {
                undo([this, k = other.kind, i = other.id, oldTag] {
                    findMutable(k, i)->deletedWith = oldTag;
                });
                other.deletedWith = newTag;
                saveRecordRow(other);
            }
    touched();
}

// Works in both directions: clearDeleted() passes empty values, and an empty deletedAt is what
// makes isDeleted() false. Only this one record is marked. Records binned along with it need calls
// of their own, with its "kind/id" as deletedWith, so that cascadedFrom() finds them.
void Store::markDeleted(const QString& kind, const QString& id, const QString& deletedAt,
                        const QString& deletedWith, const QJsonObject& binNote) {
    Record* r = findMutable(kind, id);
    if (!r)
        throw std::logic_error("no record " + id.toStdString());
    undo([this, kind, id, a = r->deletedAt, w = r->deletedWith, n = r->binNote] {
        Record* x = findMutable(kind, id);
        x->deletedAt = a;
        x->deletedWith = w;
        x->binNote = n;
    });
    r->deletedAt = deletedAt;
    r->deletedWith = deletedWith;
    r->binNote = binNote;
    if (!m_bulk)
        saveRecordRow(*r);
    touched();
}

void Store::clearDeleted(const QString& kind, const QString& id) {
    markDeleted(kind, id, QString(), QString(), {});
}

void Store::remove(const QString& kind, const QString& id) {
    auto table = m_tables.find(kind);
    if (table == m_tables.end() || !table->index.contains(id))
        throw std::logic_error("no record " + id.toStdString());
    const qsizetype at = table->index.take(id);
    const Record old = table->rows.takeAt(at);
    // Rows after the gap have moved up by one: with row 2 of rows 0 to 4 removed, rows 3 and 4
    // become 2 and 3. The undo step inserts the row at its old place and reindexes from there,
    // which also brings its identifier back into the index.
    table->reindex(at);
    undo([this, kind, at, old] {
        Table& t = m_tables[kind];
        t.rows.insert(at, old);
        t.reindex(at);
    });
    journal(QStringLiteral("DELETE FROM records WHERE kind = ? AND id = ?"), {kind, id});
    touched();
}

QList<Record> Store::cascadedFrom(const QString& kind, const QString& id) const {
    const QString tag = kind + QLatin1Char('/') + id;
    QList<Record> out;
    for (const Table& table : m_tables)
        for (const Record& r : table.rows)
            if (r.deletedWith == tag)
                out.append(r);
    return out;
}

void Store::upsertDevice(const Device& device) {
    // Keeps the whole list as the old state; Qt's implicit sharing makes that a cheap copy until
    // the list is changed.
    undo([this, old = m_devices] { m_devices = old; });
    bool found = false;
    for (Device& d : m_devices)
        if (d.deviceId == device.deviceId) {
            d = device;
            found = true;
        }
    if (!found)
        m_devices.append(device);
    journal(
        QStringLiteral("INSERT INTO devices(device_id, employee_id, employee_name, device_name, last_sync_at)"
                       " VALUES(?, ?, ?, ?, ?) ON CONFLICT(device_id) DO UPDATE SET"
                       " employee_id = excluded.employee_id, employee_name = excluded.employee_name,"
                       " device_name = excluded.device_name, last_sync_at = excluded.last_sync_at"),
        {device.deviceId, device.employeeId, device.employeeName, orNull(device.deviceName),
         device.lastSyncAt});
    touched();
}

// The pointer goes into the hash, so read from it before the API keys change again. An unknown
// hash gives nullptr.
const ApiKey* Store::apiKey(const QByteArray& hash) const {
    const auto it = m_apiKeys.constFind(hash);
    return it == m_apiKeys.constEnd() ? nullptr : &*it;
}

QList<ApiKey> Store::apiKeys() const {
    QList<ApiKey> out = m_apiKeys.values();
    // QHash has no fixed order. Creation time gives one, and the hash settles ties between keys
    // made in the same millisecond.
    std::sort(out.begin(), out.end(), [](const ApiKey& a, const ApiKey& b) {
        return std::tie(a.createdAt, a.hash) < std::tie(b.createdAt, b.hash);
    });
    return out;
}

void Store::putApiKey(const QByteArray& hash, const QString& employeeId, const QString& employeeName) {
    const auto it = m_apiKeys.constFind(hash);
    const std::optional<ApiKey> old = it == m_apiKeys.constEnd() ? std::nullopt : std::optional(*it);
    undo([this, hash, old] {
        if (old)
            m_apiKeys.insert(hash, *old);
        else
            m_apiKeys.remove(hash);
    });
    // A known key keeps its creation time and last use, and only the employee changes. The SQL
    // matches this by leaving those columns out of its update.
    ApiKey key = old.value_or(ApiKey{hash, {}, {}, isoNow(), {}});
    key.employeeId = employeeId;
    key.employeeName = employeeName;
    m_apiKeys.insert(hash, key);
    journal(QStringLiteral("INSERT INTO api_keys(key_hash, employee_id, employee_name, created_at)"
                           " VALUES(?, ?, ?, ?) ON CONFLICT(key_hash) DO UPDATE SET"
                           " employee_id = excluded.employee_id, employee_name = excluded.employee_name"),
            {hash, employeeId, employeeName, key.createdAt});
}

// Doesn't call touched(), so the mere use of a key doesn't outdate the replies that ProductApi
// caches.
void Store::setKeyLastUse(const QByteArray& hash, const QString& when) {
    const auto it = m_apiKeys.find(hash);
    if (it == m_apiKeys.end())
        throw std::logic_error("no such API key");
    undo([this, hash, old = it->lastUsedAt] {
        if (auto key = m_apiKeys.find(hash); key != m_apiKeys.end())
            key->lastUsedAt = old;
    });
    it->lastUsedAt = when;
    journal(QStringLiteral("UPDATE api_keys SET last_used_at = ? WHERE key_hash = ?"), {when, hash});
}

void Store::removeApiKey(const QByteArray& hash) {
    const auto it = m_apiKeys.constFind(hash);
    if (it == m_apiKeys.constEnd())
        return;
    // The key is copied into the undo step before erase() makes the iterator invalid.
    undo([this, old = *it] { m_apiKeys.insert(old.hash, old); });
    m_apiKeys.erase(it);
    journal(QStringLiteral("DELETE FROM api_keys WHERE key_hash = ?"), {hash});
}

std::optional<PairingSession> Store::pairingSession(const QString& sessionId) const {
    for (const PairingSession& s : m_sessions)
        if (s.sessionId == sessionId)
            return s;
    return std::nullopt;
}

// A session with the same identifier is replaced whole, so pass it with all its members filled.
// Like API keys, sessions leave the generation alone.
void Store::savePairingSession(const PairingSession& s) {
    undo([this, old = m_sessions] { m_sessions = old; });
    bool found = false;
    for (PairingSession& existing : m_sessions)
        if (existing.sessionId == s.sessionId) {
            existing = s;
            found = true;
        }
    if (!found)
        m_sessions.append(s);
    journal(QStringLiteral(
                "INSERT OR REPLACE INTO pairing_sessions(session_id, app_slug, pairing_code, claim_hash,"
                " created_at, expires_at, status, employee_id, employee_name)"
                " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {s.sessionId, s.appSlug, s.pairingCode, s.claimHash, isoUtc(s.createdAt), isoUtc(s.expiresAt),
             s.status, orNull(s.employeeId), orNull(s.employeeName)});
}

void Store::removePairingSessions(const QSet<QString>& sessionIds) {
    if (sessionIds.isEmpty())
        return;
    undo([this, old = m_sessions] { m_sessions = old; });
    m_sessions.removeIf([&](const PairingSession& s) { return sessionIds.contains(s.sessionId); });
    for (const QString& id : sessionIds)
        journal(QStringLiteral("DELETE FROM pairing_sessions WHERE session_id = ?"), {id});
}

// No value means that the week was not stored yet, which differs from a stored week without
// refills.
std::optional<QByteArray> Store::refillWeek(int year, int week) const {
    const auto it = m_refills.constFind({year, week});
    if (it == m_refills.constEnd())
        return std::nullopt;
    return *it;
}

void Store::putRefillWeek(int year, int week, const QByteArray& json) {
    const std::optional<QByteArray> old = refillWeek(year, week);
    undo([this, year, week, old] {
        if (old)
            m_refills.insert({year, week}, *old);
        else
            m_refills.remove({year, week});
    });
    m_refills.insert({year, week}, json);
    journal(
        QStringLiteral("INSERT OR REPLACE INTO refill_weeks(year, week_number, data_json) VALUES(?, ?, ?)"),
        {year, week, QString::fromUtf8(json)});
    touched();
}

void Store::setMeta(const QString& key, const QString& value) {
    const bool had = m_meta.contains(key);
    // "had" tells a key that was absent from one stored with an empty value, since value() gives
    // an empty string for both.
    undo([this, key, had, old = m_meta.value(key)] {
        if (had)
            m_meta.insert(key, old);
        else
            m_meta.remove(key);
    });
    m_meta.insert(key, value);
    journal(QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)"), {key, value});
    touched();
}
