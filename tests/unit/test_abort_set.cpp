// The abort set behind TaskScope: what it aborts, when, and which set a
// request started now belongs to.
#include "shared/utils/abort_set.h"

#include <QtTest>
#include <optional>

class TestAbortSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cancelAbortsWhatIsInFlight();
    void anAbortMayEndOrStartOthers();
    void ambientSetsNest();
};

// Only requests still in flight are aborted, each once, and never from
// within cancel(): that comes from an owner's destructor, and an abort
// resumes coroutines that must not unwind into an object half destroyed.
void TestAbortSet::cancelAbortsWhatIsInFlight() {
    auto set = std::make_shared<AbortSet>();
    QStringList aborted;
    AbortSet::Entry first = set->enlist([&] { aborted << "first"; });
    {
        AbortSet::Entry answered = set->enlist([&] { aborted << "answered"; });
    }
    AbortSet::Entry second = set->enlist([&] { aborted << "second"; });
    QCOMPARE(set->size(), 2);

    set->cancel();
    QVERIFY(set->isCancelled());
    QVERIFY(aborted.isEmpty());
    // Sent once the owner is gone (from a coroutine still unwinding): ended too.
    AbortSet::Entry late = set->enlist([&] { aborted << "late"; });
    QTRY_COMPARE(aborted, (QStringList{"first", "second", "late"}));
    QCOMPARE(set->size(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(aborted.size(), 3);
}

// An abort resumes the coroutines that awaited its request: they may end a
// sibling request (which must not be aborted after it ended) or send
// another (which must be aborted in its turn).
void TestAbortSet::anAbortMayEndOrStartOthers() {
    auto set = std::make_shared<AbortSet>();
    QStringList aborted;
    std::optional<AbortSet::Entry> sibling;
    std::optional<AbortSet::Entry> retry;
    AbortSet::Entry first = set->enlist([&] {
        aborted << "first";
        sibling.reset();
        retry = set->enlist([&] { aborted << "retry"; });
    });
    sibling = set->enlist([&] { aborted << "sibling"; });
    set->cancel();
    QTRY_COMPARE(aborted, (QStringList{"first", "retry"}));
}

void TestAbortSet::ambientSetsNest() {
    auto outer = std::make_shared<AbortSet>();
    auto inner = std::make_shared<AbortSet>();
    QCOMPARE(AbortSet::ambient(), nullptr);
    {
        const AbortSet::Ambient a(outer);
        QCOMPARE(AbortSet::ambient(), outer);
        {
            const AbortSet::Ambient b(inner);
            QCOMPARE(AbortSet::ambient(), inner);
        }
        {
            // A continuation of a request that belongs to no one.
            const AbortSet::Ambient none(nullptr);
            QCOMPARE(AbortSet::ambient(), nullptr);
        }
        QCOMPARE(AbortSet::ambient(), outer);
    }
    QCOMPARE(AbortSet::ambient(), nullptr);
}

QTEST_GUILESS_MAIN(TestAbortSet)
#include "test_abort_set.moc"
