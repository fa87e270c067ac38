// The attribution screen on the reference server's large data set (forty
// operators, ten thousand clients): a planner finds a client by typing part
// of its name, sends its machines to an operator with one key and saves; the
// server's week holds them. The table keeps at least fifteen rows on a
// 1280 × 800 screen, and pictures of it are left for a look by eye.

#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/attribution_query.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/week_rules.h"
#include "quiet_host.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "screenshots.h"
#include "shared/utils/secure_store.h"
#include "shared/utils/search_text.h"
#include "test_env.h"
#include "ui/navigation/pane_services.h"
#include "ui/navigation/service_registry.h"
#include "ui/route_planning/attribution_find_bar.h"
#include "ui/route_planning/attribution_screen_content.h"
#include "ui/route_planning/attribution_table.h"
#include "ui/route_planning/attribution_table_model.h"
#include "ui/route_planning/clients_without_coords_panel.h"
#include "ui/theme/theme.h"
#include "ui/widgets/notices.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {
// What the office sees in the dashboard at 1280 × 800: the window less the sidebar.
constexpr QSize kPaneSize(1280 - 256, 800);

// Counts the rows showing in the viewport by asking which row lies at its top and bottom pixels. A
// row cut off at the bottom edge counts as well.
int rowsInView(const AttributionTableView* view) {
    const int first = view->rowAt(0);
    int last = view->rowAt(view->viewport()->height() - 1);
    // rowAt gives -1 where no row lies, as when a short table ends above the viewport's bottom;
    // the last row of the model is then the last in view.
    if (last < 0)
        last = view->model()->rowCount() - 1;
    // Both ends count: rows 0 to 14 make 15. An empty table has no row at the top pixel and gives
    // 0.
    return first < 0 ? 0 : last - first + 1;
}
} // namespace

// Qt Test runs the slots in the order declared, and the two tests share one server and one
// controller: fifteenRowsAtEveryLook selects no week itself and draws whatever findAssignAndSave
// left loaded.
class TestAttributionAtScale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void findAssignAndSave();
    void fifteenRowsAtEveryLook();

private:
    std::unique_ptr<AttributionScreenContent> newScreen(ViewMode mode);
    // Runs the event loop until loading has ended and a state is there, and gives false after a
    // minute. The state is asked for too because a controller that has not begun to load is not
    // loading either.
    bool idle() {
        return QTest::qWaitFor([this] { return !m_controller->isLoading() && m_controller->state(); }, 60000);
    }

    std::unique_ptr<Sandbox> m_server;
    // Borrowed from the service registry, never deleted here; not to be used once cleanupTestCase
    // has cleared the registry.
    ApiService* m_api = nullptr;
    std::unique_ptr<RoutePlanningController> m_controller;
    QuietHost m_host;
    PlanningWeek m_week;
};

void TestAttributionAtScale::initTestCase() {
    isolateTestEnvironment("test_attribution_at_scale");
    installTranslations(QLocale(QStringLiteral("en")));
    m_server = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("large")});
    QVERIFY(m_server->started());
    m_api = ServiceRegistry::instance().put(
        new ApiService(SecureStore(QStringLiteral("tavo_plin_test_attribution_at_scale"))), true);
    // Address and key are read from the running sandbox, so these calls must stay below the
    // started() check.
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server->apiUrl}})));
    runTask(m_api->setApiKey(QString::fromUtf8(m_server->key)));
    m_controller = std::make_unique<RoutePlanningController>(m_api);
    // A week the data set has not planned, far enough ahead to stay writable.
    m_week = PlanningWeek{currentWeek().year + 1, 22};
}

// Takes things down from user to used: the controller holds the API service, which talks to the
// server.
void TestAttributionAtScale::cleanupTestCase() {
    m_controller.reset();
    ServiceRegistry::instance().clear();
    m_server.reset();
}

// Builds a shown screen, owned by the caller, on the shared controller, so it opens on the week
// already loaded. The mode is set before the screen is built.
std::unique_ptr<AttributionScreenContent> TestAttributionAtScale::newScreen(ViewMode mode) {
    m_controller->setViewMode(mode);
    PaneServices services;
    services.pane = Pane::attribution;
    services.host = &m_host;
    services.api = m_api;
    // The lambda keeps a plain pointer, so a screen must be gone before cleanupTestCase resets the
    // controller; both tests hold theirs in locals.
    RoutePlanningController* controller = m_controller.get();
    services.planning = [controller] {
        return controller;
    };
    auto screen = std::make_unique<AttributionScreenContent>(services);
    screen->resize(kPaneSize);
    screen->show();
    return screen;
}

void TestAttributionAtScale::findAssignAndSave() {
    QElapsedTimer clock;
    clock.start();
    m_controller->selectWeek(m_week);
    QVERIFY(idle());
    const qint64 loaded = clock.elapsed();
    // A copy, so what is read from it below is the week as it stood before the save.
    const PlanningState state = *m_controller->state();
    QVERIFY2(state.clients().size() > 5000, "the large data set");
    QVERIFY(state.operators().size() >= 40);

    clock.restart();
    std::unique_ptr<AttributionScreenContent> screen = newScreen(ViewMode::table);
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    AttributionTableView* view = screen->table()->view();
    // repaint() draws at once, where update() would only queue it, so the time taken next includes
    // the painting.
    view->viewport()->repaint();
    const qint64 painted = clock.elapsed();

    // A client with machines whose name no other client's name or address
    // holds: the planner types part of it in capitals, without its accents.
    QStringList texts;
    for (const Client& client : state.clients())
        texts.append(attributionSearchText(client));
    const Client* target = nullptr;
    QString typed;
    for (const Client& client : state.clients()) {
        if (client.machineCount == 0 || client.isDeleted())
            continue;
        // Dropping the first two characters makes the match start inside the name: "dupont" would
        // leave "pont". A name of two characters or fewer leaves an empty text, which every
        // client's text contains, so the count below rejects it.
        const QString part = foldForSearch(client.name).mid(2);
        if (std::count_if(texts.cbegin(), texts.cend(), [&](const QString& t) { return t.contains(part); }) == 1) {
            target = &client;
            typed = part.toUpper();
            break;
        }
    }
    QVERIFY(target);

    screen->activateWindow();
    // Without an active window the application has no focus widget, and the focus checks below
    // would fail.
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    QLineEdit* search = screen->findBar()->searchField();
    QCOMPARE(QApplication::focusWidget(), search);
    QElapsedTimer keystroke;
    qint64 slowest = 0;
    for (const QChar c : typed) {
        keystroke.start();
        QTest::keyClicks(search, QString(c));
        slowest = std::max(slowest, keystroke.elapsed());
    }
    AttributionTableModel* cells = screen->table()->model();
    // Compared without waiting: the filter and the focused row must already be right when the last
    // key event returns.
    QCOMPARE(cells->rowCount(), 1);
    QCOMPARE(screen->table()->focusedClientId(), target->clientId);
    // The map follows once typing pauses.
    QTRY_COMPARE(m_controller->selectedClientId(), target->clientId);

    // Enter goes to the row found; the operator's key sends its machines there.
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), view);
    // Keys count operators from 1 and columnOfOperator from 0, so key 3 goes with index 2.
    QTest::keyClick(view, Qt::Key_3);
    const QString operatorId = cells->operatorIdAt(cells->columnOfOperator(2));
    const QStringList serials = state.machineSerialsOfClient(target->clientId);
    // One change per machine: a client with four machines must leave four.
    QCOMPARE(screen->pendingChanges().size(), serials.size());
    // Clears earlier notices, so the text compared below can only come from this save.
    Notices::resetRecord();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&] { return screen->pendingChanges().isEmpty(); }, 60000));
    QCOMPARE(Notices::lastText(), QStringLiteral("Saved successfully"));

    // Asks the server directly, past the controller, so the check rests on what was stored and not
    // on the screen's own state.
    const RawReply routes = m_server->api(
        "GET", QStringLiteral("/admin/routes/by-week/%1/%2").arg(m_week.year).arg(m_week.weekNumber));
    QCOMPARE(routes.status, 200);
    QStringList held;
    for (const QJsonValue route : QJsonDocument::fromJson(routes.body).array())
        if (route[QStringLiteral("employee_id")].toString() == operatorId)
            for (const QJsonValue id : route[QStringLiteral("machine_ids")].toArray())
                held.append(id.toString());
    // Checks only that each serial is there; other machines on the operator's routes do not
    // matter.
    for (const QString& serial : serials)
        QVERIFY2(held.contains(serial), qPrintable(serial));

    // The times are only reported; no limit is set on them.
    qInfo("large data set: week loaded in %lld ms, screen open -> table painted %lld ms, slowest keystroke -> "
          "row found %lld ms (%lld characters)",
          loaded, painted, slowest, qint64(typed.size()));
}

// Two themes, two languages and two view modes make eight screens, each built anew after its theme
// and language are in place.
void TestAttributionAtScale::fifteenRowsAtEveryLook() {
    if (!m_controller->state())
        QVERIFY(idle());
    for (const bool dark : {false, true}) {
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
            Theme::apply(*qApp, dark ? Theme::Mode::Dark : Theme::Mode::Light);
            installTranslations(QLocale(language));
            for (const ViewMode mode : {ViewMode::split, ViewMode::table}) {
                std::unique_ptr<AttributionScreenContent> screen = newScreen(mode);
                QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
                QTest::qWait(50);
                // Names the picture and labels a failure, for example
                // "attribution-large-split-fr-dark".
                const QString name = QStringLiteral("attribution-large-%1-%2-%3")
                                         .arg(mode == ViewMode::split ? "split" : "table", language,
                                              dark ? "dark" : "light");
                // Saved before the row count is checked, so a look that fails still leaves its
                // picture.
                screen->grab().save(screenshotPath(name));
                QVERIFY2(rowsInView(screen->table()->view()) >= 15, qPrintable(name));
                QVERIFY(!screen->unlocatedPanel()->isExpanded());
            }
        }
    }
    // Theme and translations belong to the whole application, so they are put back to light and
    // English.
    Theme::apply(*qApp, Theme::Mode::Light);
    installTranslations(QLocale(QStringLiteral("en")));
}

QTEST_MAIN(TestAttributionAtScale)
#include "test_attribution_at_scale.moc"
