/*
 * Relays the shell controller's sidebar visibility to a pane and passes toggle requests back. A
 * click on the menu button goes through the toggle to the controller, and the button hides or
 * returns only when the visibility signal comes back.
 */
#include "ui/widgets/sidebar_toggle.h"

#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/app_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPointer>

SidebarToggle::SidebarToggle(DashboardShellController* shell, QObject* parent)
    : QObject(parent), m_shell(shell) {
    connect(shell, &DashboardShellController::sidebarVisibleChanged, this,
            &SidebarToggle::sidebarVisibleChanged);
}

bool SidebarToggle::isSidebarVisible() const {
    return m_shell->sidebarVisible();
}

void SidebarToggle::toggle() {
    m_shell->toggleSidebar();
}

ShowMenuButton::ShowMenuButton(SidebarToggle* toggle, QWidget* parent, const QString& tooltip)
    : QToolButton(parent) {
    setObjectName(QStringLiteral("showMenuButton"));
    setToolTip(tooltip.isEmpty() ? AppLocalizations::showMenu() : tooltip);
    setAccessibleName(toolTip());
    setAutoRaise(true);
    setIcon(materialIcon(QStringLiteral("menu"), palette().windowText().color(), 24));
    setIconSize(QSize(24, 24));
    // Sets the starting state by hand, as the signal reports only later changes; with no toggle
    // the button stays hidden.
    setVisible(SidebarToggle::showMenuWanted(toggle));
    if (toggle == nullptr)
        return;
    // The toggle may be destroyed before the button, so a click checks a guarded pointer first.
    QPointer<SidebarToggle> guard(toggle);
    connect(this, &QToolButton::clicked, this, [guard] {
        if (guard)
            guard->toggle();
    });
    connect(toggle, &SidebarToggle::sidebarVisibleChanged, this,
            [this](bool visible) { setVisible(!visible); });
}
