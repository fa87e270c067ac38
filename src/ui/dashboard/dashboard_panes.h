#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class SidebarToggle;

// Everything the shell may hand a pane; each pane takes what it needs.
struct PaneContext {
    int index = 0;
    // The sidebar flag and toggle; null for the form panes (14, 15).
    SidebarToggle* sidebar = nullptr;
    // Panes 11 to 13: "dashboard", "attribution" or "van-stock".
    std::function<void(const QString& name)> planningNavigation;
    // Pane 0 only: open the planning dashboard, open any pane by index.
    std::function<void()> openPlanning;
    std::function<void(int index)> navigate;
    // Panes 14 and 15: the record to edit (Client / Machine), invalid for a new one.
    QVariant arguments;
};

// Builds the pane for `context.index` with `parent` as its parent. One table
// entry per index; any index outside the table shows the home pane without
// its navigation callbacks.
QWidget* buildDashboardPane(const PaneContext& context, QWidget* parent);

// The title a pane shows in its header.
QString dashboardPaneTitle(int index);

// What a pane that is still to be built shows meanwhile: its header over a
// plain body naming it.
class PlaceholderPane : public QWidget {
    Q_OBJECT
public:
    PlaceholderPane(const QString& title, SidebarToggle* sidebar, QWidget* parent = nullptr);
};
