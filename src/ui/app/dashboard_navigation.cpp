/*
 * Lets a widget inside a shell reach its controller: a helper parented to the shell widget is
 * found from below, forwards navigation calls and relays argument changes.
 */
#include "ui/app/dashboard_navigation.h"

#include "domain/dashboard/dashboard_shell.h"

#include <QWidget>

// Being the shell widget's direct child is what lets of() find this object.
DashboardNavigation::DashboardNavigation(DashboardShellController* shell, QWidget* shellWidget)
    : QObject(shellWidget), m_shell(shell), m_shellWidget(shellWidget) {
    setObjectName(QStringLiteral("dashboardNavigation"));
    connect(shell, &DashboardShellController::argumentsChanged, this,
            [this] { Q_EMIT argumentsChanged(m_shell->arguments()); });
}

DashboardNavigation* DashboardNavigation::of(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        // Direct children only: the nearest enclosing shell wins, and a navigation nested in a
        // sibling branch is not picked up.
        if (auto* navigation = w->findChild<DashboardNavigation*>(QString(), Qt::FindDirectChildrenOnly))
            return navigation;
    }
    return nullptr;
}

void DashboardNavigation::navigateTo(Pane pane, const QVariant& arguments) {
    m_shell->navigateTo(pane, arguments);
}

void DashboardNavigation::openPlanning(Pane pane) {
    m_shell->handlePlanningNavigation(pane);
}

void DashboardNavigation::goBack() {
    m_shell->goBack();
}

QVariant DashboardNavigation::arguments() const {
    return m_shell->arguments();
}

QWidget* DashboardNavigation::anchor() const {
    return m_shellWidget;
}
