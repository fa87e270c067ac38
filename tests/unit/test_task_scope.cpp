/*
 * Checks how a TaskScope ties coroutines to the life of the object that holds it: results and
 * exceptions pass through guard while that object lives, and a caller still waiting gets
 * TaskCancelled once it is gone. The tests drive an Owner whose coroutines append the points they
 * reach to a QStringList, then compare that list with the expected steps. The list is declared
 * before the owner, so it is still there if a coroutine writes late.
 */
#include "domain/api/errors.h"
#include "domain/status/failure_reporting.h"
#include "run_task.h"
#include "shared/utils/task_scope.h"

#include <QCoroTimer>
#include <QtTest>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The 20 ms sleep forces a real suspension, so the caller regains control before the value or the
// exception arrives.
QCoro::Task<int> answerLater(int value, bool fail) {
    co_await QCoro::sleepFor(20ms);
    if (fail)
        throw ApiException(500, QStringLiteral("boom"));
    co_return value;
}

// An owner whose coroutine records what it got to do; `steps` outlives it.
struct Owner {
    explicit Owner(QStringList* steps) : steps(steps) {}
    QCoro::Task<> work(bool fail) {
        steps->append(QStringLiteral("start"));
        // On success the value 7 gives "got 7"; on failure the exception leaves work() here, so
        // the second append is skipped.
        const int value = co_await tasks.guard(answerLater(7, fail));
        steps->append(QStringLiteral("got %1").arg(value));
    }
    QCoro::Task<> reported(bool fail, AfterFailure after) {
        const bool ok = co_await runReportingFailure(
            tasks, work(fail),
            [this](const QString& text) { steps->append(QStringLiteral("published ") + text); }, after);
        steps->append(ok ? QStringLiteral("ok") : QStringLiteral("absorbed"));
    }
    QStringList* steps;
    TaskScope tasks;
};

} // namespace

class TestTaskScope : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guardPassesResultsThrough();
    void ownerGoneWhileAwaiting_data();
    void ownerGoneWhileAwaiting();
    void reportingFailure_data();
    void reportingFailure();
};

void TestTaskScope::guardPassesResultsThrough() {
    QStringList steps;
    Owner owner(&steps);
    runTask(owner.work(false));
    QCOMPARE(steps, (QStringList{"start", "got 7"}));
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(owner.work(true)));

    // A started task is counted until it ends; its failure goes to the log only.
    owner.tasks.start(owner.work(true));
    // start() has already run the coroutine up to its first suspension, hence the count of 1.
    // QTRY_COMPARE then runs the event loop until the timer fires.
    QCOMPARE(owner.tasks.running(), 1);
    QTRY_COMPARE(owner.tasks.running(), 0);
}

void TestTaskScope::ownerGoneWhileAwaiting_data() {
    QTest::addColumn<bool>("started");  // through start(), else awaited by a caller
    QTest::addColumn<bool>("fail");     // the awaited request fails
    QTest::addColumn<bool>("reported"); // through runReportingFailure, which must publish nothing
    QTest::newRow("awaited, request succeeds") << false << false << false;
    QTest::newRow("awaited, request fails") << false << true << false;
    QTest::newRow("started, request succeeds") << true << false << false;
    QTest::newRow("reported failure") << false << true << true;
}

// The owner goes while its coroutine awaits: nothing after the await runs,
// the caller learns of the cancellation, and (under LeakSanitizer) every
// frame is freed once the awaited request ends.
void TestTaskScope::ownerGoneWhileAwaiting() {
    QFETCH(bool, started);
    QFETCH(bool, fail);
    QFETCH(bool, reported);
    QStringList steps;
    auto owner = std::make_unique<Owner>(&steps);
    // Stays empty for a started task, because then no caller holds a task to await.
    std::optional<QCoro::Task<>> awaited;
    if (started)
        owner->tasks.start(owner->work(fail));
    else if (reported)
        awaited.emplace(owner->reported(fail, AfterFailure::absorb));
    else
        awaited.emplace(owner->work(fail));
    // A QCoro task runs eagerly, so "start" is recorded before anyone awaits it. This proves the
    // coroutine is suspended inside guard when the owner goes.
    QCOMPARE(steps, QStringList{"start"});

    owner.reset();
    // Longer than the 20 ms request, so a coroutine wrongly resumed would have added its next step
    // by now.
    QTest::qWait(100);
    QCOMPARE(steps, QStringList{"start"});
    if (awaited)
        QVERIFY_THROWS_EXCEPTION(TaskCancelled, runTask(std::move(*awaited)));
}

void TestTaskScope::reportingFailure_data() {
    QTest::addColumn<bool>("fail");
    QTest::addColumn<bool>("rethrow");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("success") << false << true << QStringList{"start", "got 7", "ok"};
    QTest::newRow("absorbed") << true << false
                              << QStringList{"start", "published ApiException: 500 - boom", "absorbed"};
    // No final "ok" or "absorbed": the rethrown exception leaves reported() before its last
    // append.
    QTest::newRow("rethrown") << true << true << QStringList{"start", "published ApiException: 500 - boom"};
}

void TestTaskScope::reportingFailure() {
    QFETCH(bool, fail);
    QFETCH(bool, rethrow);
    QFETCH(QStringList, expected);
    QStringList steps;
    Owner owner(&steps);
    auto task = owner.reported(fail, rethrow ? AfterFailure::rethrow : AfterFailure::absorb);
    if (fail && rethrow)
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(std::move(task)));
    else
        runTask(std::move(task));
    QCOMPARE(steps, expected);
}

QTEST_MAIN(TestTaskScope)
#include "test_task_scope.moc"
