/*
 * Checks that the application's screens can be used by keyboard and screen reader: controls have
 * names, Tab visits them in reading order, and Enter presses the focused button. Data rows carry
 * factories instead of widgets, so a screen is built inside the test that owns and deletes it,
 * after initTestCase has filled the service registry. For the Tab test, one helper records where
 * focus really goes, another lists where it should go, and a third compares positions on screen.
 */
#include "accessibility_checks.h"
#include "domain/api/api_service.h"
#include "domain/auth/auth_controller.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/app/pane_table.h"
#include "ui/auth/pairing_screen.h"
#include "ui/app/dashboard_screen.h"
#include "ui/app/dashboard_sidebar.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/connection_error_widget.h"
#include "ui/widgets/dependency_label.h"
#include "ui/widgets/enter_activates_buttons.h"
#include "ui/widgets/visit_frequency_display.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// Presses Tab from the first control until focus comes round again; the
// controls reached, in order.
QList<QWidget*> tabCycle(QWidget* window) {
    QList<QWidget*> reached;
    window->setFocus();
    // At most 200 presses. A screen with more stops would be cut short here and then fail the size
    // comparison in the test.
    for (int i = 0; i < 200; ++i) {
        // The key goes to the widget that has focus now, since Tab moves on from there; the window
        // stands in while nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // Round again, or nothing to stop on but the screen itself.
        if (focused == nullptr || focused == window || reached.contains(focused))
            break;
        reached.append(focused);
    }
    return reached;
}

// The visible controls that Tab should reach.
QList<QWidget*> visibleControls(QWidget* root) {
    QList<QWidget*> controls;
    const QList<QWidget*> children = root->findChildren<QWidget*>();
    for (QWidget* widget : children) {
        // TabFocus is one bit of the policy: StrongFocus and WheelFocus contain it, ClickFocus
        // does not. Disabled widgets are left out because Tab skips them.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(root->window()) &&
            widget->isEnabled())
            controls.append(widget);
    }
    return controls;
}

// Reading order: top to bottom, left to right on one line.
bool readsBefore(const QWidget* a, const QWidget* b) {
    // Both rectangles are mapped to the window, as positions inside different parents cannot be
    // compared directly.
    const QRect ra(a->mapTo(a->window(), QPoint()), a->size());
    const QRect rb(b->mapTo(b->window(), QPoint()), b->size());
    // Controls count as one line when their heights overlap: with a at y 10 to 39 and b at y 20 to
    // 49, neither ends above the other, so the left edges decide. Overlap does not carry over from
    // one pair to the next, so this suits comparing two neighbours, not sorting a list.
    if (ra.bottom() < rb.top())
        return true;
    if (rb.bottom() < ra.top())
        return false;
    return ra.left() < rb.left();
}

using ScreenFactory = std::function<QWidget*()>;

// A host for the status views, which live inside panes.
QWidget* statusViews() {
    // The caller owns the host, and the views go with it as its children.
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->addWidget(new ConnectionErrorWidget(
        ConnectionErrorType::noNetwork, [] {}, host));
    layout->addWidget(new ConnectionErrorWidget(
        ConnectionErrorType::serverUnavailable, [] {}, host));
    layout->addWidget(new DependencyLabel(QStringLiteral("Espresso"), DependencyState::deleted, host));
    layout->addWidget(new VisitFrequencyDisplay({1, 3, 5}, true, 13, host));
    return host;
}

} // namespace

// Needed for QTest::addColumn and QFETCH to carry the factory. It specialises a Qt template, so it
// has to stand outside the anonymous namespace and before the first use.
Q_DECLARE_METATYPE(ScreenFactory)

class TestAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_accessibility");
        installTranslations(QLocale(QStringLiteral("en")));
        auto& registry = ServiceRegistry::instance();
        // Registration hands back the object, and AuthController takes that api, so the api has to
        // come first.
        auto* api =
            registry.put(new ApiService(SecureStore(QStringLiteral("tavo_plin_test_accessibility"))), true);
        registry.put(new AuthController(api), true)->setEmployeeName(QStringLiteral("Anjali"));
    }

    void cleanupTestCase() { ServiceRegistry::instance().clear(); }

    void everyControlHasAName_data() {
        QTest::addColumn<ScreenFactory>("factory");
        // Every pane of the table in the shell (the section unfolded) and on
        // each of its routes, so a new screen is checked by its row alone.
        for (const PaneRow& row : paneTable()) {
            // Captured by value: the factory runs after this function has returned, when the
            // loop's row is out of reach.
            const Pane pane = row.pane;
            QTest::newRow(qPrintable(QStringLiteral("shell on pane %1").arg(paneIndex(pane))))
                << ScreenFactory([pane] {
                       auto* screen = new DashboardScreen;
                       screen->shell()->navigateTo(pane);
                       screen->sidebar()->setConfigurationExpanded(true);
                       return static_cast<QWidget*>(screen);
                   });
            for (const QString& route : row.routes)
                QTest::newRow(qPrintable(route))
                    << ScreenFactory([route] { return static_cast<QWidget*>(new PanePage(route)); });
        }
        QTest::newRow("shell with the sidebar hidden") << ScreenFactory([] {
            auto* screen = new DashboardScreen;
            screen->shell()->toggleSidebar();
            return static_cast<QWidget*>(screen);
        });
        QTest::newRow("pairing") << ScreenFactory([] {
            // The missing controller makes the screen log this critical message. Announced just
            // before construction, it is expected by the row that builds the screen, and Qt Test
            // fails that row if it does not come.
            QTest::ignoreMessage(QtCriticalMsg, "[PairingScreen] PairingController is not registered");
            return static_cast<QWidget*>(new PairingScreen(nullptr));
        });
        QTest::newRow("status views") << ScreenFactory(&statusViews);
    }
    void everyControlHasAName() {
        QFETCH(ScreenFactory, factory);
        // Owned here, so the screen is deleted also when a check below fails and returns early.
        std::unique_ptr<QWidget> screen(factory());
        screen->resize(1200, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        const QStringList problems = unnamedControls(screen.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral(", "))));
    }

    void confirmDialogControlsHaveNames() {
        QWidget parent;
        parent.show();
        auto asking = ConfirmDialog::confirmDeletion(&parent, QStringLiteral("Confirm deletion"),
                                                     QStringLiteral("Delete it?"));
        QDialog* dialog = nullptr;
        // The dialog may appear only once events have run, so the lookup is repeated until it
        // finds one.
        QTRY_VERIFY((dialog = parent.findChild<QDialog*>(QStringLiteral("confirmDialog"))) != nullptr);
        const QStringList problems = unnamedControls(dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral(", "))));
        dialog->reject();
        // One turn of the event loop lets the closed question finish, deferred deletions included,
        // before the parent goes out of scope.
        QTest::qWait(0);
    }

    // Tab reaches every visible control once, region after region (the
    // sidebar, then the pane), each region in reading order.
    void tabFollowsReadingOrder_data() {
        QTest::addColumn<ScreenFactory>("factory");
        QTest::addColumn<QStringList>("regions"); // object names, in reading order
        QTest::newRow("shell on about, section unfolded") << ScreenFactory([] {
            auto* screen = new DashboardScreen;
            screen->sidebar()->setConfigurationExpanded(true);
            screen->shell()->selectFromSidebar(Pane::about);
            return static_cast<QWidget*>(screen);
        }) << QStringList{"sidebar", "aboutPane"};
        QTest::newRow("shell on about, sidebar hidden") << ScreenFactory([] {
            auto* screen = new DashboardScreen;
            screen->shell()->selectFromSidebar(Pane::about);
            screen->shell()->toggleSidebar();
            return static_cast<QWidget*>(screen);
        }) << QStringList{"aboutPane"};
        for (const PaneRow& row : paneTable()) {
            for (const QString& route : row.routes)
                QTest::newRow(qPrintable(route))
                    << ScreenFactory([route] { return static_cast<QWidget*>(new PanePage(route)); })
                    << QStringList{"panePage"};
        }
    }
    void tabFollowsReadingOrder() {
        QFETCH(ScreenFactory, factory);
        QFETCH(QStringList, regions);
        std::unique_ptr<QWidget> screen(factory());
        screen->resize(1200, 800);
        screen->show();
        // Keyboard focus belongs to the active window; without it tabCycle would find no focused
        // widget and stop at once.
        QApplication::setActiveWindow(screen.get());
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QCoreApplication::processEvents();

        const QList<QWidget*> reached = tabCycle(screen.get());
        QList<QWidget*> expected = visibleControls(screen.get());
        // tabCycle returns no widget twice, so equal sizes and containment together mean both
        // lists hold the same controls.
        QCOMPARE(reached.size(), expected.size());
        for (QWidget* control : expected)
            QVERIFY2(reached.contains(control), qPrintable(describe(control)));

        int regionIndex = 0;
        QWidget* previous = nullptr;
        for (QWidget* control : reached) {
            // Regions come one after the other, never back.
            int region = -1;
            for (int r = 0; r < regions.size(); ++r) {
                // findChild looks at descendants only, so a region that is the screen itself is
                // matched by name first.
                QWidget* root = screen->objectName() == regions.at(r)
                                    ? screen.get()
                                    : screen->findChild<QWidget*>(regions.at(r));
                if (root && root->isAncestorOf(control))
                    region = r;
            }
            // A control outside every region keeps -1 and fails here too. With sidebar and
            // aboutPane as regions, going from the pane (1) back to the sidebar (0) fails.
            QVERIFY2(region >= regionIndex, qPrintable(describe(control)));
            // Reading order counts within a region only: the first control of the pane usually
            // sits higher than the last entry of the sidebar.
            if (region > regionIndex) {
                regionIndex = region;
                previous = nullptr;
            }
            // Asked in the negative so that ties pass: two overlapping controls with the same left
            // edge read before each other in neither direction.
            if (previous)
                QVERIFY2(!readsBefore(control, previous),
                         qPrintable(describe(previous) + QStringLiteral(" then ") + describe(control)));
            previous = control;
        }
    }

    // Enter presses the focused button as Space does; in a dialog it stays
    // with the default button.
    void enterPressesTheFocusedButton() {
        EnterActivatesButtons filter;
        // Installed on the application, the filter sees the key events of the shell and of the
        // dialog below.
        qApp->installEventFilter(&filter);
        DashboardScreen screen;
        screen.resize(1200, 800);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        const QString before = screen.currentPaneKey();
        const QList<QPushButton*> entries =
            screen.sidebar()->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^sidebarItem_")));
        // The first pane shows at start: the last visible entry leads elsewhere.
        auto other = std::find_if(entries.crbegin(), entries.crend(),
                                  [](QPushButton* entry) { return entry->isVisible(); });
        QVERIFY(other != entries.crend());
        (*other)->setFocus();
        QTest::keyClick(*other, Qt::Key_Return);
        QTRY_VERIFY(screen.currentPaneKey() != before);

        QDialog dialog;
        auto* tool = new QToolButton(&dialog);
        auto* accept = new QPushButton(QStringLiteral("OK"), &dialog);
        accept->setDefault(true);
        QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
        new QVBoxLayout(&dialog);
        dialog.layout()->addWidget(tool);
        dialog.layout()->addWidget(accept);
        int toolClicks = 0;
        QObject::connect(tool, &QToolButton::clicked, [&] { ++toolClicks; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        tool->setFocus();
        QTest::keyClick(tool, Qt::Key_Return);
        // A delayed click on the tool button would arrive in this time; checking for zero straight
        // away could miss it.
        QTest::qWait(200);
        QCOMPARE(toolClicks, 0);
        // A dialog's result starts as Rejected, so Accepted shows that Enter went to OK.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        qApp->removeEventFilter(&filter);
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
