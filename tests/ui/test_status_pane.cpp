/*
 * Drives a StatusPane through a real LoadState and checks which body it shows. startLoad() hands
 * out a Load whose succeed() or fail() records the outcome, and holdBusy() hands out a Hold. The
 * tests create these in a set order and read the pane back through body() or by finding child
 * widgets by object name. The tests are table-driven, so a QFETCH name must match the addColumn
 * name of its table. Each test builds its own state and pane; only the installed language is
 * shared.
 */
#include "domain/api/errors.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "run_task.h"
#include "shared/utils/task_scope.h"
#include "ui/widgets/connection_error_widget.h"
#include "ui/widgets/status_pane.h"

#include <QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>

namespace {

enum class Failure { none, refused, lookup, refusal };

// The two transport errors differ only in their network code, which is what separates
// serverUnavailable from noNetwork in the rows. The ApiException leads to the plain error view
// instead.
std::exception_ptr failureOf(Failure kind) {
    switch (kind) {
    case Failure::none:
        return nullptr;
    case Failure::refused:
        return std::make_exception_ptr(TransportError(QNetworkReply::ConnectionRefusedError, {}, "api.test"));
    case Failure::lookup:
        return std::make_exception_ptr(TransportError(QNetworkReply::HostNotFoundError, {}, "api.test"));
    case Failure::refusal:
        return std::make_exception_ptr(ApiException(500, QStringLiteral("boom")));
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

// Plays a request. The timer decides which of two loads ends first, and a failure is thrown after
// the wait, so it arrives as late as a value would.
QCoro::Task<int> answerAfter(int ms, int value, bool fail) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    if (fail)
        throw ApiException(500, QStringLiteral("late"));
    co_return value;
}

} // namespace

// Qt Test pairs a slot with its _data twin by name, so the two have to be renamed together.
class TestStatusPane : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // English is fixed because precedence() compares literal texts such as "Retry".
    void initTestCase() { installTranslations(QLocale(QStringLiteral("en"))); }
    void precedence_data();
    void precedence();
    void replacedLoadDoesNotPublish_data();
    void replacedLoadDoesNotPublish();
    void retryCallsReload_data();
    void retryCallsReload();
    void reloadOverContent_data();
    void reloadOverContent();
};

void TestStatusPane::precedence_data() {
    QTest::addColumn<bool>("loading"); // a new load runs after the recorded outcome
    QTest::addColumn<bool>("busy");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<StatusPane::Body>("body");
    QTest::addColumn<QString>("shown"); // error view text, or connection panel kind
    using B = StatusPane::Body;
    // With no failure the first load succeeds, and the second one then has to win over that
    // success.
    QTest::newRow("loading") << true << false << Failure::none << B::progress << "";
    // The failure is recorded before the hold is taken, so this row shows that a hold wins over an
    // outcome already there.
    QTest::newRow("busy over a failure") << false << true << Failure::refusal << B::progress << "";
    // Same body as the lookup row; only the panel's type tells the two apart, hence the shown
    // column.
    QTest::newRow("refused connection")
        << false << false << Failure::refused << B::connectionError << "serverUnavailable";
    QTest::newRow("failed lookup") << false << false << Failure::lookup << B::connectionError << "noNetwork";
    QTest::newRow("server refusal") << false << false << Failure::refusal << B::error
                                    << "Error: ApiException: 500 - boom";
    QTest::newRow("loaded") << false << false << Failure::none << B::content << "";
}

void TestStatusPane::precedence() {
    QFETCH(bool, loading);
    QFETCH(bool, busy);
    QFETCH(Failure, failure);
    QFETCH(StatusPane::Body, body);
    QFETCH(QString, shown);
    // Declared before the pane, which is given its address, so that the state is destroyed after
    // it.
    LoadState state;
    auto* content = new QLabel(QStringLiteral("records"));
    StatusPane pane(&state, content, [] {});
    pane.show();

    // Lives outside the block below, so the second load is still running when the body is checked.
    std::optional<LoadState::Load> second;
    {
        // This handle is gone at the end of the block, which leaves the recorded outcome alone to
        // compete with the hold and the second load.
        LoadState::Load load = state.startLoad();
        QCOMPARE(pane.body(), StatusPane::Body::progress);
        if (failure != Failure::none)
            load.fail(failureOf(failure));
        else
            load.succeed();
    }
    std::optional<LoadState::Hold> hold;
    if (busy)
        hold.emplace(state.holdBusy());
    if (loading)
        second.emplace(state.startLoad());

    QCOMPARE(pane.body(), body);
    auto* stack = pane.findChild<QStackedWidget*>();
    const QWidget* current = stack->currentWidget();
    switch (body) {
    case StatusPane::Body::progress:
        // isVisible() is true only when the whole parent chain is shown, which is why the pane was
        // shown first.
        QCOMPARE(current->findChild<QWidget*>(QStringLiteral("statusPaneSpinner"))->isVisible(), true);
        break;
    case StatusPane::Body::connectionError: {
        // Gives null when the stack shows a widget of another type, which the next check catches.
        const auto* panel = qobject_cast<const ConnectionErrorWidget*>(current);
        QVERIFY(panel);
        QCOMPARE(panel->type(), shown == "noNetwork" ? ConnectionErrorType::noNetwork
                                                     : ConnectionErrorType::serverUnavailable);
        break;
    }
    case StatusPane::Body::error:
        QCOMPARE(current->findChild<QLabel*>(QStringLiteral("statusPaneErrorMessage"))->text(), shown);
        QCOMPARE(current->findChild<QPushButton*>(QStringLiteral("statusPaneRetry"))->text(),
                 QStringLiteral("Retry"));
        break;
    case StatusPane::Body::content:
        QCOMPARE(current, content);
        break;
    }

    // Once the hold and the new load are gone the recorded outcome shows again.
    hold.reset();
    // Rows without a failure use refusal here, since failureOf(none) is a null pointer and fail()
    // is meant to record a real one.
    if (second)
        second->fail(failureOf(failure == Failure::none ? Failure::refusal : failure));
    QVERIFY(pane.body() != StatusPane::Body::progress);
}

void TestStatusPane::replacedLoadDoesNotPublish_data() {
    QTest::addColumn<bool>("olderFails");
    QTest::addColumn<bool>("olderEndsFirst");
    QTest::newRow("older fails after the newer succeeded") << true << false;
    QTest::newRow("older succeeds after the newer") << false << false;
    QTest::newRow("older fails before the newer ends") << true << true;
}

// A second Refresh replaces the running load: the first one's outcome is
// dropped, and it no longer keeps the progress indicator up.
void TestStatusPane::replacedLoadDoesNotPublish() {
    QFETCH(bool, olderFails);
    QFETCH(bool, olderEndsFirst);
    TaskScope scope;
    LoadState state;
    StatusPane pane(&state, new QLabel, [] {});
    // Attached before the first start, so the count of 3 at the end includes both starts.
    QSignalSpy changes(&state, &LoadState::changed);

    LoadState::Load older = state.startLoad();
    // With olderEndsFirst the older load takes 10 ms and the newer 120 ms; otherwise the delays
    // are swapped. The starts keep their order, only the ends change places.
    auto olderResult = older.run(scope, answerAfter(olderEndsFirst ? 10 : 120, 1, olderFails));
    // From here the older load is not the current one, so its run() yields an empty optional
    // whether its answer is a value or an exception.
    LoadState::Load newer = state.startLoad();
    auto newerResult = newer.run(scope, answerAfter(olderEndsFirst ? 120 : 10, 2, false));

    if (!olderEndsFirst) {
        QCOMPARE(runTask(std::move(newerResult)), std::optional<int>(2));
        newer.succeed();
        // The older load still runs, but holds nothing.
        QCOMPARE(pane.body(), StatusPane::Body::content);
        QVERIFY(!older.isCurrent());
        // Waits for the late answer although it is dropped, so that the checks below run after it
        // had its chance to change the pane.
        QCOMPARE(runTask(std::move(olderResult)), std::optional<int>());
    } else {
        QCOMPARE(runTask(std::move(olderResult)), std::optional<int>());
        // The older failure has landed by now; progress stays up because the newer load still
        // runs.
        QCOMPARE(pane.body(), StatusPane::Body::progress);
        QCOMPARE(runTask(std::move(newerResult)), std::optional<int>(2));
        newer.succeed();
    }
    QCOMPARE(pane.body(), StatusPane::Body::content);
    QVERIFY(!state.hasFailure());
    QVERIFY(!state.showsProgress());
    // Two starts and one end: the replaced load published nothing.
    QCOMPARE(changes.count(), 3);
}

void TestStatusPane::retryCallsReload_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("button");
    QTest::newRow("error view") << Failure::refusal << "statusPaneRetry";
    QTest::newRow("connection panel") << Failure::refused << "connectionErrorRetry";
}

void TestStatusPane::retryCallsReload() {
    QFETCH(Failure, failure);
    QFETCH(QString, button);
    LoadState state;
    int reloads = 0;
    std::optional<LoadState::Load> load;
    StatusPane pane(&state, new QLabel, [&] {
        ++reloads;
        // The argument is evaluated first, so the new load starts before emplace() destroys the
        // previous handle.
        load.emplace(state.startLoad());
    });
    pane.show();
    // The temporary Load is destroyed at the end of the statement, while the recorded failure
    // stays and brings up the Retry button.
    state.startLoad().fail(failureOf(failure));

    for (int round = 1; round <= 2; ++round) {
        // Looked up afresh in each round, because a pointer kept from the first could dangle after
        // the deferred deletes.
        auto* retry = pane.findChild<QPushButton*>(button);
        QVERIFY(retry && retry->isVisible());
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(reloads, round);
        QCOMPARE(pane.body(), StatusPane::Body::progress);
        // The same kind of failure again: Retry works a second time.
        load->fail(failureOf(failure));
        // Carries out pending deleteLater() calls now, as no event loop runs here; otherwise
        // findChild() could return a view already marked for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestStatusPane::reloadOverContent_data() {
    QTest::addColumn<StatusPane::OverContent>("style");
    QTest::newRow("dimmed") << StatusPane::OverContent::dimmed;
    QTest::newRow("corner") << StatusPane::OverContent::corner;
}

// The first load shows the full indicator; a reload over shown content keeps
// it on screen. Dimmed closes it to input; the corner chip leaves it usable,
// focus included, and lets the pointer through.
void TestStatusPane::reloadOverContent() {
    QFETCH(StatusPane::OverContent, style);
    LoadState state;
    // Started before the pane exists, so the pane has to pick up a load already running.
    std::optional<LoadState::Load> load(state.startLoad());
    auto* content = new QWidget;
    auto* field = new QLineEdit(content);
    (new QVBoxLayout(content))->addWidget(field);
    StatusPane pane(&state, content, [] {});
    pane.setProgressOverContent(true, style);
    pane.resize(400, 300);
    pane.show();
    // Keyboard focus needs an active window; without this wait the focus checks could fail for
    // reasons unrelated to the pane.
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    auto* stack = pane.findChild<QStackedWidget*>();
    auto* overlay = pane.findChild<QWidget*>(QStringLiteral("statusPaneOverlay"));
    QVERIFY(overlay);

    QVERIFY(stack->currentWidget() != content);
    QVERIFY(!pane.showsProgressOverlay());
    load->succeed();
    load.reset();
    field->setFocus();
    QVERIFY(field->hasFocus());

    load.emplace(state.startLoad());
    QCOMPARE(pane.body(), StatusPane::Body::progress);
    QCOMPARE(stack->currentWidget(), content);
    QVERIFY(pane.showsProgressOverlay());
    // The one expectation that separates the styles: the three checks below expect true for corner
    // and false for dimmed.
    const bool usable = style == StatusPane::OverContent::corner;
    QCOMPARE(content->isEnabled(), usable);
    // Disabling a parent disables its children, and a disabled widget loses the focus, so a dimmed
    // field cannot keep it.
    QCOMPARE(field->hasFocus(), usable);
    QCOMPARE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents), usable);
    // For a pane 400 pixels wide the chip has to stay under 100.
    if (usable)
        QVERIFY(overlay->geometry().width() < pane.width() / 4);

    load->succeed();
    // Read with no event processing in between: the overlay goes as soon as the load ends.
    QVERIFY(!pane.showsProgressOverlay());
    QVERIFY(content->isEnabled());
}

QTEST_MAIN(TestStatusPane)
#include "test_status_pane.moc"
