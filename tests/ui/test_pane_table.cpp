/*
 * Checks the table of dashboard panes through what the program derives from it: routes, titles,
 * categories, sidebar entries and the host a pane uses to open other panes. The first test only
 * calls lookup functions against a table of expected values, while the others build real widgets
 * and drive them by clicks or host calls. The service registry is shared by the whole process: an
 * API client is put there before each test and the registry is emptied afterwards, so a test that
 * builds planning panes relies on that setup. HostUnderTest hides whether a pane sits in the
 * dashboard or on a pushed route page, which lets one test body run against both.
 */
#include "scripted_questions.h"
#include "domain/api/api_service.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/route_planning_controller.h"
#include "run_task.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/app/pane_table.h"
#include "ui/app/routes.h"
#include "ui/app/dashboard_navigation.h"
#include "ui/app/dashboard_screen.h"
#include "ui/app/dashboard_sidebar.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using Routes = QStringList;

namespace {

// Every pane index of the table, and one outside it.
const QList<int> allIndices{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 42};

// The sidebar entry lit while `pane` is shown, -1 for none.
int litEntry(Pane pane) {
    // The loop runs through all the rows instead of stopping at the first match, so a second lit
    // entry is noticed. The -2 returned then equals no expected value in the data, and the
    // comparison fails.
    int lit = -1;
    for (const PaneRow* row : sidebarRows()) {
        // sidebarHighlight keeps a planning sub-pane's own index, and the match widens it. For
        // pane 12 the highlight is 12, the row of pane 11 accepts it, and the result is 11.
        if (isSidebarItemHighlighted(row->pane, sidebarHighlight(pane))) {
            if (lit != -1)
                return -2; // two entries lit
            lit = paneIndex(row->pane);
        }
    }
    return lit;
}

// The title is taken by value and the request is a local, so both live in the coroutine frame
// while the question is open. The host is a plain pointer and must outlive the task.
QCoro::Task<bool> ask(PaneHost* host, QString title) {
    ConfirmRequest request{title, QStringLiteral("Sure?"), QStringLiteral("Yes"), ConfirmStyle::raised, nullptr};
    co_return co_await host->confirm(request);
}

// What a host shows: the current pane index and its argument.
struct Shown {
    // Pane::none when the current route belongs to no row of the table.
    Pane pane;
    QVariant argument;
};

// One pane host under test, in the dashboard or on the window's routes.
class HostUnderTest {
public:
    explicit HostUnderTest(bool dashboard) {
        m_navigator.widget()->resize(1000, 700);
        // The routes have to be registered before the first one is opened by name below.
        registerAppRoutes(m_navigator);
        // Route pages are pushed over the dashboard, as the program does.
        m_navigator.replaceAll(QStringLiteral("/dashboard"));
        // m_screen stays null in route mode, and the other methods choose their branch by that.
        // The dashboard lies at the bottom of the stack in both modes.
        if (dashboard)
            m_screen = qobject_cast<DashboardScreen*>(m_navigator.widget()->currentWidget());
        m_navigator.widget()->show();
    }

    // Opens `pane` the user's way: the sidebar, or the pane's own route.
    void open(Pane pane) {
        // The dashboard swaps panes inside one shell, while route mode puts a new page on the
        // stack. Neither passes an argument, so a pane opened this way must report an invalid one.
        if (m_screen)
            m_screen->shell()->selectFromSidebar(pane);
        else
            m_navigator.push(paneRoute(pane));
    }

    // The host of the pane on screen.
    PaneHost* host() const {
        // Looked up anew on each call, so after a move the caller has to ask again to reach the
        // new pane's host. In route mode the result is null when the top page is not a PanePage.
        if (m_screen)
            return DashboardNavigation::of(m_screen->currentPane());
        auto* page = qobject_cast<PanePage*>(m_navigator.widget()->currentWidget());
        return page ? page->host() : nullptr;
    }

    // In route mode the pane is found back from the route's name. Both routes of a form lead to
    // the same row, so /clients/new and /clients/edit give the same pane. The top page must have a
    // host, as its arguments are read without a check.
    Shown shown() const {
        if (m_screen)
            return {m_screen->shell()->currentIndex(), m_screen->shell()->arguments()};
        const PaneRow* row = paneRowForRoute(m_navigator.currentRoute());
        return {row ? row->pane : Pane::none, host()->arguments()};
    }

    QWidget* window() const { return m_navigator.widget(); }

private:
    // Held by value, so the whole widget stack goes with this object. m_screen only points into
    // that stack and owns nothing.
    Navigator m_navigator;
    DashboardScreen* m_screen = nullptr;
};

} // namespace

// Qt Test runs init and cleanup around each data row, not just around each function, so no row
// sees services, scripted answers or notices of the one before it.
class TestPaneTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The language is fixed because the expected titles are compared as English text.
    void initTestCase() {
        isolateTestEnvironment("test_pane_table");
        installTranslations(QLocale(QStringLiteral("en")));
    }

    void init() {
        // The planning panes need an API client for their shared controller.
        ServiceRegistry::instance().put(new ApiService(SecureStore(QStringLiteral("tavo_plin_test_pane_table"))),
                                        true);
    }

    void cleanup() {
        ServiceRegistry::instance().clear();
        scriptedQuestions().clear();
        Notices::resetRecord();
        // Widgets dropped with deleteLater wait for an event loop, and none runs between tests.
        // Delivering the deferred deletes here keeps them from living on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the rest of the program reads from each row.
    void derivedFromTheRows_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<Routes>("routes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("flags"); // p: planning, f: form, c: configuration, t: sidebar toggle
        QTest::addColumn<int>("lit");       // the sidebar entry lit while it is shown

        QTest::newRow("home") << 0 << Routes{} << "Dashboard"
                              << "t" << 0;
        QTest::newRow("clients") << 1 << Routes{"/clients"} << "Clients"
                                 << "t" << 1;
        QTest::newRow("machines") << 2 << Routes{"/machines"} << "Machines"
                                  << "t" << 2;
        QTest::newRow("refills") << 3 << Routes{"/refills"} << "Refills History"
                                 << "t" << 3;
        // Shares its title with pane 0, but has no toggle and lights no entry.
        QTest::newRow("bare home") << 4 << Routes{} << "Dashboard"
                                   << "" << -1;
        QTest::newRow("categories") << 5 << Routes{"/categories"} << "Categories"
                                    << "ct" << 5;
        QTest::newRow("items") << 6 << Routes{"/items"} << "Ingredients"
                               << "ct" << 6;
        QTest::newRow("machine types") << 7 << Routes{"/machine-types"} << "Machine Types"
                                       << "ct" << 7;
        QTest::newRow("visit frequencies") << 8 << Routes{"/visit-definitions"} << "Visit Frequencies"
                                           << "ct" << 8;
        QTest::newRow("zones") << 9 << Routes{"/zones"} << "Zones"
                               << "ct" << 9;
        QTest::newRow("about") << 10 << Routes{"/about"} << "About"
                               << "t" << 10;
        QTest::newRow("planning") << 11 << Routes{"/planning"} << "Routes"
                                  << "pt" << 11;
        // Has no sidebar entry of its own, so the one of pane 11 is lit in its place.
        QTest::newRow("attribution lights Routes") << 12 << Routes{"/planning/attribution"} << "Attribution"
                                                   << "pt" << 11;
        QTest::newRow("van stock lights Routes") << 13 << Routes{"/planning/van-stock"} << "Van Stock"
                                                 << "pt" << 11;
        // The order of the two routes matters: the first opens an empty form and the second is
        // taken when a record is given.
        QTest::newRow("client form") << 14 << Routes{"/clients/new", "/clients/edit"} << "New client"
                                     << "f" << -1;
        QTest::newRow("machine form") << 15 << Routes{"/machines/new", "/machines/edit"} << "New machine"
                                      << "f" << -1;
        QTest::newRow("bin") << 16 << Routes{"/bin"} << "Bin"
                             << "t" << 16;
        // An index without a row falls back to the dashboard's title and belongs to no category.
        QTest::newRow("outside the table") << 42 << Routes{} << "Dashboard"
                                           << "" << -1;
    }
    void derivedFromTheRows() {
        QFETCH(int, index);
        QFETCH(Routes, routes);
        QFETCH(QString, title);
        QFETCH(QString, flags);
        QFETCH(int, lit);
        const Pane pane = static_cast<Pane>(index);
        const PaneRow* row = paneRow(pane);
        QCOMPARE(row != nullptr, index != 42);
        QCOMPARE(row ? row->routes : Routes{}, routes);
        QCOMPARE(paneTitle(pane), title);
        QCOMPARE(isPlanningPane(pane), flags.contains(QLatin1Char('p')));
        QCOMPARE(isFormPane(pane), flags.contains(QLatin1Char('f')));
        QCOMPARE(isConfigurationPane(pane), flags.contains(QLatin1Char('c')));
        QCOMPARE(isConfigurationSectionHighlighted(sidebarHighlight(pane)), flags.contains(QLatin1Char('c')));
        QCOMPARE(takesSidebarToggle(pane), flags.contains(QLatin1Char('t')));
        QCOMPARE(litEntry(pane), lit);
        // A form highlights nothing, which gives -1. Other panes keep their own index, even 4,
        // which has no entry, and 42, which has no row.
        QCOMPARE(paneIndex(sidebarHighlight(pane)), isFormPane(pane) ? -1 : index);
        // A route page opens a pane on its first route, a form on its
        // second when it is given the record to edit.
        QCOMPARE(paneRoute(pane), routes.value(0));
        // With two routes this expects index 1, as /clients/edit for pane 14, and with one route
        // index 0, as /clients for pane 1. With none, value() gives an empty string instead of
        // failing.
        QCOMPARE(paneRoute(pane, QStringLiteral("record")), routes.value(routes.size() > 1 ? 1 : 0));
        for (const QString& route : routes)
            QCOMPARE(paneRowForRoute(route), row);
        if (row)
            QVERIFY(!row->icon.isEmpty() && row->build != nullptr);
    }

    void sidebarFollowsTheTable() {
        QList<int> order;
        for (const PaneRow* row : sidebarRows())
            order.append(paneIndex(row->pane));
        // The sidebar's order is not the order of the indices: 11 comes after 2, and 16 before 10.
        // An index identifies a pane and says nothing about its position.
        QCOMPARE(order, (QList<int>{0, 1, 2, 11, 3, 5, 6, 7, 8, 9, 16, 10}));

        DashboardScreen screen;
        screen.resize(1100, 900);
        screen.show();
        DashboardSidebar* sidebar = screen.sidebar();
        // The entries of the configuration section must be visible for the checks below, so the
        // section is opened first.
        sidebar->setConfigurationExpanded(true);
        auto* section = sidebar->findChild<QWidget*>(QStringLiteral("sidebarConfigurationItems"));
        auto* header = sidebar->findChild<QPushButton*>(QStringLiteral("sidebarConfigurationHeader"));
        // Starts below zero so that a first entry at y = 0 still counts as lower than the one
        // before.
        int lastY = -1;
        for (const PaneRow* row : sidebarRows()) {
            auto* entry = sidebar->findChild<QPushButton*>(QStringLiteral("sidebarItem_%1").arg(paneIndex(row->pane)));
            QVERIFY2(entry && entry->isVisible(), qPrintable(row->routes.value(0)));
            QCOMPARE(entry->text(), row->title());
            QCOMPARE(section->isAncestorOf(entry), row->section == SidebarSection::configuration);
            // The section's header comes right before its first entry.
            if (row->pane == Pane::categories)
                QVERIFY(header->mapTo(sidebar, QPoint()).y() > lastY);
            // Entries in the section have another parent than the rest, so positions are compared
            // only after mapping them to the sidebar.
            const int y = entry->mapTo(sidebar, QPoint()).y();
            QVERIFY2(y > lastY, qPrintable(entry->text()));
            lastY = y;
            entry->click();
            QCOMPARE(screen.shell()->currentIndex(), row->pane);
        }
        // No entry for a pane outside the sidebar rows.
        for (int index : {4, 12, 13, 14, 15})
            QVERIFY(!sidebar->findChild<QPushButton*>(QStringLiteral("sidebarItem_%1").arg(index)));
    }

    void everyRouteIsRegisteredAndBuilds() {
        const QStringList names = appRouteNames();
        QCOMPARE(names, (QStringList{"/", "/pairing", "/dashboard", "/clients", "/clients/new", "/clients/edit",
                                     "/machines", "/machines/new", "/machines/edit", "/planning",
                                     "/planning/attribution", "/planning/van-stock", "/refills", "/categories",
                                     "/items", "/machine-types", "/visit-definitions", "/zones", "/bin",
                                     "/about"}));
        Navigator navigator;
        registerAppRoutes(navigator);
        navigator.replaceAll(QStringLiteral("/dashboard"));
        for (const QString& route : names) {
            QVERIFY2(navigator.hasRoute(route), qPrintable(route));
            const PaneRow* row = paneRowForRoute(route);
            // The splash, activation and dashboard routes are screens of their
            // own; activation starts pairing and is built in its own test.
            if (row == nullptr)
                continue;
            // Each route gets an argument, also those that need none, to show that the page hands
            // it on to its host unchanged.
            navigator.push(route, QStringLiteral("argument"));
            auto* page = qobject_cast<PanePage*>(navigator.widget()->currentWidget());
            QVERIFY2(page && page->pane(), qPrintable(route));
            QCOMPARE(page->host()->arguments(), QVariant(QStringLiteral("argument")));
            // Built with the sidebar counted as visible: never "Show menu".
            auto* menu = page->pane()->findChild<QToolButton*>(QStringLiteral("showMenuButton"));
            QVERIFY(menu == nullptr || menu->isHidden());
            // The title is compared only for panes that have a label of this name.
            if (auto* title = page->pane()->findChild<QLabel*>(QStringLiteral("paneTitle")))
                QCOMPARE(title->text(), paneTitle(row->pane));
            // A planning route registers the shared controller, which goes with it.
            QCOMPARE(ServiceRegistry::instance().isRegistered<RoutePlanningController>(),
                     isPlanningPane(row->pane));
            navigator.pop();
            // The check follows pop directly, with no wait in between, so the controller has to
            // leave the registry together with its page.
            QVERIFY(!ServiceRegistry::instance().isRegistered<RoutePlanningController>());
        }
        // The loop skipped this route because it has no row, so it is opened here once.
        navigator.replaceAll(QStringLiteral("/"));
        QCOMPARE(navigator.currentRoute(), QStringLiteral("/"));
    }

    // The same pane, in the dashboard or on its own route, gets a host that
    // opens panes with an argument, goes back, shows notices and asks.
    void hostsWorkTheSameWay_data() {
        QTest::addColumn<bool>("dashboard");
        QTest::newRow("dashboard") << true;
        QTest::newRow("route page") << false;
    }
    void hostsWorkTheSameWay() {
        QFETCH(bool, dashboard);
        HostUnderTest under(dashboard);
        under.open(Pane::clients);
        PaneHost* clients = under.host();
        QVERIFY(clients != nullptr);
        QVERIFY(!clients->arguments().isValid());

        // With an argument, route mode must land on the form's second route, yet both modes have
        // to report the same pane and argument.
        clients->navigateTo(Pane::clientForm, QStringLiteral("client-7"));
        QCOMPARE(under.shown().pane, Pane::clientForm);
        QCOMPARE(under.shown().argument, QVariant(QStringLiteral("client-7")));
        PaneHost* form = under.host();
        QCOMPARE(form->arguments(), QVariant(QStringLiteral("client-7")));

        Notices::resetRecord();
        form->showNotice(QStringLiteral("Saved"), NoticeStyle::success);
        QCOMPARE(Notices::lastText(), QStringLiteral("Saved"));
        QCOMPARE(Notices::lastStyle(), NoticeStyle::success);
        // The notice bar is searched from the top-level window, since a notice need not be a child
        // of the pane that showed it.
        auto* bar = under.window()->window()->findChild<QWidget*>(QStringLiteral("noticeBar"));
        QVERIFY(bar && bar->isVisible());

        // The answer is queued before the question is asked, because runTask returns only once the
        // question has been answered.
        scriptedQuestions().answerNext(true);
        QVERIFY(runTask(ask(form, QStringLiteral("Leave?"))));
        QCOMPARE(scriptedQuestions().lastRequest().title, QStringLiteral("Leave?"));

        form->goBack();
        QCOMPARE(under.shown().pane, Pane::clients);
        QVERIFY(!under.shown().argument.isValid());

        under.open(Pane::planning);
        // In route mode the van stock page now lies on planning, which lies on clients, so going
        // back once must end at planning and no further.
        under.host()->openPlanning(Pane::vanStock);
        QCOMPARE(under.shown().pane, Pane::vanStock);
        under.host()->goBack();
        QCOMPARE(under.shown().pane, Pane::planning);
    }
};

QTEST_MAIN(TestPaneTable)
#include "test_pane_table.moc"
