/*
 * Moves the dashboard between panes. Each way of moving first updates the history, whose last
 * entry is the pane on show, and then calls show. That method stores the whole new state before it
 * emits, so listeners read consistent values.
 */
#include "domain/dashboard/dashboard_shell.h"

int planningPaneIndex(const QString& name) {
    if (name == QLatin1String("attribution"))
        return DashboardPane::attribution;
    if (name == QLatin1String("van-stock"))
        return DashboardPane::vanStock;
    return DashboardPane::planning;
}

QString paneKey(int index, int refreshCounter) {
    return QStringLiteral("screen_%1_%2").arg(index).arg(refreshCounter);
}

DashboardShellController::DashboardShellController(QObject* parent) : QObject(parent) {}

void DashboardShellController::navigateTo(int index, const QVariant& arguments) {
    // Opening the current pane again adds a second entry but leaves the pane key as it was.
    m_history.append(index);
    show(index, arguments, false);
}

void DashboardShellController::goBack() {
    if (m_history.size() <= 1)
        return;
    m_history.removeLast();
    // From the history 0, 1, 14 this shows pane 1 and raises the counter from 0 to 1, giving the
    // key "screen_1_1". The history holds only indices, so the pane comes back without its
    // arguments.
    show(m_history.last(), QVariant(), true);
}

void DashboardShellController::handlePlanningNavigation(const QString& name) {
    const int index = planningPaneIndex(name);
    m_history.append(index);
    show(index, m_arguments, false);
}

void DashboardShellController::selectFromSidebar(int index) {
    m_history = {index};
    show(index, QVariant(), false);
}

void DashboardShellController::toggleSidebar() {
    m_sidebarVisible = !m_sidebarVisible;
    Q_EMIT sidebarVisibleChanged(m_sidebarVisible);
}

void DashboardShellController::show(int index, const QVariant& arguments, bool bumpRefresh) {
    // Compared before the assignment below, after which the two would be equal.
    const bool argumentsDiffer = arguments != m_arguments;
    m_currentIndex = index;
    m_arguments = arguments;
    if (bumpRefresh)
        ++m_refreshCounter;
    Q_EMIT paneChanged();
    if (argumentsDiffer)
        Q_EMIT argumentsChanged();
}
