#pragma once

#include "record.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Writes committed transactions to the SQLite file on a thread of its own,
// one SQLite transaction per batch, in the order they were committed.
class StoreWriter {
public:
    using Statement = QPair<QString, QVariantList>;
    struct Batch {
        QList<Record> records; // written first, as rows of the records table
        QList<Statement> statements;
    };

    explicit StoreWriter(QString path);
    ~StoreWriter(); // drains the queue first
    void enqueue(Batch batch);
    void flush();

    // Opens a connection in the calling thread; the caller removes it.
    static QString openConnection(const QString& path, const QString& name);
    static void execOrThrow(const QString& connection, const QString& sql);
    // CREATE TABLE IF NOT EXISTS of every table.
    static QStringList schemaStatements();

private:
    void run();

    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Batch> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
