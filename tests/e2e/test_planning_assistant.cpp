// The planning assistant against the reference server: Suggest on an
// unplanned week makes pending changes (badge and cells), Ctrl+Z takes the
// whole suggestion back, a second Suggest is saved and the server's week
// holds it; the balance bound on the demo and the large data set; pictures of
// the options, the summary and the visit-day panel in English and French.

#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/attribution_suggestion.h"
#include "domain/route_planning/effective_assignment.h"
#include "domain/route_planning/operator_workload.h"
#include "domain/route_planning/previous_planned_week.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/week_rules.h"
#include "quiet_host.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "screenshots.h"
#include "shared/utils/secure_store.h"
#include "test_env.h"
#include "ui/navigation/pane_services.h"
#include "ui/navigation/service_registry.h"
#include "ui/route_planning/attribution_screen_content.h"
#include "ui/route_planning/attribution_table.h"
#include "ui/route_planning/attribution_table_model.h"
#include "ui/route_planning/suggestion_options_dialog.h"
#include "ui/route_planning/suggestion_summary_dialog.h"
#include "ui/route_planning/visit_day_load_model.h"
#include "ui/route_planning/visit_day_load_panel.h"
#include "ui/theme/theme.h"
#include "ui/widgets/notices.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// Tests the suggestion both through the screen with its dialogs and as a plain function on fetched
// data. The screens from newScreen share one RoutePlanningController, so a test selects its week
// there and waits with idle() before it builds a screen. Dialogs are answered by DialogWatcher
// callbacks, which are set up before the action that opens the dialog and report through captured
// locals that the test waits on. The balance test needs no screen and uses a controller of its
// own, which leaves the shared one on its week.
constexpr QSize kPaneSize(1280 - 256, 800);

// An API client on the server's key.
ApiService* apiFor(const Sandbox& server, const char* name) {
    // The pointer is returned raw, so each caller must give it a holder: the registry in
    // initTestCase, a unique_ptr in the balance test. The callers also pass different store names,
    // because two clients with different servers can exist at once.
    auto* api = new ApiService(SecureStore(QString::fromLatin1(name)));
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.apiUrl}})));
    runTask(api->setApiKey(QString::fromUtf8(server.key)));
    return api;
}

// The server's routes of a week: machine serial -> operator.
QHash<QString, QString> serverWeek(const Sandbox& server, PlanningWeek week) {
    // Asks the server directly and not through the ApiService, so a saved plan is checked against
    // what the server itself reports.
    const RawReply reply = server.api(
        "GET", QStringLiteral("/admin/routes/by-week/%1/%2").arg(week.year).arg(week.weekNumber));
    QHash<QString, QString> held;
    // Turns the routes inside out: a route of operator A with machines M1 and M2 becomes M1 -> A
    // and M2 -> A. A body that is not a JSON array gives an empty hash, and a serial found in two
    // routes keeps the later one.
    for (const QJsonValue route : QJsonDocument::fromJson(reply.body).array())
        for (const QJsonValue id : route[QStringLiteral("machine_ids")].toArray())
            held.insert(id.toString(), route[QStringLiteral("employee_id")].toString());
    return held;
}
} // namespace

class TestPlanningAssistant : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void suggestUndoSuggestSave();
    // Qt Test calls this slot for its rows and then runs the test of the same name once for each
    // row.
    void balanceWithinBoundOnDataSets_data();
    void balanceWithinBoundOnDataSets();
    void picturesInBothLanguages();

private:
    std::unique_ptr<AttributionScreenContent> newScreen();
    // Needs both conditions: a state may still be there from the week before while the next one
    // loads, and a finished load may have left no state. In that last case the wait runs out and
    // gives false.
    bool idle() {
        return QTest::qWaitFor([this] { return !m_controller->isLoading() && m_controller->state(); }, 60000);
    }

    std::unique_ptr<Sandbox> m_demo;
    // Held by the registry and used by the controller, so the controller must go before the
    // registry is cleared.
    ApiService* m_api = nullptr;
    std::unique_ptr<RoutePlanningController> m_controller;
    QuietHost m_host;
};

void TestPlanningAssistant::initTestCase() {
    isolateTestEnvironment("test_planning_assistant");
    installTranslations(QLocale(QStringLiteral("en")));
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    QVERIFY(m_demo->started());
    m_api = ServiceRegistry::instance().put(apiFor(*m_demo, "tavo_plin_test_planning_assistant"), true);
    m_controller = std::make_unique<RoutePlanningController>(m_api);
}

void TestPlanningAssistant::cleanupTestCase() {
    // The controller works on the registered client, and the client on the server, so they are
    // taken down in that order.
    m_controller.reset();
    ServiceRegistry::instance().clear();
    m_demo.reset();
}

std::unique_ptr<AttributionScreenContent> TestPlanningAssistant::newScreen() {
    PaneServices services;
    services.pane = Pane::attribution;
    services.host = &m_host;
    services.api = m_api;
    RoutePlanningController* controller = m_controller.get();
    // Hands out the shared controller, so the screen works on the week the test selected. The
    // pointer is captured raw; a screen must be gone before cleanupTestCase resets the controller.
    services.planning = [controller] {
        return controller;
    };
    auto screen = std::make_unique<AttributionScreenContent>(services);
    screen->resize(kPaneSize);
    screen->show();
    return screen;
}

void TestPlanningAssistant::suggestUndoSuggestSave() {
    // The week after the last one the demo planned: unplanned, its previous week planned.
    PlanningWeek week = currentWeek();
    // Stepping with nextWeek leaves the turn of the year to that function. From week 10 the three
    // steps lead to week 13.
    for (int i = 0; i < 3; ++i)
        week = nextWeek(week);
    m_controller->selectWeek(week);
    QVERIFY(idle());
    // Guards the assumption above: with a plan already saved for the week, the counts below would
    // not hold.
    QVERIFY(m_controller->state()->isCreationMode());
    std::unique_ptr<AttributionScreenContent> screen = newScreen();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));

    int summaries = 0;
    QString assignedLine;
    // Must exist before the click that opens the dialog. A failed QVERIFY inside the callback
    // leaves only the callback, so the button is then not pressed and the wait for the summary
    // runs out.
    DialogWatcher<SuggestionOptionsDialog> options([](SuggestionOptionsDialog* dialog) {
        QVERIFY(dialog->unassignedOnly()->isChecked());
        dialog->suggestButton()->click();
    });
    // The label's text is copied before accept(), since the dialog may not outlive it. The counter
    // lets the test tell the first summary from the second.
    DialogWatcher<SuggestionSummaryDialog> summary([&](SuggestionSummaryDialog* dialog) {
        ++summaries;
        if (auto* line = dialog->findChild<QLabel*>(QStringLiteral("suggestionAssigned")))
            assignedLine = line->text();
        dialog->accept();
    });
    auto* suggest = screen->findChild<QToolButton*>(QStringLiteral("suggestButton"));
    QVERIFY(suggest && suggest->isVisible() && suggest->isEnabled());
    suggest->click();
    QVERIFY(QTest::qWaitFor([&] { return summaries == 1; }, 30000));

    // Copies, not references: saving and reloading change the controller's state and the screen's
    // changes, while these are still needed for comparison at the end.
    const PlanningState state = *m_controller->state();
    const PendingChanges first = screen->pendingChanges();
    // Every live machine of the week that has a client, as the table counts them.
    int machines = 0;
    // A machine without a client has no row it could be counted in, so it is left out of the
    // expected number.
    for (const QString& serial : state.countedMachineSerials())
        if (!state.clientsOfMachine(serial).isEmpty())
            ++machines;
    QCOMPARE(int(first.size()), machines);
    QVERIFY2(assignedLine.endsWith(QStringLiteral("given an operator")), qPrintable(assignedLine));
    auto* badge = screen->findChild<QLabel*>(QStringLiteral("unsavedBadge"));
    QVERIFY(badge->isVisible());
    QCOMPARE(badge->text(), QStringLiteral("%1 unsaved changes").arg(machines));
    AttributionTableModel* cells = screen->table()->model();
    const PendingChanges::Entry sample = first.entries().first();
    const QString sampleClient = state.clientsOfMachine(sample.serialNumber).first();
    // A plain QModelIndex does not follow rows that move, and this one is read again after the
    // undo, so the undo has to leave the table's rows and columns in place.
    const QModelIndex cell =
        cells->index(cells->rowOfClient(sampleClient), cells->columnOfOperatorId(sample.operatorId));
    QVERIFY(cell.data(AttributionTableModel::PendingRole).toBool());
    QVERIFY(cell.data(AttributionTableModel::CountRole).toInt() > 0);

    // One undo takes the whole suggestion back.
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    // The key goes to the table's view, which needs the focus in an active window for Ctrl+Z to be
    // handled as it is for a user.
    screen->table()->view()->setFocus();
    QTest::keyClick(screen->table()->view(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(screen->pendingChanges().isEmpty());
    QVERIFY(!badge->isVisible());
    // Zero and not some earlier number, because the week had no saved plan under the suggestion.
    QCOMPARE(cell.data(AttributionTableModel::CountRole).toInt(), 0);

    // Again: the same suggestion, then saved.
    suggest->click();
    // The counter runs on from the first round, so the second summary makes it 2.
    QVERIFY(QTest::qWaitFor([&] { return summaries == 2; }, 30000));
    // The same week and options must give the same changes, entry for entry; the save check below
    // relies on it by using the first set.
    QCOMPARE(screen->pendingChanges(), first);
    // Clears earlier notices, so the text read after the save cannot be an old one.
    Notices::resetRecord();
    screen->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    // The changes are emptied by the save; idle() then waits for any load that follows before the
    // notice and the server are read.
    QVERIFY(QTest::qWaitFor([&] { return screen->pendingChanges().isEmpty(); }, 60000));
    QVERIFY(idle());
    QCOMPARE(Notices::lastText(), QStringLiteral("Saved successfully"));
    const QHash<QString, QString> held = serverWeek(*m_demo, week);
    for (const PendingChanges::Entry& entry : first.entries())
        QCOMPARE(held.value(entry.serialNumber), entry.operatorId);
    // The loop finds missing or wrong machines, as value() gives an empty string for an unknown
    // serial. The equal size rules out extra ones.
    QCOMPARE(int(held.size()), machines);

}

void TestPlanningAssistant::balanceWithinBoundOnDataSets_data() {
    QTest::addColumn<QString>("dataSet");
    QTest::newRow("demo") << "demo";
    QTest::newRow("large") << "large";
}

// The whole current week of each data set re-planned: every operator within
// 10 % of an equal share of the machines served.
void TestPlanningAssistant::balanceWithinBoundOnDataSets() {
    QFETCH(QString, dataSet);
    // Declared before the client and the controller, so this server is destroyed after both of
    // them.
    std::unique_ptr<Sandbox> other;
    ApiService* api = m_api;
    std::unique_ptr<ApiService> ownApi;
    if (dataSet != QLatin1String("demo")) {
        other = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), dataSet});
        QVERIFY(other->started());
        ownApi.reset(apiFor(*other, "tavo_plin_test_planning_assistant_large"));
        api = ownApi.get();
    }
    RoutePlanningController controller(api);
    runTask(controller.loadWeekData());
    QVERIFY(controller.state());
    const PlanningState state = *controller.state();
    // Without a saved plan there would be no earlier spread to compare the suggestion with.
    QVERIFY(state.hasExistingRoutes());
    const PreviousPlan previous =
        runTask(fetchPreviousPlannedWeek(api, PlanningWeek{state.year(), state.weekNumber()}));
    QVERIFY(!previous.routes.isEmpty());
    SuggestionInput input{state, {}, previous.routes, {}};
    // Machines that already have an operator may move as well, which the bound needs: filling gaps
    // alone could not even out an uneven plan.
    input.options.scope = SuggestionScope::wholeWeek;
    const AttributionSuggestion suggestion = suggestAttribution(input);
    // Counts each operator's machines with the suggested changes laid over the saved plan; nothing
    // is saved.
    const QList<OperatorWorkload> loads = computeEffectiveWorkloads(state, suggestion.pending);
    int total = 0;
    for (const OperatorWorkload& w : loads)
        total += w.machineCount;
    // With 200 machines and 8 operators the target is 25 and the tolerance 2.5, so 23 to 27
    // machines pass while 22 or 28 fail.
    const double target = double(total) / double(loads.size());
    for (const OperatorWorkload& w : loads)
        QVERIFY2(std::abs(w.machineCount - target) <= 0.1 * target,
                 qPrintable(QStringLiteral("%1: %2 machines, target %3").arg(w.operatorId).arg(w.machineCount).arg(target)));
    // The gap between the busiest and the least busy operator must not grow: from 20-30 to 24-27
    // it shrinks from 10 to 3.
    QVERIFY(suggestion.summary.after.most - suggestion.summary.after.fewest <=
            suggestion.summary.before.most - suggestion.summary.before.fewest);
    qInfo("%s: %d clients moved, %d given an operator, machines per operator %d-%d -> %d-%d, distance %.0f -> %.0f km",
          qPrintable(dataSet), suggestion.summary.clientsMoved, suggestion.summary.clientsAssigned,
          suggestion.summary.before.fewest, suggestion.summary.before.most, suggestion.summary.after.fewest,
          suggestion.summary.after.most, suggestion.summary.distanceBeforeKm, suggestion.summary.distanceAfterKm);
}

void TestPlanningAssistant::picturesInBothLanguages() {
    // A planned demo week re-planned whole, with one operator left out, so
    // that the summary has clients moved and the panel has every mark.
    const PlanningWeek week = currentWeek();
    m_controller->selectWeek(week);
    QVERIFY(idle());
    // The last operator is chosen because the check at the end reads the last row of the day
    // panel, so the panel must list operators in the same order.
    const QString leftOut = m_controller->state()->operators().last().employeeId;
    Theme::apply(*qApp, Theme::Mode::Light);
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
        // Installed before the screen is built, so that its texts are made in this language.
        installTranslations(QLocale(language));
        std::unique_ptr<AttributionScreenContent> screen = newScreen();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        bool summarised = false;
        DialogWatcher<SuggestionOptionsDialog> options([&](SuggestionOptionsDialog* dialog) {
            dialog->wholeWeek()->setChecked(true);
            dialog->takesPart(leftOut)->setChecked(false);
            // A dialog has to be on screen before it is grabbed, or the picture could miss its
            // final layout.
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QVERIFY(dialog->grab().save(screenshotPath(QStringLiteral("suggestion-options-") + language)));
            dialog->suggestButton()->click();
        });
        DialogWatcher<SuggestionSummaryDialog> summary([&](SuggestionSummaryDialog* dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QVERIFY(dialog->grab().save(screenshotPath(QStringLiteral("suggestion-summary-") + language)));
            summarised = true;
            dialog->accept();
        });
        QCoro::Task<> suggesting = screen->suggest();
        // The flag is set while the summary is still open, before accept(), so the task must be
        // finished too before the changes are read.
        QVERIFY(QTest::qWaitFor([&] { return summarised && suggesting.isReady(); }, 30000));
        QVERIFY(!screen->pendingChanges().isEmpty());

        auto* toggle = screen->findChild<QToolButton*>(QStringLiteral("dayLoadToggle"));
        toggle->click();
        VisitDayLoadPanel* panel = screen->dayLoadPanel();
        QVERIFY(panel->isVisible());
        // Counted once the visit frequencies are in.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const VisitDayLoadModel* model = panel->model();
                for (int row = 0; row < model->rowCount(); ++row)
                    if (model->index(row, VisitDayLoadModel::totalColumn).data().toInt() > 0)
                        return true;
                return false;
            },
            20000));
        QTest::qWait(50);
        QVERIFY(screen->grab().save(screenshotPath(QStringLiteral("suggestion-day-load-") + language)));
        QVERIFY(panel->grab().save(screenshotPath(QStringLiteral("suggestion-day-load-panel-") + language)));
        // The panel follows the pending changes at once: undone, the operator
        // left out has its saved clients' visits back.
        const int last = panel->model()->rowCount() - 1;
        // Taken before the undo, as the model shows the new number straight afterwards.
        const int suggested = panel->model()->index(last, VisitDayLoadModel::totalColumn).data().toInt();
        // Also leaves the saved week untouched for the next language, which starts from the same
        // plan.
        screen->undo();
        QVERIFY(screen->pendingChanges().isEmpty());
        QVERIFY(panel->model()->index(last, VisitDayLoadModel::totalColumn).data().toInt() > suggested);
    }
    // The translation applies to the whole program, so it is put back for whatever runs next.
    installTranslations(QLocale(QStringLiteral("en")));
}

QTEST_MAIN(TestPlanningAssistant)
#include "test_planning_assistant.moc"
