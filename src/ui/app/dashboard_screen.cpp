/*
 * Shows the sidebar and one pane side by side and keeps both in step with the shell controller. A
 * click on a sidebar entry only goes to the controller; its paneChanged signal then leads to
 * syncPane() and syncSidebar(), so the highlight follows the shell's state and not the click.
 * Logging out asks first and runs as a coroutine started through m_tasks.
 */
#include "ui/app/dashboard_screen.h"

#include "domain/auth/auth_controller.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/app_localizations.h"
#include "domain/api/errors.h"
#include "domain/status/connection_error.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/app/pane_table.h"
#include "ui/app/dashboard_navigation.h"
#include "ui/app/dashboard_sidebar.h"
#include "ui/widgets/sidebar_toggle.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/notices.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QShortcut>

DashboardScreen::DashboardScreen(QWidget* parent)
    : QWidget(parent), m_shell(new DashboardShellController(this)),
      m_sidebarToggle(new SidebarToggle(m_shell, this)), m_navigation(new DashboardNavigation(m_shell, this)),
      m_sidebar(new DashboardSidebar(this)), m_row(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("dashboardScreen"));
    // Takes focus for Ctrl+B, but is no stop of its own on the Tab round.
    setFocusPolicy(Qt::ClickFocus);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_sidebar);

    // Ctrl+B exactly (Shift, Alt or Meta make another sequence); held down it repeats.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    shortcut->setObjectName(QStringLiteral("toggleSidebarShortcut"));
    // Fires only while the screen or one of its children has the focus, which is why the screen
    // accepts focus itself and takes it in showEvent().
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setAutoRepeat(true);
    connect(shortcut, &QShortcut::activated, m_shell, &DashboardShellController::toggleSidebar);

    connect(m_shell, &DashboardShellController::paneChanged, this, [this] {
        syncPane();
        syncSidebar();
    });
    connect(m_shell, &DashboardShellController::sidebarVisibleChanged, m_sidebar, &QWidget::setVisible);

    connect(m_sidebar, &DashboardSidebar::itemSelected, m_shell,
            &DashboardShellController::selectFromSidebar);
    connect(m_sidebar, &DashboardSidebar::hideRequested, m_shell, &DashboardShellController::toggleSidebar);
    connect(m_sidebar, &DashboardSidebar::logoutRequested, this,
            [this] { m_tasks.start(confirmLogout()); });

    // The name is read once by hand because the signal tells only of later changes. With no
    // AuthController registered the employee row stays hidden.
    if (auto* auth = ServiceRegistry::instance().find<AuthController>()) {
        m_sidebar->setEmployeeName(auth->employeeName());
        connect(auth, &AuthController::employeeNameChanged, m_sidebar, &DashboardSidebar::setEmployeeName);
    }

    // The signals above report changes only, so the first pane and highlight are fetched here.
    syncPane();
    syncSidebar();
}

void DashboardScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // So that Ctrl+B works before the user clicks anywhere.
    if (focusWidget() == nullptr || !isAncestorOf(focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

void DashboardScreen::syncSidebar() {
    m_sidebar->setHighlightedIndex(sidebarHighlight(m_shell->currentIndex()));
}

void DashboardScreen::syncPane() {
    const QString key = m_shell->currentPaneKey();
    // m_pane is a QPointer, so a pane destroyed elsewhere reads as null and is built again even
    // under an unchanged key.
    if (m_pane && key == m_paneKey)
        return;

    const Pane pane = m_shell->currentIndex();
    // paneServices() leaves the toggle and the shell callbacks unset; they are added here because
    // a pane on a route page gets neither.
    PaneServices services = paneServices(pane, m_navigation, m_shell->arguments());
    if (takesSidebarToggle(pane))
        services.sidebar = m_sidebarToggle;
    services.shellCallbacks = paneHasFlag(pane, PaneFlag::shellCallbacks);

    // The old pane may be the one whose click led here: it goes once that
    // click has returned.
    if (m_pane) {
        // Hidden and out of the row at once, so the old pane takes no room beside the new one
        // while its deletion waits.
        m_pane->hide();
        m_row->removeWidget(m_pane);
        m_pane->deleteLater();
    }
    m_paneKey = key;
    m_pane = buildPane(services, this);
    m_pane->setProperty("paneKey", key);
    // The sidebar's width is fixed, so the stretch gives the pane all the rest.
    m_row->addWidget(m_pane, 1);
    m_pane->show();
}

QCoro::Task<> DashboardScreen::confirmLogout() {
    ConfirmRequest request{tr("Confirm logout"), tr("Are you sure you want to logout?"), tr("Logout"),
                           ConfirmStyle::raised, nullptr};
    const bool yes = co_await m_tasks.guard(paneQuestions().confirm(this, request));
    if (!yes)
        co_return;
    auto* auth = ServiceRegistry::instance().find<AuthController>();
    if (auth == nullptr)
        co_return;
    try {
        // The logout itself runs to its end even when this screen goes with
        // the route it leaves.
        co_await m_tasks.guard(auth->logout());
    } catch (const TaskCancelled&) {
        // Passed on, so that a cancelled wait is not shown to the user as a failed logout.
        throw;
    } catch (const std::exception& error) {
        Notices::show(this, AppLocalizations::errorGeneric(errorText(error)), NoticeStyle::error);
    }
}
