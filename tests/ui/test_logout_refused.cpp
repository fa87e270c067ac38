// Logout when the secure store refuses to forget the key: the dashboard
// stays, with the employee, and a notice says why.
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/auth/auth_controller.h"
#include "domain/l10n/translations.h"
#include "memory_secure_store.h"
#include "run_task.h"
#include "test_env.h"
#include "ui/app/dashboard_screen.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// The real dashboard runs here over an in-memory key store that can be told to refuse removal. The
// screen takes no arguments and finds its services through ServiceRegistry, so both are registered
// before it is built.
class TestLogoutRefused : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_logout_refused");
        installTranslations(QLocale(QStringLiteral("en")));
    }
    void cleanup() {
        // The registry and the scripted answers are shared by the whole process, so leftovers
        // would reach a later test.
        ServiceRegistry::instance().clear();
        scriptedQuestions().clear();
    }

    void refusalIsShownAndTheSessionStays() {
        auto backend = std::make_shared<MemorySecureStore>();
        auto* api = ServiceRegistry::instance().put(new ApiService(memoryStore(backend)), true);
        runTask(api->init(Environment()));
        runTask(api->setApiKey(QStringLiteral("key-1")));
        auto* auth = ServiceRegistry::instance().put(new AuthController(api), true);
        QSettings().setValue(QLatin1String(kEmployeeNameKey), QStringLiteral("Anjali"));
        auth->onInit();
        QSignalSpy loggedOut(auth, &AuthController::loggedOut);
        // The refusal starts only now: the key is already stored, so it is the logout's removal
        // that meets it.
        backend->refuseRemove = true;
        Notices::resetRecord();

        DashboardScreen screen;
        screen.show();
        // The answer is queued first, since the click raises the question.
        scriptedQuestions().answerNext(true);
        screen.findChild<QPushButton*>(QStringLiteral("sidebarLogout"))->click();
        // The notice may come after click() returns. Waiting for it also gives the zero logout
        // count below its meaning, because the attempt has been refused by then.
        QTRY_COMPARE(Notices::shownCount(), 1);
        QCOMPARE(Notices::lastText(), QStringLiteral("Error: ") + MemorySecureStore::refusal());
        QCOMPARE(Notices::lastStyle(), NoticeStyle::error);
        QCOMPARE(loggedOut.count(), 0);
        QCOMPARE(auth->employeeName(), QStringLiteral("Anjali"));
        QVERIFY(api->hasApiKey());
    }
};

QTEST_MAIN(TestLogoutRefused)
#include "test_logout_refused.moc"
