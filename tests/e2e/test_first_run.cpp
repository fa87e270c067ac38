// A new installation against the reference server, through the real start
// sequence and window: activation, the dashboard, logout, a new activation.
#include "scripted_questions.h"
#include "domain/auth/auth_controller.h"
#include "domain/l10n/translations.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/service_registry.h"
#include "ui/app/start_sequence.h"
#include "ui/app/tavo_plin_app.h"
#include "ui/widgets/confirm_dialog.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kEmployee = QStringLiteral("Amélie Ndiaye-Laurent");
const QString kKeyName = QStringLiteral("api_key");

// The "[Navigator] → route" lines the program prints, in order.
QStringList g_navigation;
QtMessageHandler g_previousHandler = nullptr;

void recordNavigation(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString prefix = QStringLiteral("[Navigator] \u2192 ");
    if (message.startsWith(prefix))
        g_navigation.append(message.mid(prefix.size()));
    g_previousHandler(type, context, message);
}

QString visibleCode(const TavoPlinApp& window) {
    auto* page = window.findChild<QStackedWidget*>(QStringLiteral("pairingPages"));
    if (!page || page->currentWidget()->objectName() != QLatin1String("pairingWaitingPage"))
        return {};
    auto* code = page->currentWidget()->findChild<QLabel*>(QStringLiteral("pairingCode"));
    return code && code->isVisible() ? code->text() : QString();
}

// The employee name of the sidebar, when it is on screen.
QString employeeShown(const TavoPlinApp& window) {
    auto* name = window.findChild<QLabel*>(QStringLiteral("sidebarEmployeeName"));
    return name && name->isVisible() ? name->text() : QString();
}

void saveScreenshot(QWidget& widget, const QString& name) {
    widget.grab().save(screenshotPath(name));
}

} // namespace

class TestFirstRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_first_run");
        installTranslations(QLocale(QStringLiteral("en")));
        g_previousHandler = qInstallMessageHandler(recordNavigation);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    void activationDashboardLogoutAndActivationAgain();
};

void TestFirstRun::activationDashboardLogoutAndActivationAgain() {
    // Approval after 2 s leaves the code on screen long enough to be read.
    Sandbox sandbox({QStringLiteral("--seed"), QStringLiteral("demo"), QStringLiteral("--auto-approve"),
                     QStringLiteral("2"), QStringLiteral("--employee-name"), kEmployee});
    QVERIFY(sandbox.started());

    QTemporaryDir dir;
    const QString envPath = dir.filePath(QStringLiteral("env"));
    {
        QFile env(envPath);
        QVERIFY(env.open(QIODevice::WriteOnly));
        env.write(QStringLiteral("TAVO_PLIN_API_URL=%1\nTKS_BASE_URL=%2\n")
                      .arg(sandbox.apiUrl, sandbox.activationUrl)
                      .toUtf8());
    }
    StartOptions options;
    options.envResource = envPath;
    options.store = SecureStore(QStringLiteral("tavo_plin_test_first_run"));
    const SecureStore store = options.store;
    // A fresh home: no key left by an earlier run.
    runTask(store.remove(kKeyName));

    const std::unique_ptr<TavoPlinApp> window = runTask(startTavoPlin(options));
    window->resize(1200, 780);
    window->show();
    Navigator& navigator = window->navigator();

    // The activation screen shows a code, grouped "ABC DEF".
    QTRY_COMPARE_WITH_TIMEOUT(navigator.routeStack(), QStringList{QStringLiteral("/pairing")}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!visibleCode(*window).isEmpty(), 10000);
    const QString firstCode = visibleCode(*window);
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z0-9]{3} [A-Z0-9]{3}$")).match(firstCode).hasMatch(),
             qPrintable(firstCode));
    saveScreenshot(*window, QStringLiteral("first_run_activation"));

    // Approved: the dashboard, the employee's name in the sidebar, the key
    // in the keychain and accepted by the product API.
    QTRY_COMPARE_WITH_TIMEOUT(navigator.routeStack(), QStringList{QStringLiteral("/dashboard")}, 20000);
    QTRY_COMPARE(employeeShown(*window), kEmployee);
    const std::optional<QString> key = runTask(store.read(kKeyName));
    QVERIFY(key && !key->isEmpty());
    QCOMPARE(runTask(rawRequest(sandbox.apiUrl + QStringLiteral("/admin/zones"), "GET", {},
                                "Bearer " + key->toUtf8()))
                 .status,
             200);
    QCOMPARE(QSettings().value(QLatin1String(kEmployeeNameKey)).toString(), kEmployee);
    saveScreenshot(*window, QStringLiteral("first_run_dashboard"));

    // Logout, confirmed: straight back to a new activation code.
    scriptedQuestions().answerNext(true);
    auto* logout = window->findChild<QPushButton*>(QStringLiteral("sidebarLogout"));
    QVERIFY(logout);
    logout->click();
    QTRY_COMPARE_WITH_TIMEOUT(navigator.routeStack(), QStringList{QStringLiteral("/pairing")}, 10000);
    QCOMPARE(scriptedQuestions().askedCount(), 1);
    QVERIFY(!runTask(store.read(kKeyName)).has_value());
    QVERIFY(!QSettings().contains(QLatin1String(kEmployeeNameKey)));
    QTRY_VERIFY_WITH_TIMEOUT(!visibleCode(*window).isEmpty(), 10000);
    QVERIFY(visibleCode(*window) != firstCode);

    // The new session is approved in turn; the splash never came back.
    QTRY_COMPARE_WITH_TIMEOUT(navigator.routeStack(), QStringList{QStringLiteral("/dashboard")}, 20000);
    QTRY_COMPARE(employeeShown(*window), kEmployee);
    QCOMPARE(g_navigation,
             (QStringList{QStringLiteral("/"), QStringLiteral("/pairing"), QStringLiteral("/dashboard"),
                          QStringLiteral("/pairing"), QStringLiteral("/dashboard")}));

    scriptedQuestions().clear();
    runTask(store.remove(kKeyName));
    ServiceRegistry::instance().clear();
}

QTEST_MAIN(TestFirstRun)
#include "test_first_run.moc"
