#pragma once

#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class DashboardNavigation;
class DashboardShellController;
class DashboardSidebar;
class QHBoxLayout;
class SidebarToggle;

// The main window content after activation (route "/dashboard"): the
// sidebar and, to its right, one pane at a time. Ctrl+B hides and shows the
// sidebar. A pane is built anew exactly when its key ("screen_{index}_{refresh
// counter}") changes, so returning to the same pane keeps its state while
// going back always reloads it.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(QWidget* parent = nullptr);

    DashboardShellController* shell() const { return m_shell; }
    DashboardSidebar* sidebar() const { return m_sidebar; }
    QWidget* currentPane() const { return m_pane; }
    QString currentPaneKey() const { return m_paneKey; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncPane();
    void syncSidebar();
    QCoro::Task<> confirmLogout();

    DashboardShellController* m_shell;
    SidebarToggle* m_sidebarToggle;
    DashboardNavigation* m_navigation;
    DashboardSidebar* m_sidebar;
    QHBoxLayout* m_row;
    QPointer<QWidget> m_pane;
    QString m_paneKey;
    TaskScope m_tasks; // last: cancelled first

};
