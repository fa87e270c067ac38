#pragma once

#include "record.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QSqlQuery>
#include <QVariant>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Writes the store's transactions to the SQLite file on a thread of its own,
// in the order they were committed. Everything queued when the thread gets to
// it goes into one SQLite transaction (group commit), so a burst of requests
// costs one commit, not one each. The connection runs in WAL mode with
// synchronous=NORMAL: a commit survives the end of the process (kill -9
// included) without waiting for the disk; only a power cut may take back the
// last ones.
//
// After each SQLite transaction the thread reports, on itself, either the
// highest sequence number now stored or the error that undid the whole
// transaction. After an error it writes nothing more until resume(), which
// drops what was queued meanwhile: those batches were made on top of the
// failed ones, and the owner undoes them all.
class StoreWriter {
public:
    using Statement = QPair<QString, QVariantList>;
    struct Batch {
        quint64 sequence = 0;
        QList<Record> records; // written first, as rows of the records table
        QList<Statement> statements;
    };
    // storedThrough is 0 when error is set.
    using Report = std::function<void(quint64 storedThrough, const QString& error)>;

    StoreWriter(QString path, int busyTimeoutMs, Report report);
    ~StoreWriter(); // writes what is queued first, unless a failure stopped it
    void enqueue(Batch batch);
    // Blocks until the queue is written, or a failure has stopped the writer.
    void flush();
    void resume();

    // Opens a connection in the calling thread; the caller removes it.
    static QString openConnection(const QString& path, const QString& name, int busyTimeoutMs = 5000);
    static void execOrThrow(const QString& connection, const QString& sql);
    // CREATE TABLE IF NOT EXISTS of every table.
    static QStringList schemaStatements();
    // Adds what files made by earlier versions lack.
    static void upgradeSchema(const QString& connection);

private:
    void run();
    QString openWriterConnection();
    void write(const QString& connection, const std::deque<Batch>& batches);

    QString m_path;
    int m_busyTimeoutMs;
    Report m_report;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Batch> m_queue;
    bool m_busy = false;
    bool m_failed = false;
    bool m_stop = false;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared; // the writer thread's only
    std::thread m_thread;
};
