/*
 * Keeps the pane history and sends every pane change through show, which stores the new state
 * before it emits, so that slots read the new values. The history keeps at least one entry, its
 * last being the pane on screen.
 */
#include "domain/dashboard/dashboard_shell.h"

Pane planningPane(const QString& name) {
    if (name == QLatin1String("attribution"))
        return Pane::attribution;
    if (name == QLatin1String("van-stock"))
        return Pane::vanStock;
    return Pane::planning;
}

QString paneKey(Pane pane, int refreshCounter) {
    return QStringLiteral("screen_%1_%2").arg(paneIndex(pane)).arg(refreshCounter);
}

DashboardShellController::DashboardShellController(QObject* parent) : QObject(parent) {}

void DashboardShellController::navigateTo(Pane pane, const QVariant& arguments) {
    m_history.append(pane);
    show(pane, arguments, false);
}

void DashboardShellController::goBack() {
    // The first entry must stay, since last() below needs a non-empty list.
    if (m_history.size() <= 1)
        return;
    m_history.removeLast();
    show(m_history.last(), QVariant(), true);
}

void DashboardShellController::handlePlanningNavigation(Pane pane) {
    m_history.append(pane);
    // Passing the held arguments back makes show find no difference, so argumentsChanged is not
    // emitted.
    show(pane, m_arguments, false);
}

void DashboardShellController::selectFromSidebar(Pane pane) {
    m_history = {pane};
    show(pane, QVariant(), false);
}

void DashboardShellController::toggleSidebar() {
    m_sidebarVisible = !m_sidebarVisible;
    Q_EMIT sidebarVisibleChanged(m_sidebarVisible);
}

void DashboardShellController::show(Pane pane, const QVariant& arguments, bool bumpRefresh) {
    // Compared before the assignment below, which would make the two equal.
    const bool argumentsDiffer = arguments != m_arguments;
    m_currentIndex = pane;
    m_arguments = arguments;
    // A new counter value changes the key even for the same pane, such as "screen_1_0" to
    // "screen_1_1", which forces a rebuild.
    if (bumpRefresh)
        ++m_refreshCounter;
    Q_EMIT paneChanged();
    if (argumentsDiffer)
        Q_EMIT argumentsChanged();
}
