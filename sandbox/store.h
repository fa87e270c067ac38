#pragma once

#include "record.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class StoreWriter;

// Refused at commit: too many transactions are waiting for the file.
class StoreBusy : public std::runtime_error {
public:
    StoreBusy() : std::runtime_error("too many writes are waiting for the database") {}
};

// The sandbox's data: held in memory, where every request reads it, and
// written to one SQLite file by a writer thread. Every request runs inside
// one transaction (Transaction below): a refused request is undone in memory
// at once and never reaches the file.
//
// A committed transaction changes memory at once and is queued for the
// writer, which stores all that is queued in one SQLite transaction. Until
// the file has it, nothing that may have seen it leaves the process: every
// reply waits in whenStored() for the transactions committed before it was
// made. If the file refuses a batch (a lock held past the busy time-out, a
// full disk), every transaction not yet stored is undone in memory, newest
// first, and every waiting reply becomes a 503. Undoing all of them, not
// only the failed batch, keeps memory consistent: later transactions were
// checked against the failed ones (a planning rule's 409, say) and may build
// on them. So readers never get an answer built on data that was not stored,
// the check and write of a request stay atomic (requests still run one at a
// time on the main thread), and a request's own later reads see its write.
class Store {
public:
    // Transactions waiting for the file by default; commit() throws StoreBusy past the bound.
    static constexpr qsizetype kDefaultMaxUnstored = 512;

    explicit Store(const QString& path, int busyTimeoutMs = 5000,
                   qsizetype maxUnstored = kDefaultMaxUnstored);
    ~Store(); // waits until everything queued is on disk
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Bumped by every committed write and every undone batch; GET replies
    // are cached per generation.
    quint64 generation() const { return m_generation; }
    // Blocks until the writer has written or refused everything queued, then
    // settles the outcome (replies, undo) before returning.
    void flush();
    // Calls `done` once every transaction committed so far is stored (true)
    // or undone because the file refused it (false); at once when nothing is
    // waiting. Called on the thread that owns the store.
    void whenStored(std::function<void(bool stored)> done);
    qsizetype unstored() const { return m_unstored.size(); }

    void begin();
    // A transaction that fills an empty store (seeding): no undo log, and the
    // records reach the file as one bulk write. Its rollback empties the store.
    void beginBulk();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Records of one kind in creation order.
    // const: iterating the result never copies the records.
    const QList<Record> list(const QString& kind) const;
    QList<Record> listOwnedBy(const QString& kind, const QString& owner) const;
    std::optional<Record> find(const QString& kind, const QString& id) const;
    bool exists(const QString& kind, const QString& id) const;
    int count(const QString& kind) const;
    void insert(const QString& kind, const QString& id, const QString& owner, const QJsonObject& data);
    void updateData(const QString& kind, const QString& id, const QJsonObject& data);
    // Changes a record's identifier, keeping its place in the creation order.
    void rename(const QString& kind, const QString& oldId, const QString& newId, const QJsonObject& data);
    void markDeleted(const QString& kind, const QString& id, const QString& deletedAt,
                     const QString& deletedWith, const QJsonObject& binNote = {});
    void clearDeleted(const QString& kind, const QString& id);
    void remove(const QString& kind, const QString& id);
    QList<Record> cascadedFrom(const QString& kind, const QString& id) const;

    // Operator devices and their last synchronisation.
    QList<Device> devices() const { return m_devices; }
    void upsertDevice(const Device& device);

    // API keys are kept as SHA-256 digests only.
    const ApiKey* apiKey(const QByteArray& hash) const;
    QList<ApiKey> apiKeys() const; // oldest first
    // Adds a key, or renames the holder of one already known (keeping its dates).
    void putApiKey(const QByteArray& hash, const QString& employeeId, const QString& employeeName);
    void setKeyLastUse(const QByteArray& hash, const QString& when);
    void removeApiKey(const QByteArray& hash);

    QList<PairingSession> pairingSessions() const { return m_sessions; }
    std::optional<PairingSession> pairingSession(const QString& sessionId) const;
    void savePairingSession(const PairingSession& session);
    void removePairingSessions(const QSet<QString>& sessionIds);

    // Refill weeks as the daily-summary JSON text.
    std::optional<QByteArray> refillWeek(int year, int week) const;
    QList<QPair<int, int>> refillWeeks() const { return m_refills.keys(); } // ascending
    void putRefillWeek(int year, int week, const QByteArray& json);

    QString meta(const QString& key) const { return m_meta.value(key); }
    void setMeta(const QString& key, const QString& value);

private:
    struct Table {
        QList<Record> rows; // creation order
        QHash<QString, qsizetype> index;
        void reindex(qsizetype from);
    };
    Record* findMutable(const QString& kind, const QString& id);
    void load();
    void journal(const QString& sql, QVariantList binds);
    void saveRecordRow(const Record& record);
    void undo(std::function<void()> step);
    void touched();

    void onWritten(quint64 storedThrough, const QString& error);

    // Receives the writer's reports on the thread that owns the store.
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<StoreWriter> m_writer;
    // Ordered by kind, so that lists spanning kinds (cascades) come out the same every run.
    QMap<QString, Table> m_tables;
    QList<Device> m_devices;
    QHash<QByteArray, ApiKey> m_apiKeys;
    QList<PairingSession> m_sessions;
    QMap<QPair<int, int>, QByteArray> m_refills;
    QHash<QString, QString> m_meta;

    qsizetype m_maxUnstored;
    bool m_inTransaction = false;
    bool m_bulk = false;
    bool m_dirty = false;
    quint64 m_generation = 1;
    QList<std::function<void()>> m_undo;
    QList<QPair<QString, QVariantList>> m_pending;

    // Committed in memory, not yet stored: what undoes each, oldest first.
    struct Unstored {
        quint64 sequence;
        QList<std::function<void()>> undo;
    };
    QList<Unstored> m_unstored;
    quint64 m_lastSequence = 0;
    struct Waiter {
        quint64 sequence;
        std::function<void(bool)> done;
    };
    QList<Waiter> m_waiters;
};

// Runs a scope as one transaction: committed by commit(), rolled back when
// the scope is left without it (an error).
class Transaction {
public:
    enum Mode { Normal, Bulk };
    explicit Transaction(Store& store, Mode mode = Normal) : m_store(store) {
        mode == Bulk ? m_store.beginBulk() : m_store.begin();
    }
    ~Transaction() {
        if (!m_done)
            m_store.rollback();
    }
    void commit() {
        m_store.commit();
        m_done = true;
    }

private:
    Store& m_store;
    bool m_done = false;
};

QString isoNow();
QString isoUtc(const QDateTime& time);
