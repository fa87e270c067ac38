/*
 * Checks the dashboard shell at two levels. Tables of short operation strings first drive the bare
 * controller and the highlight functions, then the widget tests click and navigate in a real
 * DashboardScreen and compare pane pointers, pane keys and visible texts. Table rows give panes as
 * plain integers, which small helpers turn into Pane values and back. The widget tests share the
 * process-wide ServiceRegistry and the scripted questions, so both are emptied after each run, and
 * services a screen should use are registered before that screen is constructed.
 */
#include "scripted_questions.h"
#include "domain/auth/auth_controller.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/api/api_service.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/app/pane_table.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/service_registry.h"
#include "ui/app/dashboard_navigation.h"
#include "ui/app/dashboard_screen.h"
#include "ui/app/dashboard_sidebar.h"
#include "ui/widgets/confirm_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using Ops = QStringList;

namespace {

// The shell's panes by their index, as the tables below give them.
Pane pane(int index) {
    // The cast does no range check, and the tables rely on that: 42 stands for a pane outside the
    // table, and -1 is passed as the highlighted index of the two forms.
    return static_cast<Pane>(index);
}
// Gives the history as plain numbers, so that it can be compared directly with the integer lists
// in the rows.
QList<int> indices(const QList<Pane>& panes) {
    QList<int> numbers;
    for (Pane p : panes)
        numbers.append(paneIndex(p));
    return numbers;
}

// Runs "nav:14", "back", "side:1", "plan:attribution", "toggle" on a controller.
void run(DashboardShellController& shell, const Ops& ops) {
    for (const QString& op : ops) {
        // Takes what follows the first colon: "nav:14" gives "14", while "back" has no colon and
        // gives an empty string. A "nav:" operation also passes an argument made from it, here
        // "arg-14", which is what later makes the shell's arguments valid.
        const QString arg = op.section(QLatin1Char(':'), 1);
        if (op.startsWith(QLatin1String("nav:")))
            shell.navigateTo(pane(arg.toInt()), QStringLiteral("arg-%1").arg(arg));
        else if (op == QLatin1String("back"))
            shell.goBack();
        else if (op.startsWith(QLatin1String("side:")))
            shell.selectFromSidebar(pane(arg.toInt()));
        else if (op.startsWith(QLatin1String("plan:")))
            shell.handlePlanningNavigation(arg);
        else
            QFAIL(qPrintable(op));
    }
}

// The number in the object name is the pane's index, not the entry's place in the sidebar: 11 is
// the fourth entry from the top. The search goes through all descendants of the screen and yields
// null when no such button exists.
QPushButton* sidebarItem(QWidget* screen, int index) {
    return screen->findChild<QPushButton*>(QStringLiteral("sidebarItem_%1").arg(index));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test of the same name, which then runs once for each row.
class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_shell");
        // English is the language the tests start from. A test that installs another one puts
        // English back at its end, because the translation is shared by the whole process.
        installTranslations(QLocale(QStringLiteral("en")));
    }

    // Qt Test calls this after each test function and after each data row. The screens are local
    // variables of the tests, so they are already destroyed here and the services outlive the
    // widgets that use them.
    void cleanup() {
        ServiceRegistry::instance().clear();
        scriptedQuestions().clear();
    }

    // ---- Rules of the shell, without widgets ----

    void history_data() {
        // The history lists panes from the oldest to the one shown, so its last number equals the
        // current column. The refresh column counts the "back" operations that really left a pane.
        QTest::addColumn<Ops>("ops");
        QTest::addColumn<QList<int>>("history");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("refresh");
        QTest::addColumn<bool>("hasArguments");

        QTest::newRow("start") << Ops{} << QList<int>{0} << 0 << 0 << false;
        QTest::newRow("new client") << Ops{"nav:14"} << QList<int>{0, 14} << 14 << 0 << true;
        // Going to 14 makes the history {0, 14}. Going back drops 14, raises the refresh counter
        // from 0 to 1 and clears the arguments, so the pane key ends as screen_0_1.
        QTest::newRow("new client then back") << Ops{"nav:14", "back"} << QList<int>{0} << 0 << 1 << false;
        // With a single entry there is nothing to return to, and the refresh counter must stay at
        // 0 too, or the pane would get a new key for nothing.
        QTest::newRow("back on the first pane does nothing")
            << Ops{"back"} << QList<int>{0} << 0 << 0 << false;
        // The history has grown to {0, 2, 15} when the sidebar is used. The selection replaces all
        // of it with {1} and drops the arguments given to 15.
        QTest::newRow("sidebar starts a new history")
            << Ops{"nav:2", "nav:15", "side:1"} << QList<int>{1} << 1 << 0 << false;
        QTest::newRow("back after a sidebar selection does nothing")
            << Ops{"nav:2", "nav:15", "side:1", "back"} << QList<int>{1} << 1 << 0 << false;
        // Planning navigation adds to the history instead of replacing it, so "back" can return to
        // the planning pane. It passes no arguments of its own, and the sidebar selection before
        // it left none.
        QTest::newRow("planning to attribution")
            << Ops{"side:11", "plan:attribution"} << QList<int>{11, 12} << 12 << 0 << false;
        QTest::newRow("planning to attribution and back")
            << Ops{"side:11", "plan:attribution", "back"} << QList<int>{11} << 11 << 1 << false;
        QTest::newRow("van stock") << Ops{"side:11", "plan:van-stock"} << QList<int>{11, 13} << 13 << 0
                                   << false;
        // A name the shell does not know leads to the planning pane, 11, and is added to the
        // history like a known one, giving {12, 11}.
        QTest::newRow("unknown planning name")
            << Ops{"side:12", "plan:elsewhere"} << QList<int>{12, 11} << 11 << 0 << false;
        // The arguments set by "nav:14" are still there after moving to 11, unlike after "back" or
        // a sidebar selection, which clear them.
        QTest::newRow("planning keeps the arguments")
            << Ops{"nav:14", "plan:dashboard"} << QList<int>{0, 14, 11} << 11 << 0 << true;
        // The history goes from {0, 1, 14} to {0, 1} and then {0}. Both steps count, so the
        // refresh counter is 2 and the key is screen_0_2.
        QTest::newRow("two backs") << Ops{"nav:1", "nav:14", "back", "back"} << QList<int>{0} << 0 << 2
                                   << false;
    }
    void history() {
        QFETCH(Ops, ops);
        QFETCH(QList<int>, history);
        QFETCH(int, current);
        QFETCH(int, refresh);
        QFETCH(bool, hasArguments);
        // A new controller for each row starts with the home pane in its history and the counter
        // at 0, so the rows do not depend on their order.
        DashboardShellController shell;
        run(shell, ops);
        QCOMPARE(indices(shell.history()), history);
        QCOMPARE(paneIndex(shell.currentIndex()), current);
        QCOMPARE(shell.refreshCounter(), refresh);
        QCOMPARE(shell.arguments().isValid(), hasArguments);
        // The refresh counter is part of the key so that a pane reached by going back differs from
        // its earlier showing: home is screen_0_0 at the start and screen_0_1 after one step back.
        QCOMPARE(shell.currentPaneKey(), QStringLiteral("screen_%1_%2").arg(current).arg(refresh));
    }

    // Two steps are tested apart: the current pane gives a highlighted index, and that index
    // decides which entries light up. They can differ, as 12 stays 12 in the first step but lights
    // entry 11 in the second.
    void highlight_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("highlighted");
        QTest::addColumn<QList<int>>("litItems"); // among every sidebar entry
        QTest::addColumn<bool>("configurationLit");
        QTest::newRow("home") << 0 << 0 << QList<int>{0} << false;
        QTest::newRow("planning") << 11 << 11 << QList<int>{11} << false;
        QTest::newRow("attribution lights Routes") << 12 << 12 << QList<int>{11} << false;
        QTest::newRow("van stock lights Routes") << 13 << 13 << QList<int>{11} << false;
        // An entry inside the configuration section lights the section as well as itself. The
        // about entry, 10, lies outside it and lights only itself.
        QTest::newRow("zones") << 9 << 9 << QList<int>{9} << true;
        // The forms have no place in the sidebar. Their highlighted index is -1, which must match
        // no entry and leave the configuration section unlit.
        QTest::newRow("client form") << 14 << -1 << QList<int>{} << false;
        QTest::newRow("machine form") << 15 << -1 << QList<int>{} << false;
        // This variant of home keeps its own index, 4, which no entry carries, so entry 0 must
        // stay dark although it also stands for a home pane.
        QTest::newRow("home without callbacks") << 4 << 4 << QList<int>{} << false;
        QTest::newRow("about") << 10 << 10 << QList<int>{10} << false;
    }
    void highlight() {
        QFETCH(int, current);
        QFETCH(int, highlighted);
        QFETCH(QList<int>, litItems);
        QFETCH(bool, configurationLit);
        QCOMPARE(paneIndex(sidebarHighlight(pane(current))), highlighted);
        // These are the sidebar's entries from top to bottom. Panes 4, 12, 13, 14 and 15 are
        // missing because they have no entry. The order matters, since lit entries are collected
        // in it and compared as a list.
        const QList<int> entries{0, 1, 2, 11, 3, 5, 6, 7, 8, 9, 16, 10};
        QList<int> lit;
        for (int entry : entries) {
            if (isSidebarItemHighlighted(pane(entry), pane(highlighted)))
                lit.append(entry);
        }
        QCOMPARE(lit, litItems);
        QCOMPARE(isConfigurationSectionHighlighted(pane(highlighted)), configurationLit);
    }

    // ---- The shell on screen ----

    void backRebuildsTheHomePane() {
        DashboardScreen screen;
        screen.resize(1100, 700);
        screen.show();
        // QPointer turns null when its widget is deleted, which is how the end of this test sees
        // that the old panes are gone.
        QPointer<QWidget> home = screen.currentPane();
        QVERIFY(home);

        DashboardNavigation* navigation = DashboardNavigation::of(home);
        QVERIFY(navigation != nullptr);
        QVERIFY(DashboardNavigation::of(nullptr) == nullptr);
        navigation->navigateTo(Pane::clientForm);
        QCOMPARE(screen.currentPaneKey(), QStringLiteral("screen_14_0"));
        // A form lights nothing in the sidebar, so the highlight of home has to go out when the
        // form opens.
        QCOMPARE(screen.sidebar()->highlightedIndex(), Pane::none);
        QPointer<QWidget> form = screen.currentPane();
        QVERIFY(form != home);

        DashboardNavigation::of(form)->goBack();
        QCOMPARE(screen.shell()->history(), QList<Pane>{Pane::home});
        QCOMPARE(screen.currentPaneKey(), QStringLiteral("screen_0_1"));
        // Holds whether the old home pane still awaits deletion or is already gone, since the pane
        // now shown is a newly built one in both cases.
        QVERIFY(screen.currentPane() != home.data());
        // Deferred deletions need a running event loop. QTRY_VERIFY keeps it turning between its
        // checks, where a plain QVERIFY could look too early.
        QTRY_VERIFY(!home); // the old pane is gone, the new one loads afresh
        QTRY_VERIFY(!form);
    }

    void sidebarSelectionKeepsOnlyTheSamePane() {
        DashboardScreen screen;
        screen.resize(1100, 700);
        screen.show();
        QWidget* home = screen.currentPane();
        QTest::mouseClick(sidebarItem(&screen, 0), Qt::LeftButton);
        // Selecting the pane already shown must keep its widget, so whatever the user has typed or
        // scrolled there is not lost.
        QCOMPARE(screen.currentPane(), home);

        QTest::mouseClick(sidebarItem(&screen, 1), Qt::LeftButton);
        QCOMPARE(screen.shell()->history(), QList<Pane>{Pane::clients});
        QCOMPARE(screen.currentPaneKey(), QStringLiteral("screen_1_0"));
        QWidget* clients = screen.currentPane();
        QTest::mouseClick(sidebarItem(&screen, 1), Qt::LeftButton);
        QCOMPARE(screen.currentPane(), clients);

        // Back to a pane through the sidebar builds it again.
        QTest::mouseClick(sidebarItem(&screen, 0), Qt::LeftButton);
        QVERIFY(screen.currentPane() != home);
    }

    void ctrlBTwiceKeepsThePane() {
        DashboardScreen screen;
        screen.resize(1100, 700);
        screen.show();
        QApplication::setActiveWindow(&screen);
        // Qt matches window shortcuts only in the active window, so the key presses below have to
        // wait until the platform has activated this one.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::mouseClick(sidebarItem(&screen, 2), Qt::LeftButton);
        QWidget* pane = screen.currentPane();
        auto* showMenu = pane->findChild<QToolButton*>(QStringLiteral("showMenuButton"));
        QVERIFY(showMenu != nullptr);
        // The button exists in the pane from the start and is merely hidden while the sidebar is
        // visible. That is why toggling can show it without building the pane again.
        QVERIFY(!showMenu->isVisible());

        QTest::keyClick(&screen, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!screen.sidebar()->isVisible());
        QVERIFY(showMenu->isVisible());
        // The same pointer as before shows that hiding the sidebar changed only visibility and did
        // not rebuild the pane.
        QCOMPARE(screen.currentPane(), pane);

        // Other modifiers are another shortcut.
        QTest::keyClick(&screen, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!screen.sidebar()->isVisible());

        QTest::keyClick(&screen, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(screen.sidebar()->isVisible());
        QVERIFY(!showMenu->isVisible());
        QCOMPARE(screen.currentPane(), pane);

        // The pane's own "Show menu" brings the sidebar back.
        screen.findChild<QToolButton*>(QStringLiteral("hideMenuButton"))->click();
        QVERIFY(!screen.sidebar()->isVisible());
        showMenu->click();
        QVERIFY(screen.sidebar()->isVisible());
        QCOMPARE(screen.currentPane(), pane);
    }

    void showMenuOnlyWhereTheToggleIsGiven_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("shown");
        QTest::newRow("clients") << int(Pane::clients) << true;
        QTest::newRow("bin") << int(Pane::bin) << true;
        QTest::newRow("client form") << int(Pane::clientForm) << false;
        QTest::newRow("machine form") << int(Pane::machineForm) << false;
        QTest::newRow("bare home") << int(Pane::homeWithoutCallbacks) << false;
        // No pane has the index 42, yet the shell must still show some widget for it, because the
        // test searches the current pane for the button.
        QTest::newRow("outside the table") << 42 << false;
    }
    void showMenuOnlyWhereTheToggleIsGiven() {
        QFETCH(int, index);
        QFETCH(bool, shown);
        QCOMPARE(takesSidebarToggle(pane(index)), shown);
        DashboardScreen screen;
        screen.show();
        // The sidebar is hidden before the navigation, so a pane that takes the toggle is built in
        // that state and has to show its button at once, without a later change to react to.
        screen.shell()->toggleSidebar();
        screen.shell()->navigateTo(pane(index));
        auto* showMenu = screen.currentPane()->findChild<QToolButton*>(QStringLiteral("showMenuButton"));
        // A missing button and a hidden one both count as not shown, so the forms may leave it out
        // altogether.
        QCOMPARE(showMenu != nullptr && showMenu->isVisible(), shown);
    }

    // A form goes back through its host: the shell's history inside the
    // dashboard, the navigator on a route of its own.
    void formGoesBack_data() {
        QTest::addColumn<bool>("insideShell");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside the shell") << true << "shell";
        QTest::newRow("on a route of its own") << false << "route";
    }
    void formGoesBack() {
        QFETCH(bool, insideShell);
        QFETCH(QString, expected);
        // Both places a form can live in are set up in each row: the navigator holds /clients and
        // /clients/new, the shell holds home and the client form. Going back through one host must
        // leave the other stack alone.
        Navigator navigator;
        navigator.registerRoute(QStringLiteral("/clients"), [](const QVariant&) { return new QWidget; });
        navigator.registerRoute(QStringLiteral("/clients/new"),
                                [](const QVariant& argument) { return new PanePage("/clients/new", argument); });
        navigator.push(QStringLiteral("/clients"));
        navigator.push(QStringLiteral("/clients/new"));
        DashboardScreen screen;
        screen.shell()->navigateTo(Pane::clientForm);
        // The cast brings the first branch of the conditional to PaneHost*, so the test can drive
        // either host through the same interface.
        PaneHost* host = insideShell ? static_cast<PaneHost*>(DashboardNavigation::of(screen.currentPane()))
                                     : qobject_cast<PanePage*>(navigator.widget()->currentWidget())->host();
        QVERIFY(host != nullptr);

        host->goBack();
        // Collects each stack that went back. A host that moved both would give two names and one
        // that moved neither an empty list, and both cases fail against the single expected name.
        QStringList went;
        if (screen.shell()->history() == QList<Pane>{Pane::home})
            went << QStringLiteral("shell");
        if (navigator.routeStack() == QStringList{QStringLiteral("/clients")})
            went << QStringLiteral("route");
        QCOMPARE(went, QStringList{expected});
    }

    void argumentsChangeOnlyWhenUnequal() {
        DashboardScreen screen;
        QWidget* pane = screen.currentPane();
        DashboardNavigation* navigation = DashboardNavigation::of(pane);
        // The first "A" replaces missing arguments and is announced. The second is equal to it and
        // is not, so the count stays at 1 until "B" makes it 2. The signal carries the new value
        // as its first argument.
        QSignalSpy changed(navigation, &DashboardNavigation::argumentsChanged);
        navigation->navigateTo(Pane::clientForm, QStringLiteral("A"));
        navigation->navigateTo(Pane::clientForm, QStringLiteral("A"));
        QCOMPARE(changed.count(), 1);
        navigation->navigateTo(Pane::clientForm, QStringLiteral("B"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("B"));
        QCOMPARE(navigation->arguments().toString(), QStringLiteral("B"));
    }

    void sidebarTexts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts"); // entries in sidebar order, then hide tooltip
        QTest::newRow("en") << "en"
                            << QStringList{"Dashboard",         "Clients",    "Machines",    "Routes",
                                           "History",           "Categories", "Ingredients", "Machine Types",
                                           "Visit Frequencies", "Zones",      "Bin",         "About",
                                           "Configuration",     "Hide menu"};
        QTest::newRow("fr") << "fr"
                            << QStringList{"Tableau de bord", "Clients",           "Machines",
                                           "Routes",          "Historique",        "Catégories",
                                           "Ingrédients",     "Types de machines", "Fréquences de visite",
                                           "Zones",           "Corbeille",         "À propos",
                                           "Configuration",   "Masquer le menu"};
    }
    void sidebarTexts() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        // The language is installed before the screen is constructed, so the sidebar's texts are
        // created in it.
        installTranslations(QLocale(language));
        DashboardScreen screen;
        QStringList shown;
        for (int index : {0, 1, 2, 11, 3, 5, 6, 7, 8, 9, 16, 10})
            shown.append(sidebarItem(&screen, index)->text().trimmed());
        // The section title and the tooltip of the hide button are not entries, so they are read
        // on their own and added last: 12 entries and these two make the 14 texts of a row.
        shown.append(screen.findChild<QLabel*>(QStringLiteral("sidebarConfigurationTitle"))->text());
        shown.append(screen.findChild<QToolButton*>(QStringLiteral("hideMenuButton"))->toolTip());
        QCOMPARE(shown, texts);
        installTranslations(QLocale(QStringLiteral("en")));
    }

    void configurationSectionOpensByItself() {
        DashboardScreen screen;
        screen.show();
        DashboardSidebar* sidebar = screen.sidebar();
        auto* items = sidebar->findChild<QWidget*>(QStringLiteral("sidebarConfigurationItems"));
        // The section starts folded. The screen must be shown for the checks on the items, since
        // isVisible() is false for a child of a window that is not shown.
        QVERIFY(!sidebar->isConfigurationExpanded());
        QVERIFY(!items->isVisible());

        // The header folds and unfolds the section by hand.
        auto* header = sidebar->findChild<QPushButton*>(QStringLiteral("sidebarConfigurationHeader"));
        header->click();
        QVERIFY(items->isVisible());
        header->click();
        QVERIFY(!items->isVisible());

        // Reaching zones while folded opens the section right after.
        screen.shell()->selectFromSidebar(Pane::zones);
        // The section opens only after control returns to the event loop, so the check retries
        // instead of looking straight after the selection. The two clicks above left the section
        // folded, which makes this opening the sidebar's own doing.
        QTRY_VERIFY(sidebar->isConfigurationExpanded());
        QVERIFY(items->isVisible());
        QVERIFY(sidebarItem(&screen, 9)->isVisible());
    }

    void planningPanesShareOneController() {
        auto& registry = ServiceRegistry::instance();
        // The second argument makes the registration permanent, so the service is not tied to a
        // page and stays until cleanup() clears the registry.
        registry.put(new ApiService(SecureStore(QStringLiteral("tavo_plin_test_shell"))), true);
        DashboardScreen screen;
        screen.show();
        // Building the screen alone must not create the planning controller. It appears when the
        // first planning pane is opened.
        QVERIFY(!registry.isRegistered<RoutePlanningController>());
        screen.shell()->selectFromSidebar(Pane::planning);
        auto* controller = registry.find<RoutePlanningController>();
        QVERIFY(controller != nullptr);
        screen.shell()->handlePlanningNavigation(QStringLiteral("van-stock"));
        // Leaves the planning panes entirely before coming back through attribution. The
        // controller must survive this gap, not just the step from one planning pane to the next.
        screen.shell()->selectFromSidebar(Pane::clients);
        screen.shell()->selectFromSidebar(Pane::attribution);
        QCOMPARE(registry.find<RoutePlanningController>(), controller);
    }

    void employeeNameFollowsTheSession() {
        // No API service is needed, because the test only changes the employee's name and watches
        // the sidebar follow it.
        auto* auth = ServiceRegistry::instance().put(new AuthController(nullptr), true);
        auth->setEmployeeName(QStringLiteral("Anjali"));
        DashboardScreen screen;
        screen.show();
        auto* row = screen.findChild<QWidget*>(QStringLiteral("sidebarEmployeeRow"));
        auto* name = screen.findChild<QLabel*>(QStringLiteral("sidebarEmployeeName"));
        QVERIFY(row->isVisible());
        QCOMPARE(name->text(), QStringLiteral("Anjali"));
        auth->setEmployeeName(QStringLiteral("Ravi"));
        QCOMPARE(name->text(), QStringLiteral("Ravi"));
        // An empty name means that nobody is to be shown, so the whole row disappears and not just
        // its text.
        auth->setEmployeeName(QString());
        QVERIFY(!row->isVisible());
    }

    void logoutAsksFirst_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("en") << "en"
                            << "Confirm logout"
                            << "Are you sure you want to logout?"
                            << "Logout";
        QTest::newRow("fr") << "fr"
                            << "Confirmer la déconnexion"
                            << "Êtes-vous sûr de vouloir vous déconnecter ?"
                            << "Déconnexion";
    }
    void logoutAsksFirst() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, confirm);
        installTranslations(QLocale(language));
        auto* api = ServiceRegistry::instance().put(
            new ApiService(SecureStore(QStringLiteral("tavo_plin_test_shell"))), true);
        auto* auth = ServiceRegistry::instance().put(new AuthController(api), true);
        // The name is put in the settings and in the controller, since a logout has to clear both
        // and the end of the test checks each of them.
        QSettings().setValue(QLatin1String(kEmployeeNameKey), QStringLiteral("Anjali"));
        auth->setEmployeeName(QStringLiteral("Anjali"));
        QSignalSpy loggedOut(auth, &AuthController::loggedOut);

        DashboardScreen screen;
        screen.show();
        auto* logout = screen.findChild<QPushButton*>(QStringLiteral("sidebarLogout"));
        QCOMPARE(logout->text(), confirm);

        // The answer is queued before the click, because the click itself raises the question.
        scriptedQuestions().answerNext(false);
        logout->click();
        QCOMPARE(scriptedQuestions().askedCount(), 1);
        QCOMPARE(scriptedQuestions().lastRequest().title, title);
        QCOMPARE(scriptedQuestions().lastRequest().message, message);
        QCOMPARE(scriptedQuestions().lastRequest().confirmText, confirm);
        // Gives a logout that was wrongly started time to announce itself. Without the wait, the
        // count of 0 would prove nothing about work done later in the event loop.
        QTest::qWait(50);
        QCOMPARE(loggedOut.count(), 0);
        QCOMPARE(auth->employeeName(), QStringLiteral("Anjali"));

        scriptedQuestions().answerNext(true);
        logout->click();
        // wait() notices only signals emitted after it has begun, so this relies on the logout
        // finishing after click() has returned.
        QVERIFY(loggedOut.wait(10000));
        QCOMPARE(auth->employeeName(), QString());
        QVERIFY(!QSettings().contains(QLatin1String(kEmployeeNameKey)));
        installTranslations(QLocale(QStringLiteral("en")));
    }

    void logoutDialogAnswersNoWhenDismissed() {
        auto* auth = ServiceRegistry::instance().put(new AuthController(nullptr), true);
        auth->setEmployeeName(QStringLiteral("Anjali"));
        QSignalSpy loggedOut(auth, &AuthController::loggedOut);
        DashboardScreen screen;
        screen.show();
        // No answer is scripted here, so the real dialog opens. The click has to return while the
        // dialog is still open, or the test could never reach it to dismiss it.
        screen.findChild<QPushButton*>(QStringLiteral("sidebarLogout"))->click();
        QDialog* dialog = nullptr;
        // The assignment inside the condition keeps the pointer from the successful try for use
        // below.
        QTRY_VERIFY((dialog = screen.findChild<QDialog*>(QStringLiteral("confirmDialog"))) != nullptr);
        dialog->reject(); // Escape, or the window's close button
        QTest::qWait(50);
        QCOMPARE(loggedOut.count(), 0);
        QCOMPARE(auth->employeeName(), QStringLiteral("Anjali"));
    }
};

// Generates the main function with the QApplication that widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestShell)
#include "test_shell.moc"
