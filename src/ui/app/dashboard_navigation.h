#pragma once

#include "ui/navigation/pane_host.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class DashboardShellController;
class QWidget;

// The host of the panes inside the dashboard shell: they open other panes,
// go back through the shell's history, show notices and ask over the shell.
// Also found from any widget inside the shell with DashboardNavigation::of(),
// which gives nullptr outside it (a pane shown on a route of its own).
class DashboardNavigation : public QObject, public PaneHost {
    Q_OBJECT
public:
    // Published to everything inside `shellWidget`.
    DashboardNavigation(DashboardShellController* shell, QWidget* shellWidget);

    static DashboardNavigation* of(const QWidget* widget);

    // Switches to `pane` on top of the shell's history.
    void navigateTo(Pane pane, const QVariant& arguments = {}) override;
    void openPlanning(Pane pane) override;
    // Back to the previous pane, which is built afresh; nothing on the first pane.
    void goBack() override;
    QVariant arguments() const override;

Q_SIGNALS:
    void argumentsChanged(const QVariant& arguments);

protected:
    QWidget* anchor() const override;

private:
    DashboardShellController* m_shell;
    QPointer<QWidget> m_shellWidget;
};
