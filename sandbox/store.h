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

class StoreWriter;

// The sandbox's data: held in memory, where every request reads it, and
// written behind to one SQLite file by a writer thread. Every request runs
// inside one transaction (Transaction below): a refused or failed request is
// undone in memory and never reaches the file, and a committed one reaches
// it as one SQLite transaction, so the file is never left half-written.
// Starting on a large data set therefore costs no more than building it.
class Store {
public:
    explicit Store(const QString& path);
    ~Store(); // waits until everything committed is on disk
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Bumped by every committed write; GET replies are cached per generation.
    quint64 generation() const { return m_generation; }
    // Blocks until every committed transaction is written to the file.
    void flush();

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
    bool hasKeyHash(const QByteArray& hash) const { return m_keyHashes.contains(hash); }
    void addKeyHash(const QByteArray& hash, const QString& employeeId, const QString& employeeName);

    QList<PairingSession> pairingSessions() const { return m_sessions; }
    std::optional<PairingSession> pairingSession(const QString& sessionId) const;
    void savePairingSession(const PairingSession& session);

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

    std::unique_ptr<StoreWriter> m_writer;
    // Ordered by kind, so that lists spanning kinds (cascades) come out the same every run.
    QMap<QString, Table> m_tables;
    QList<Device> m_devices;
    QSet<QByteArray> m_keyHashes;
    QList<PairingSession> m_sessions;
    QMap<QPair<int, int>, QByteArray> m_refills;
    QHash<QString, QString> m_meta;

    bool m_inTransaction = false;
    bool m_bulk = false;
    bool m_dirty = false;
    quint64 m_generation = 1;
    QList<std::function<void()>> m_undo;
    QList<QPair<QString, QVariantList>> m_pending;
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
