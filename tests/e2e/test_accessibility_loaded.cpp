// Every pane as a screen reader meets it once it shows the reference
// server's demo data: the controls that only exist with records (van stock
// tabs and quantities, operator columns, cards, a client's locations) are
// named, and every table with rows exposes its cells.
#include "accessibility_checks.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/auth/auth_controller.h"
#include "domain/l10n/translations.h"
#include "domain/refills/refills_database.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/app/pane_table.h"
#include "ui/navigation/service_registry.h"
#include "ui/route_planning/planning_body.h"
#include "ui/widgets/status_pane.h"

#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Nothing on screen is waiting for the server any more.
bool settled(QWidget* root) {
    for (StatusPane* pane : root->findChildren<StatusPane*>())
        if (pane->isVisible() && pane->body() == StatusPane::Body::progress)
            return false;
    for (PlanningBody* body : root->findChildren<PlanningBody*>())
        if (body->isVisible() && body->body() == PlanningBody::Body::progress)
            return false;
    return true;
}

// The bodies on screen that show a failure instead of the data.
QStringList failedBodies(QWidget* root) {
    QStringList failed;
    for (StatusPane* pane : root->findChildren<StatusPane*>())
        if (pane->isVisible() && pane->body() != StatusPane::Body::content)
            failed << describe(pane);
    for (PlanningBody* body : root->findChildren<PlanningBody*>())
        if (body->isVisible() && (body->body() == PlanningBody::Body::error ||
                                  body->body() == PlanningBody::Body::connectionError))
            failed << describe(body);
    return failed;
}

// Views on screen that hold rows: what the check stands on.
int viewsWithRows(QWidget* root) {
    int count = 0;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>())
        count += view->isVisible() && view->model() && view->model()->rowCount() > 0;
    return count;
}

} // namespace

class TestAccessibilityLoaded : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_accessibility_loaded");
        installTranslations(QLocale(QStringLiteral("en")));
        RefillsDatabase::setDirectoryForTesting(m_storeDir.path());
        m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
        QVERIFY(m_demo->started());
        auto& registry = ServiceRegistry::instance();
        auto* api =
            registry.put(new ApiService(SecureStore(QStringLiteral("tavo_plin_test_accessibility_loaded"))), true);
        runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
        runTask(api->setApiKey(QString::fromUtf8(m_demo->key)));
        registry.put(new AuthController(api), true)->setEmployeeName(QStringLiteral("Anjali"));
        // The edit routes open the first client (with its locations) and machine.
        m_client = runTask(api->getClients()).value(0);
        m_machine = runTask(api->getMachines()).value(0);
    }

    void cleanupTestCase() {
        ServiceRegistry::instance().clear();
        RefillsDatabase::setDirectoryForTesting({});
        m_demo.reset();
    }

    void everyControlOfALoadedPaneHasAName_data() {
        QTest::addColumn<QString>("route");
        for (const PaneRow& row : paneTable())
            for (const QString& route : row.routes)
                QTest::newRow(qPrintable(route)) << route;
    }
    void everyControlOfALoadedPaneHasAName() {
        QFETCH(QString, route);
        QVariant argument;
        if (route == QLatin1String("/clients/edit"))
            argument = QVariant::fromValue(m_client);
        else if (route == QLatin1String("/machines/edit"))
            argument = QVariant::fromValue(m_machine);
        PanePage page(route, argument);
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY2(QTest::qWaitFor([&page] { return settled(&page); }, 20000), "still loading");
        QTest::qWait(50); // what the loaded data builds (tabs, cards) is laid out
        const QStringList failed = failedBodies(&page);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QStringLiteral(", "))));
        const QStringList problems = unnamedControls(&page);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral(", "))));
        qInfo().noquote() << route << ":" << page.findChildren<QWidget*>().size() << "widgets,"
                          << viewsWithRows(&page) << "views with rows";
    }

private:
    QTemporaryDir m_storeDir;
    std::unique_ptr<Sandbox> m_demo;
    Client m_client;
    Machine m_machine;
};

QTEST_MAIN(TestAccessibilityLoaded)
#include "test_accessibility_loaded.moc"
