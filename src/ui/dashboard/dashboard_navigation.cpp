/*
 * Lets a pane reach the dashboard shell around it by walking up its parents, then passes its
 * requests on to the shell controller.
 */
#include "ui/dashboard/dashboard_navigation.h"

#include "domain/dashboard/dashboard_shell.h"
#include "ui/navigation/navigator.h"

#include <QWidget>

// Being a direct child of shellWidget is what publishes this object: of() finds it there.
DashboardNavigation::DashboardNavigation(DashboardShellController* shell, QWidget* shellWidget)
    : QObject(shellWidget), m_shell(shell) {
    setObjectName(QStringLiteral("dashboardNavigation"));
    connect(shell, &DashboardShellController::argumentsChanged, this,
            [this] { Q_EMIT argumentsChanged(m_shell->arguments()); });
}

DashboardNavigation* DashboardNavigation::of(const QWidget* widget) {
    // Starts at the widget itself and looks at direct children only, so the nearest enclosing
    // shell wins.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* navigation = w->findChild<DashboardNavigation*>(QString(), Qt::FindDirectChildrenOnly))
            return navigation;
    }
    return nullptr;
}

void DashboardNavigation::navigateTo(int index, const QVariant& arguments) {
    m_shell->navigateTo(index, arguments);
}

void DashboardNavigation::goBack() {
    m_shell->goBack();
}

QVariant DashboardNavigation::arguments() const {
    return m_shell->arguments();
}

// Does nothing when there is no callback, no enclosing shell and no navigator.
void DashboardNavigation::goBackFrom(QWidget* form, const std::function<void()>& onBack) {
    if (onBack) {
        onBack();
    } else if (DashboardNavigation* navigation = of(form)) {
        navigation->goBack();
    } else if (Navigator* navigator = Navigator::instance()) {
        navigator->pop();
    }
}
