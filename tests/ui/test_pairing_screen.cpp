/*
 * Runs the pairing screen against a local fake activation server, with the app clock fixed so that
 * countdown values are exact. The server hands out a session code, then answers status polls and
 * the claim with whatever the test has set, and the screen is checked by the object names of its
 * pages and labels. Most tests build an ActivationServer and then a Fixture, in that order,
 * because the server's constructor publishes its address through the current Environment. The
 * route test instead goes through the service registry and the navigator, to check that the
 * controller lives exactly as long as its route.
 */
#include "domain/auth/auth_controller.h"
#include "domain/auth/pairing_controller.h"
#include "domain/l10n/translations.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "shared/auth/pairing_service.h"
#include "shared/utils/clock.h"
#include "test_env.h"
#include "ui/navigation/navigator.h"
#include "ui/app/routes.h"
#include "ui/navigation/service_registry.h"
#include "ui/auth/pairing_screen.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QtTest>

namespace {
// Both the clock and the session expiry start from this instant, so a lifetime of 300 seconds
// shows as 5:00 however slowly the test runs.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2030-01-01T10:00:00Z"), Qt::ISODate);
// The route test expects this employee name after an approved pairing, so change the two together.
const QByteArray kClaimBody =
    R"({"employee_id":"e","employee_name":"Marie Curie","api_key":"key-1","app_slug":"tavo-plin","company_id":"c"})";

// The expiry counts from kNow, not from the current clock: 300 gives 10:05:00Z and -1 gives
// 09:59:59Z, a session that has ended before it is shown.
QByteArray startBody(const QString& code, int lifetimeSeconds) {
    return QJsonDocument(QJsonObject{{"session_id", QString("s-" + code)},
                                     {"pairing_code", code},
                                     {"claim_token", "token"},
                                     {"expires_at", kNow.addSecs(lifetimeSeconds).toString(Qt::ISODate)}})
        .toJson(QJsonDocument::Compact);
}

// An activation server whose sessions last `lifetime` seconds and whose
// status replies and claim reply the test chooses. Each start hands out the
// next code.
struct ActivationServer {
    // The handler captures this object's address, so the struct must stay where it was built and
    // not be copied or moved.
    FakeHttpServer http;
    QStringList codes{"ABC123", "XYZ789"};
    // Serves as the index of the next code and as the count of start requests, which the retry
    // test checks. Past the end of the list the code is "CODE00".
    int starts = 0;
    // This and the two replies below are read when a request arrives, so a test can change them
    // midway and the next reply follows.
    int lifetime = 300;
    QByteArray status = "PENDING";
    FakeResponse claim{200, kClaimBody};

    ActivationServer() {
        http.setHandler([this](const RecordedRequest& request) -> FakeResponse {
            if (request.path.endsWith("/start"))
                return {201, startBody(codes.value(starts++, "CODE00"), lifetime)};
            // The status is pasted into the JSON as it is, so it must be a plain word without
            // quotes or backslashes.
            if (request.path.endsWith("/status"))
                return {200, R"({"status":")" + status + R"("})"};
            // Any path other than the two above gets the claim reply.
            return claim;
        });
        // Replaces the current environment for the whole process, so each new server takes over
        // from the one before.
        Environment::setCurrent(Environment({{QStringLiteral("TKS_BASE_URL"), http.baseUrl()}}));
    }
};

// Screenshots go to the build folder, for a look by eye.
void saveScreenshot(QWidget& widget, const QString& name) {
    // A failed QVERIFY returns only from this helper: the test is marked as failed, but its
    // remaining steps still run.
    QVERIFY(widget.grab().save(screenshotPath(name)));
}

// The screen with its own controller, closed like the route closes it.
struct Fixture {
    // Each object takes pointers to the ones above it, so the declaration order is also the order
    // they must be built in, and the reverse of the order they are destroyed in.
    ApiService api{SecureStore(QStringLiteral("tavo_plin_test_pairing_screen"))};
    AuthController auth{&api};
    PairingController controller{&api, &auth};
    std::unique_ptr<PairingScreen> screen;

    Fixture() {
        // Runs to its end before the screen exists, so the screen never meets a half-initialised
        // ApiService.
        runTask(api.init(Environment()));
        screen = std::make_unique<PairingScreen>(&controller);
        screen->resize(900, 640);
        screen->show();
    }
    ~Fixture() {
        // The controller is closed while the screen still exists, then the screen goes, and the
        // controller itself is destroyed last as a member. The screen holds a pointer to it, so it
        // must not outlive it.
        controller.onClose();
        screen.reset();
    }
    QString page() const {
        return screen->findChild<QStackedWidget*>("pairingPages")->currentWidget()->objectName();
    }
    // The name must be that of a label in the screen, since the result of the lookup is used
    // straight away.
    QString text(const char* name) const { return screen->findChild<QLabel*>(name)->text(); }
    // The colour the text is drawn in, whatever sets it.
    QColor countdownColor() const {
        auto* countdown = screen->findChild<QLabel*>("pairingCountdown");
        // A colour set by a style sheet reaches the palette only once the widget is polished, so
        // reading it earlier could give the default colour.
        countdown->ensurePolished();
        return countdown->palette().color(QPalette::WindowText);
    }
};
} // namespace

class TestPairingScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_pairing_screen");
        Theme::apply(*qApp, Theme::Mode::Light);
    }
    // Runs before each data row, so no row inherits the time, settings or language of another.
    // Tests with a language column install their own translations afterwards.
    void init() {
        Clock::fix(kNow);
        QSettings().clear();
        installTranslations(QLocale(QLocale::English));
    }
    // Qt Test calls this after a failed test too, so a fixed time does not leak out of the test
    // that set it.
    void cleanup() { Clock::reset(); }

    void waitingShowsCodeAndCountdown_data();
    void waitingShowsCodeAndCountdown();
    void endStates_data();
    void endStates();
    void retryShowsANewCode();
    void countdownTurnsRedThenStops();
    void routeBinding_data();
    void routeBinding();
    void screenshots_data();
    void screenshots();
};

void TestPairingScreen::waitingShowsCodeAndCountdown_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("instruction");
    QTest::newRow("en") << "en"
                        << "Device Activation"
                        << "Give this code to your administrator to activate this device.";
    QTest::newRow("fr") << "fr"
                        << "Activation appareil"
                        << QString::fromUtf8(
                               "Communiquez ce code à votre administrateur pour activer cet appareil.");
}

void TestPairingScreen::waitingShowsCodeAndCountdown() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, instruction);
    installTranslations(QLocale(language));
    ActivationServer server;
    Fixture f;
    // Before the start reply: the progress page.
    QCOMPARE(f.page(), QStringLiteral("pairingProgressPage"));
    // Nothing since the screen was built has run the event loop, so the start reply cannot have
    // been handled yet. The QTRY below is what lets it in.
    QCOMPARE(f.text("pairingProgressMessage"), language == "en" ? QStringLiteral("Starting activation...")
                                                                : QStringLiteral("Activation en cours..."));
    QTRY_COMPARE(f.page(), QStringLiteral("pairingWaitingPage"));
    QCOMPARE(f.text("pairingTitle"), title);
    QCOMPARE(f.text("pairingInstruction"), instruction);
    // The six characters are shown in two groups of three, while the server sent "ABC123" without
    // a space.
    QCOMPARE(f.text("pairingCode"), QStringLiteral("ABC 123"));
    QCOMPARE(f.text("pairingCountdown"), QStringLiteral("5:00"));
    QCOMPARE(f.countdownColor(), MaterialColors::grey(600));
    QVERIFY(f.screen->isCountingDown());
}

void TestPairingScreen::endStates_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<FakeResponse>("claim");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("message");
    // The screen is expected to show the HTTP status followed by this body, "500 oops".
    const FakeResponse refused{500, "oops", "text/plain"};
    const FakeResponse good{200, kClaimBody};
    QTest::newRow("rejected en") << "en" << QByteArray("REJECTED") << good << "pairingErrorPage"
                                 << "Activation rejected by administrator.";
    QTest::newRow("rejected fr") << "fr" << QByteArray("REJECTED") << good << "pairingErrorPage"
                                 << QString::fromUtf8("Activation refusée par l'administrateur.");
    QTest::newRow("expired en") << "en" << QByteArray("EXPIRED") << good << "pairingErrorPage"
                                << "Activation code expired.";
    QTest::newRow("expired fr") << "fr" << QByteArray("EXPIRED") << good << "pairingErrorPage"
                                << QString::fromUtf8("Code d'activation expiré.");
    // The row runs in French but expects English, because the message for a failed claim is not
    // translated.
    QTest::newRow("claim refused") << "fr" << QByteArray("APPROVED") << refused << "pairingErrorPage"
                                   << "Failed to claim credentials: 500 oops";
    // A server's markup is shown as written, never drawn.
    const FakeResponse markup{500, R"(<b>x</b><img src="http://127.0.0.1:9/x.png">)", "text/html"};
    QTest::newRow("claim refused with markup")
        << "en" << QByteArray("APPROVED") << markup << "pairingErrorPage"
        << R"(Failed to claim credentials: 500 <b>x</b><img src="http://127.0.0.1:9/x.png">)";
    QTest::newRow("completed en") << "en" << QByteArray("APPROVED") << good << "pairingSuccessPage"
                                  << "Activation successful!";
    QTest::newRow("completed fr") << "fr" << QByteArray("APPROVED") << good << "pairingSuccessPage"
                                  << QString::fromUtf8("Activation réussie !");
}

void TestPairingScreen::endStates() {
    QFETCH(QString, language);
    QFETCH(QByteArray, status);
    QFETCH(FakeResponse, claim);
    QFETCH(QString, page);
    QFETCH(QString, message);
    installTranslations(QLocale(language));
    ActivationServer server;
    // Set before the screen is built, so the very first poll already gets the final status.
    server.status = status;
    server.claim = claim;
    Fixture f;
    // Attached before the event loop runs again, so the signal cannot be missed even if the
    // approval arrives at once.
    QSignalSpy activated(&f.controller, &PairingController::activated);
    QTRY_COMPARE(f.page(), page);
    // The row's tag names the picture, with spaces replaced: "rejected en" is saved as
    // pairing_rejected_en.
    saveScreenshot(
        *f.screen,
        QStringLiteral("pairing_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
    if (page == QLatin1String("pairingErrorPage")) {
        QCOMPARE(f.text("pairingErrorMessage"), message);
        // With the default automatic format, a QLabel could take the server's reply for rich text
        // and try to load its image.
        QCOMPARE(f.screen->findChild<QLabel*>("pairingErrorMessage")->textFormat(), Qt::PlainText);
        auto* retry = f.screen->findChild<QPushButton*>("pairingRetryButton");
        QVERIFY(retry->isVisible());
        QCOMPARE(retry->text(), language == "en" ? QStringLiteral("Retry") : QString::fromUtf8("Réessayer"));
    } else {
        QCOMPARE(f.text("pairingSuccessMessage"), message);
        // The signal may come later than the success page, so it is waited for and not compared at
        // once.
        QTRY_COMPARE(activated.count(), 1);
    }
}

void TestPairingScreen::retryShowsANewCode() {
    ActivationServer server;
    server.lifetime = -1; // the first session is already past on this device
    Fixture f;
    // The server still answers PENDING here, so the expiry is found by comparing the session's end
    // with the local clock.
    QTRY_COMPARE(f.page(), QStringLiteral("pairingErrorPage"));
    QCOMPARE(f.text("pairingErrorMessage"), QStringLiteral("Activation code expired."));
    // Either a stopped countdown or one resting at zero is accepted; what must not happen is time
    // still running on an expired code.
    QVERIFY(!f.screen->isCountingDown() || f.screen->remainingSeconds() == 0);

    // Changed before the click, because the server reads it when the second start request arrives.
    server.lifetime = 120;
    QTest::mouseClick(f.screen->findChild<QPushButton*>("pairingRetryButton"), Qt::LeftButton);
    QTRY_COMPARE(f.page(), QStringLiteral("pairingWaitingPage"));
    QCOMPARE(f.text("pairingCode"), QStringLiteral("XYZ 789"));
    QCOMPARE(f.text("pairingCountdown"), QStringLiteral("2:00"));
    // One start for the first session and one for the click: the expiry by itself must not ask for
    // a new code.
    QCOMPARE(server.starts, 2);
}

void TestPairingScreen::countdownTurnsRedThenStops() {
    ActivationServer server;
    server.lifetime = 30;
    Fixture f;
    QTRY_COMPARE(f.page(), QStringLiteral("pairingWaitingPage"));
    QCOMPARE(f.text("pairingCountdown"), QStringLiteral("0:30"));
    QCOMPARE(f.countdownColor(), MaterialColors::grey(600));

    // Redrawn every second, not only when the controller reports.
    Clock::fix(kNow.addMSecs(1500));
    // At 1.5 seconds past the start 28.5 seconds remain, and the display rounds down to 0:28. The
    // two-second limit leaves room for the redraw that comes once a second.
    QTRY_COMPARE_WITH_TIMEOUT(f.text("pairingCountdown"), QStringLiteral("0:28"), 2000);
    // The colour was still grey at 30 seconds, so the change to red lies between 30 and 28 seconds
    // left.
    QCOMPARE(f.countdownColor(), MaterialColors::red());

    // Past the expiry the countdown rests at 0:00 until the next poll reports it.
    Clock::fix(kNow.addSecs(31));
    // The clock is now one second past the expiry, and the display must stop at zero and not go
    // negative.
    QTRY_COMPARE(f.text("pairingCountdown"), QStringLiteral("0:00"));
    QTRY_COMPARE_WITH_TIMEOUT(f.page(), QStringLiteral("pairingErrorPage"), 5000);
    QCOMPARE(f.text("pairingErrorMessage"), QStringLiteral("Activation code expired."));
}

void TestPairingScreen::routeBinding_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("leaveTo"); // empty: the activation itself leaves
    QTest::addColumn<QString>("route");
    QTest::newRow("approved opens the dashboard") << QByteArray("APPROVED") << QString() << "/dashboard";
    QTest::newRow("leaving cancels the pairing") << QByteArray("PENDING") << "/about"
                                                 << "/about";
}

void TestPairingScreen::routeBinding() {
    QFETCH(QByteArray, status);
    QFETCH(QString, leaveTo);
    QFETCH(QString, route);
    ActivationServer server;
    server.status = status;
    ServiceRegistry& registry = ServiceRegistry::instance();
    // The registry is shared by the whole process, so services left by an earlier row are dropped
    // before new ones are put in.
    registry.clear();
    auto* api =
        registry.put(new ApiService(SecureStore(QStringLiteral("tavo_plin_test_pairing_screen"))), true);
    runTask(api->init(Environment()));
    // The store has the same name as the one in Fixture, so an earlier approved pairing may have
    // left a key there. It would spoil the check that leaving the route gives no key.
    runTask(api->clearApiKey());
    auto* auth = registry.put(new AuthController(api), true);
    Navigator navigator;
    registerAppRoutes(navigator);

    navigator.replaceAll(QStringLiteral("/pairing"));
    // A QPointer turns null when its object is deleted, which is how the steps below see the
    // controller go without touching freed memory.
    QPointer<PairingController> controller = registry.find<PairingController>();
    QVERIFY(controller);
    // An approval can finish, and take the controller with its route, between two looks.
    QTRY_VERIFY(!controller ||
                (controller->state() != PairingState::idle && controller->state() != PairingState::starting));
    if (!leaveTo.isEmpty()) {
        // The second request shows that the pairing has gone past its start, so leaving interrupts
        // one that is already talking to the server.
        QTRY_VERIFY(server.http.requests().size() >= 2);
        navigator.replaceAll(leaveTo);
    }
    QTRY_COMPARE(navigator.currentRoute(), route);
    // The controller goes with its route.
    QTRY_VERIFY(!controller);
    QVERIFY(!registry.isRegistered<PairingController>());
    // Counted once the controller is gone, as the baseline for the check that polling has stopped.
    const qsizetype requests = server.http.requests().size();
    if (leaveTo.isEmpty()) {
        QCOMPARE(auth->employeeName(), QStringLiteral("Marie Curie"));
        QVERIFY(api->hasApiKey());
    } else {
        // Waits longer than one poll interval, so a timer that survived the controller would have
        // sent another request by then.
        QTest::qWait(PairingService::pollIntervalMs + 500);
        QCOMPARE(server.http.requests().size(), requests);
        QVERIFY(!api->hasApiKey());
    }
    // Must come before the registry is emptied, since api was put there and is used here for the
    // last time. It also leaves no key behind for the next row.
    runTask(api->clearApiKey());
    registry.clear();
}

void TestPairingScreen::screenshots_data() {
    // The rows must supply the language and dark columns that screenshots() fetches.
    addLookRows();
}

void TestPairingScreen::screenshots() {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    // Runs after init(), so the row's language and theme replace the defaults, and before the
    // screen is built, so the screen starts with them.
    applyLook(language, dark);
    ActivationServer server;
    Fixture f;
    QTRY_COMPARE(f.page(), QStringLiteral("pairingWaitingPage"));
    // The language and the theme go into the file name, so rows do not overwrite each other: "en"
    // with dark set gives pairing_waiting_en_dark.
    saveScreenshot(*f.screen, QStringLiteral("pairing_waiting_%1_%2")
                                  .arg(language, dark ? QStringLiteral("dark") : QStringLiteral("light")));
}

QTEST_MAIN(TestPairingScreen)
#include "test_pairing_screen.moc"
