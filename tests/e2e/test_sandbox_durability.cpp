// The reference server's promise about its file: a write it answered 2xx is
// stored, whatever happens to the process afterwards, and a write it could
// not store is answered 503 and leaves no trace.
#include "run_task.h"
#include "sandbox_process.h"
#include "test_env.h"
#include "wire_exchange.h"

#include <QCoroProcess>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <memory>

namespace {

// Starts a sandbox server as a child process, makes it store zones over HTTP, and checks that its
// answers match what it holds afterwards. One test stops the process while four coroutines are
// writing, starts another on the same file and looks for each answered id. The other two hold
// SQLite's write lock from this process, so the server cannot store anything until the lock is
// released. In those two, the server must have finished its start-up writes before the lock is
// taken.
enum class Stop { kill, terminate };

// One tally shared by all four writers of a round, each holding a pointer to it.
struct Writes {
    QStringList answered; // 2xx
    int busy = 0;         // 503
    int other = 0;        // any other status, connection errors excluded
};

QByteArray zoneBody(const QString& id) {
    return QJsonDocument(QJsonObject{{QStringLiteral("zone_id"), id}, {QStringLiteral("name"), id}})
        .toJson(QJsonDocument::Compact);
}

// Creates zones one after the other until the server goes away.
QCoro::Task<void> writeZones(QString url, QByteArray authorization, QString prefix, Writes* out) {
    // The string parameters are taken by value because the coroutine outlives the call: the caller
    // passes temporaries, which references would leave dangling after the first suspension.
    for (int i = 0;; ++i) {
        const QString id = QStringLiteral("%1-%2").arg(prefix).arg(i);
        const RawReply reply = co_await rawRequest(url + QStringLiteral("/admin/zones"), "POST", zoneBody(id),
                                                   authorization);
        // Status 0 is the only way out of the loop. The write in flight at that moment is not
        // counted, since without an answer it may be stored or not.
        if (reply.status == 0)
            co_return;
        if (reply.status / 100 == 2)
            out->answered.append(id);
        else if (reply.status == 503)
            ++out->busy;
        else
            ++out->other;
    }
}

// Four writers run until the process is stopped `afterMs` after they began;
// `stoppedInMs` is the time from the signal to the end of the process.
QCoro::Task<Writes> writeUntilStopped(Sandbox& sandbox, int afterMs, Stop how, qint64* stoppedInMs) {
    // Lives in this coroutine's frame while the writers hold its address, so every writer has to
    // be awaited before the return.
    Writes writes;
    std::vector<QCoro::Task<void>> writers;
    // QCoro tasks start running when called, so all four writers are under way before the sleep.
    // Writer index and `afterMs` keep ids apart across writers and rounds on one file, as in
    // zone-w2-1100-17; two rounds of equal length would repeat ids.
    for (int w = 0; w < 4; ++w)
        writers.push_back(writeZones(sandbox.apiUrl, "Bearer " + sandbox.key,
                                     QStringLiteral("zone-w%1-%2").arg(w).arg(afterMs), &writes));
    co_await QCoro::sleepFor(std::chrono::milliseconds(afterMs));
    QElapsedTimer stopping;
    stopping.start();
    if (how == Stop::kill)
        sandbox.process().kill();
    else
        sandbox.process().terminate();
    // Awaiting instead of blocking keeps the event loop turning, so the writers go on sending
    // while the server shuts down.
    co_await qCoro(sandbox.process()).waitForFinished(std::chrono::seconds(30));
    *stoppedInMs = stopping.elapsed();
    for (QCoro::Task<void>& writer : writers)
        co_await std::move(writer);
    co_return writes;
}

// Holds the write lock of the server's file from this process, as another
// program could.
class FileLock {
public:
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. If opening or locking fails, `held()` stays false, so callers check it first.
    explicit FileLock(const QString& file) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(file);
        m_held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~FileLock() {
        release();
        QSqlDatabase::removeDatabase(kName);
    }
    bool held() const { return m_held; }
    // May be called early by a test and again by the destructor; the second call does nothing.
    // Nothing was written in the transaction, so the rollback only gives up the lock.
    void release() {
        if (!m_held)
            return;
        QSqlDatabase db = QSqlDatabase::database(kName);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
        m_held = false;
    }

private:
    // The connection name is the same for every instance, so only one FileLock may exist at a
    // time.
    static inline const QString kName = QStringLiteral("holder");
    bool m_held = false;
};

// Asks the server rather than reading the file. A body that is not a JSON array gives an empty
// set.
QSet<QString> zoneIds(const Sandbox& sandbox) {
    QSet<QString> ids;
    const RawReply reply = sandbox.api("GET", QStringLiteral("/admin/zones"));
    for (const QJsonValue& zone : QJsonDocument::fromJson(reply.body).array())
        ids.insert(zone.toObject().value(QStringLiteral("zone_id")).toString());
    return ids;
}

} // namespace

class TestSandboxDurability : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_sandbox_durability"); }
    void answeredWritesSurviveTheEndOfTheProcess_data();
    void answeredWritesSurviveTheEndOfTheProcess();
    void aWriteThatCannotBeStoredIsRefused();
    void writesBeyondTheQueueAreRefusedUntilItDrains();
};

void TestSandboxDurability::answeredWritesSurviveTheEndOfTheProcess_data() {
    QTest::addColumn<Stop>("how");
    QTest::addColumn<QList<int>>("rounds"); // ms of writing before each stop, on one file

    QTest::newRow("kill -9, three rounds") << Stop::kill << QList<int>{400, 1100, 2300};
    QTest::newRow("SIGTERM after a burst") << Stop::terminate << QList<int>{1500};
}

void TestSandboxDurability::answeredWritesSurviveTheEndOfTheProcess() {
    QFETCH(Stop, how);
    QFETCH(QList<int>, rounds);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("durable.db"));
    QStringList answered;
    for (int afterMs : rounds) {
        Writes writes;
        qint64 stoppedInMs = 0;
        {
            // The inner block ends this server before another one opens the same file.
            Sandbox sandbox({}, file);
            QVERIFY(sandbox.started());
            writes = runTask(writeUntilStopped(sandbox, afterMs, how, &stoppedInMs));
            if (how == Stop::terminate) {
                // NormalExit means the process ended by itself and not through the signal's
                // default action. After a kill there is no such exit to check.
                QCOMPARE(sandbox.process().exitStatus(), QProcess::NormalExit);
                QVERIFY2(stoppedInMs < 2000, qPrintable(QStringLiteral("stopped in %1 ms").arg(stoppedInMs)));
            }
        }
        QCOMPARE(writes.other, 0);
        answered += writes.answered;

        Sandbox restarted({}, file);
        QVERIFY(restarted.started());
        const QSet<QString> stored = zoneIds(restarted);
        // Compared in one direction only: a zone may be stored and its answer lost with the
        // process, so extra ids are fine. `answered` grows over the rounds, so the third restart
        // must still show the ids of the first.
        QStringList lost;
        for (const QString& id : std::as_const(answered))
            if (!stored.contains(id))
                lost.append(id);
        qInfo().noquote() << QStringLiteral("after %1 ms: %2 answered (%3 in all), %4 lost, %5 busy, stopped in %6 ms")
                                 .arg(afterMs)
                                 .arg(writes.answered.size())
                                 .arg(answered.size())
                                 .arg(lost.size())
                                 .arg(writes.busy)
                                 .arg(stoppedInMs);
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 of %2 answered writes lost, first %3")
                                                .arg(lost.size())
                                                .arg(answered.size())
                                                .arg(lost.value(0))));
        // Without at least one answered write in the round, the check for lost ones would pass on
        // nothing.
        QVERIFY(!writes.answered.isEmpty());
    }
}

void TestSandboxDurability::aWriteThatCannotBeStoredIsRefused() {
    Sandbox sandbox({QStringLiteral("--busy-timeout-ms"), QStringLiteral("300")});
    QVERIFY(sandbox.started());
    QCOMPARE(sandbox.api("GET", QStringLiteral("/admin/zones")).status, 200); // start-up writes stored

    // Declared after the sandbox, so a check that fails early releases the lock before the server
    // is torn down.
    FileLock lock(sandbox.dbFile);
    QVERIFY(lock.held());
    const QString id = QStringLiteral("zone-locked");
    const QByteArray request =
        wireRequest("POST", QUrl(sandbox.apiUrl).path() + QStringLiteral("/admin/zones"), zoneBody(id),
                    "Authorization: Bearer " + sandbox.key + "\r\n");
    const WireReply refused = exchange(sandbox.apiUrl, request);
    QCOMPARE(refused.status, 503);
    // `toInt()` gives 0 for a missing or non-numeric value, so this also checks that the header is
    // there and counts in seconds.
    QVERIFY(refused.header("Retry-After").toInt() >= 1);
    QVERIFY(!zoneIds(sandbox).contains(id)); // not in memory either

    lock.release();
    // Looks again once the file is free, in case the refused write was kept and applied late.
    QVERIFY(!zoneIds(sandbox).contains(id));
    // The same id is used again on purpose: a leftover of the refused write could show up here as
    // something other than 201.
    QCOMPARE(sandbox.api("POST", QStringLiteral("/admin/zones"), zoneBody(id)).status, 201);
    QVERIFY(zoneIds(sandbox).contains(id));
}

void TestSandboxDurability::writesBeyondTheQueueAreRefusedUntilItDrains() {
    // The file is locked long enough for every write below to queue behind
    // the first: past the bound they are refused at once, the rest wait.
    constexpr int kWrites = 40;
    constexpr int kBound = 16;
    // The busy timeout of 120 s is longer than the 60 s waits below, so a 503 seen while the lock
    // is held comes from the bound and not from a write that ran out of time.
    Sandbox sandbox({QStringLiteral("--busy-timeout-ms"), QStringLiteral("120000"),
                     QStringLiteral("--max-waiting-writes"), QString::number(kBound)});
    QVERIFY(sandbox.started());
    QCOMPARE(sandbox.api("GET", QStringLiteral("/admin/zones")).status, 200);
    FileLock lock(sandbox.dbFile);
    QVERIFY(lock.held());

    const QUrl url(sandbox.apiUrl);
    struct Write {
        QString id;
        std::unique_ptr<QTcpSocket> socket;
        QByteArray received;
    };
    // Sized once and never resized, because the handlers below keep references to its elements.
    std::vector<Write> writes(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        Write& write = writes[i];
        write.id = QStringLiteral("zone-queued-%1").arg(i);
        write.socket = std::make_unique<QTcpSocket>();
        QTcpSocket* socket = write.socket.get();
        connect(socket, &QTcpSocket::readyRead, socket,
                [&write] { write.received += write.socket->readAll(); });
        // Neither call blocks: the socket buffers the request until it is connected, and the
        // traffic flows when the QTRY macros below run the event loop.
        socket->connectToHost(url.host(), quint16(url.port()));
        socket->write(wireRequest("POST", url.path() + QStringLiteral("/admin/zones"), zoneBody(write.id),
                                  "Authorization: Bearer " + sandbox.key + "\r\n"));
    }
    const auto answered = [&writes](int status) {
        return int(std::count_if(writes.begin(), writes.end(), [status](const Write& w) {
            return WireReply::parse(w.received).status == status;
        }));
    };
    // With 40 writes and a bound of 16, at least 24 must be refused while the lock is held. The
    // write stuck on the lock counts towards the 16.
    QTRY_VERIFY_WITH_TIMEOUT(answered(503) >= kWrites - kBound, 60000);
    QCOMPARE(answered(201), 0); // nothing answered before it is stored
    for (const Write& write : writes) {
        const WireReply reply = WireReply::parse(write.received);
        if (reply.status == 503)
            QVERIFY2(reply.header("Retry-After").toInt() >= 1, reply.head.constData());
    }

    lock.release();
    // The sum reaches 40 only when every write has been answered with one of these two statuses.
    QTRY_COMPARE_WITH_TIMEOUT(answered(201) + answered(503), kWrites, 60000);
    QVERIFY(answered(201) <= kBound);
    const QSet<QString> stored = zoneIds(sandbox);
    // Checked both ways, unlike after a stop: the server is still up and each write has its
    // answer, so a 201 must be stored and a 503 must not.
    for (const Write& write : writes)
        QCOMPARE(stored.contains(write.id), WireReply::parse(write.received).status == 201);
}

QTEST_GUILESS_MAIN(TestSandboxDurability)
#include "test_sandbox_durability.moc"
