#pragma once

#include <QObject>
#include <QToolButton>

class DashboardShellController;

// What the dashboard shell hands a pane so that it can offer "Show menu"
// while the sidebar is hidden: the sidebar's visibility, followed live, and
// the way to flip it. Panes shown on a route of their own get none (nullptr):
// the sidebar then counts as visible and no "Show menu" control appears.
class SidebarToggle : public QObject {
    Q_OBJECT
public:
    explicit SidebarToggle(DashboardShellController* shell, QObject* parent = nullptr);

    bool isSidebarVisible() const;
    void toggle();

    // Whether a pane given `toggle` should show its "Show menu" control.
    static bool showMenuWanted(const SidebarToggle* toggle) { return toggle && !toggle->isSidebarVisible(); }

Q_SIGNALS:
    void sidebarVisibleChanged(bool visible);

private:
    DashboardShellController* m_shell;
};

// The menu button of a pane header: visible only while the sidebar is
// hidden, it shows the sidebar again. Its object name is "showMenuButton".
class ShowMenuButton : public QToolButton {
    Q_OBJECT
public:
    // `tooltip` defaults to the product's "Show menu".
    explicit ShowMenuButton(SidebarToggle* toggle, QWidget* parent = nullptr, const QString& tooltip = {});
};
