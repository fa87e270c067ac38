#pragma once

#include <QObject>
#include <QVariant>
#include <functional>

class DashboardShellController;
class QWidget;

// How panes inside the dashboard shell open other panes and go back. Found
// from any widget inside the shell with DashboardNavigation::of(this), which
// gives nullptr outside it (a pane shown on a route of its own). Construct
// panes with their parent so that the lookup works from their constructor.
class DashboardNavigation : public QObject {
    Q_OBJECT
public:
    // Published to everything inside `shellWidget`.
    DashboardNavigation(DashboardShellController* shell, QWidget* shellWidget);

    static DashboardNavigation* of(const QWidget* widget);

    // Opens pane `index` (DashboardPane::…) with an argument, such as the
    // record a form edits.
    void navigateTo(int index, const QVariant& arguments = {});
    // Back to the previous pane, which is built afresh.
    void goBack();
    QVariant arguments() const;

    // How a form goes back: through `onBack` when its host gave one, else
    // through the shell it is in, else by leaving its own route.
    static void goBackFrom(QWidget* form, const std::function<void()>& onBack);

Q_SIGNALS:
    void argumentsChanged(const QVariant& arguments);

private:
    DashboardShellController* m_shell;
};
