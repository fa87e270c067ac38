// The attribution screen against the reference server with its demo data:
// every machine of a client sent to an operator from the keyboard, saved,
// and counted again after a reload; the week copied into the next one; the
// copy reset.

#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/planning_errors.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/week_rules.h"
#include "quiet_host.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "week_faults.h"
#include "shared/utils/secure_store.h"
#include "test_env.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/navigation/service_registry.h"
#include "ui/route_planning/attribution_screen_content.h"
#include "ui/route_planning/attribution_table.h"
#include "ui/route_planning/attribution_table_model.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"

#include <QPushButton>
#include <QtTest>
#include <memory>

class TestAttributionE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void assignSaveCopyReset();
    void twoUsersSaveOneWeekAtOnce();

private:
    bool idle() {
        return QTest::qWaitFor([this] { return !m_controller->isLoading() && m_controller->state(); }, 20000);
    }
    std::unique_ptr<Sandbox> m_demo;
    ApiService* m_api = nullptr;
    std::unique_ptr<RoutePlanningController> m_controller;
    QuietHost m_host;
};

void TestAttributionE2e::initTestCase() {
    isolateTestEnvironment("test_attribution_e2e");
    installTranslations(QLocale(QStringLiteral("en")));
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    QVERIFY(m_demo->started());
    m_api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_attribution_e2e"))), true);
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
    runTask(m_api->setApiKey(QString::fromUtf8(m_demo->key)));
}

void TestAttributionE2e::cleanupTestCase() {
    m_controller.reset();
    ServiceRegistry::instance().clear();
    m_demo.reset();
}

void TestAttributionE2e::assignSaveCopyReset() {
    m_controller = std::make_unique<RoutePlanningController>(m_api);
    // Weeks far enough ahead that the demo has not planned them.
    const PlanningWeek week{currentWeek().year + 1, 20};
    const PlanningWeek next = nextWeek(week);
    m_controller->selectWeek(week);
    QVERIFY(idle());
    QVERIFY(m_controller->state()->isCreationMode());

    PaneServices services;
    services.pane = Pane::attribution;
    services.host = &m_host;
    services.api = m_api;
    RoutePlanningController* controller = m_controller.get();
    services.planning = [controller] {
        return controller;
    };
    AttributionScreenContent screen(services);
    screen.resize(1200, 700);
    screen.show();

    // The first client with machines, from the keyboard: 1 sends them all to the first operator.
    AttributionTableModel* cells = screen.table()->model();
    int row = 0;
    while (row < cells->rowCount() &&
           cells->index(row, AttributionTableModel::machinesColumn).data().toInt() == 0)
        ++row;
    QVERIFY(row < cells->rowCount());
    const QString clientId = cells->clientIdAt(row);
    AttributionTableView* view = screen.table()->view();
    view->setFocus();
    view->setCurrentIndex(cells->index(row, AttributionTableModel::firstOperatorColumn));
    QTest::keyClick(view, Qt::Key_1);
    const qsizetype machines = screen.pendingChanges().size();
    QVERIFY(machines > 0);
    Notices::resetRecord();
    screen.findChild<QPushButton*>("saveButton")->click();
    QVERIFY(QTest::qWaitFor([&] { return screen.pendingChanges().isEmpty(); }, 20000));
    QVERIFY(idle());
    QCOMPARE(Notices::lastText(), QStringLiteral("Saved successfully"));

    // A reload shows what the server kept.
    runTask(m_controller->loadWeekData());
    const PlanningState saved = *m_controller->state();
    QCOMPARE(saved.assignedMachinesCount(), int(machines));
    QCOMPARE(saved.assignedClientsCount(), 1);
    QCOMPARE(saved.assignedOperatorsCount(), 1);
    const int savedRow = cells->rowOfClient(clientId);
    QCOMPARE(cells->index(savedRow, AttributionTableModel::firstOperatorColumn)
                 .data(AttributionTableModel::CountRole)
                 .toInt(),
             int(machines));

    // The next week, copied from this one.
    m_controller->selectWeek(next);
    QVERIFY(idle());
    QVERIFY(m_controller->state()->isCreationMode());
    scriptedQuestions().answerNext(true);
    screen.findChild<QPushButton*>("copyWeekButton")->click();
    QVERIFY(QTest::qWaitFor([&] { return m_controller->state()->hasExistingRoutes(); }, 20000));
    QVERIFY(idle());
    QCOMPARE(m_controller->state()->assignedMachinesCount(), int(machines));

    // And reset, for both weeks.
    for (const PlanningWeek& w : {next, week}) {
        m_controller->selectWeek(w);
        QVERIFY(idle());
        scriptedQuestions().answerNext(true);
        screen.findChild<QPushButton*>("resetWeekButton")->click();
        QVERIFY(QTest::qWaitFor([&] { return m_controller->state()->isCreationMode(); }, 20000));
        QVERIFY(idle());
        QCOMPARE(m_controller->state()->assignedMachinesCount(), 0);
    }
}

// Two office users plan the same unplanned week at the same moment, with
// assignments that overlap (both give op1 a route; both move one client's
// machines). The server keeps the week whole: one route per operator, each
// machine in one route; the side that lost is told and keeps its changes,
// and saving them again then succeeds.
void TestAttributionE2e::twoUsersSaveOneWeekAtOnce() {
    const PlanningWeek week{currentWeek().year + 1, 30};
    std::unique_ptr<RoutePlanningController> controllers[2];
    std::unique_ptr<AttributionScreenContent> screens[2];
    for (int i = 0; i < 2; ++i) {
        controllers[i] = std::make_unique<RoutePlanningController>(m_api);
        controllers[i]->selectWeek(week);
        QVERIFY(QTest::qWaitFor([&] { return !controllers[i]->isLoading() && controllers[i]->state(); }, 20000));
        QVERIFY(controllers[i]->state()->isCreationMode());
        PaneServices services;
        services.pane = Pane::attribution;
        services.host = &m_host;
        services.api = m_api;
        RoutePlanningController* controller = controllers[i].get();
        services.planning = [controller] {
            return controller;
        };
        screens[i] = std::make_unique<AttributionScreenContent>(services);
    }
    const PlanningState& state = *controllers[0]->state();
    QVERIFY(state.operators().size() >= 2);
    const QString op1 = state.operators().at(0).employeeId;
    const QString op2 = state.operators().at(1).employeeId;
    QStringList clients;
    for (const Client& client : state.clients())
        if (!client.isDeleted() && !state.machineSerialsOfClient(client.clientId).isEmpty() && clients.size() < 2)
            clients.append(client.clientId);
    QCOMPARE(clients.size(), 2);
    const QList<QString> first = state.machineSerialsOfClient(clients[0]);
    const QList<QString> second = state.machineSerialsOfClient(clients[1]);
    // User 0: both clients to op1. User 1: the first to op1, the second to op2.
    screens[0]->assignMachines(first + second, op1);
    screens[1]->assignMachines(first, op1);
    screens[1]->assignMachines(second, op2);

    Notices::resetRecord();
    QCoro::Task<> saves[2] = {screens[0]->saveChanges(), screens[1]->saveChanges()};
    QVERIFY(QTest::qWaitFor([&] { return saves[0].isReady() && saves[1].isReady(); }, 30000));
    QVERIFY(QTest::qWaitFor([&] { return !controllers[0]->isLoading() && !controllers[1]->isLoading(); }, 20000));

    auto checkWeekIsWhole = [&] {
        QCOMPARE(weekFaults(runTask(m_api->getRoutesByWeek(week.year, week.weekNumber))), QString());
    };
    checkWeekIsWhole();
    int losers = 0;
    for (int i = 0; i < 2; ++i)
        if (!screens[i]->pendingChanges().isEmpty())
            ++losers;
    QVERIFY(losers >= 1);
    QCOMPARE(int(Notices::shownTexts().count(weekChangedElsewhereText())), losers);

    // The losing side saves again, on the week as the server now holds it
    // (its reload after the refusal may have come before the other save ended).
    for (int i = 0; i < 2; ++i) {
        if (screens[i]->pendingChanges().isEmpty())
            continue;
        runTask(controllers[i]->loadWeekData());
        runTask(screens[i]->saveChanges());
        QVERIFY(screens[i]->pendingChanges().isEmpty());
    }
    checkWeekIsWhole();
    runTask(controllers[0]->loadWeekData());
    runTask(controllers[0]->resetWeek());
    QVERIFY(controllers[0]->state()->isCreationMode());
}

QTEST_MAIN(TestAttributionE2e)
#include "test_attribution_e2e.moc"
