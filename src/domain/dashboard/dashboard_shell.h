#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "domain/dashboard/pane.h"


// "dashboard" → planning, "attribution" → attribution, "van-stock" → van
// stock, anything else → planning.
Pane planningPane(const QString& name);
// A pane is built anew exactly when this identity changes.
QString paneKey(Pane pane, int refreshCounter);

// State of the dashboard shell: which pane is shown, how the user got
// there, and whether the sidebar is visible. Views redraw on the signals.
class DashboardShellController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int refreshCounter READ refreshCounter NOTIFY paneChanged)
    Q_PROPERTY(QVariant arguments READ arguments NOTIFY argumentsChanged)
    Q_PROPERTY(bool sidebarVisible READ sidebarVisible NOTIFY sidebarVisibleChanged)

public:
    explicit DashboardShellController(QObject* parent = nullptr);

    Pane currentIndex() const { return m_currentIndex; }
    // Indices visited since the last sidebar selection; the last is the current pane.
    QList<Pane> history() const { return m_history; }
    // What the current pane was opened with (the record a form edits); invalid for none.
    QVariant arguments() const { return m_arguments; }
    int refreshCounter() const { return m_refreshCounter; }
    bool sidebarVisible() const { return m_sidebarVisible; }
    QString currentPaneKey() const { return paneKey(m_currentIndex, m_refreshCounter); }

    // Opens a pane on top of the history.
    void navigateTo(Pane pane, const QVariant& arguments = {});
    // Returns to the previous pane, built afresh; does nothing on the first pane.
    void goBack();
    // The planning panes' way to move between themselves; keeps the arguments.
    void handlePlanningNavigation(Pane pane);
    void handlePlanningNavigation(const QString& name) { handlePlanningNavigation(planningPane(name)); }
    // A sidebar entry starts a new history.
    void selectFromSidebar(Pane pane);
    void toggleSidebar();

Q_SIGNALS:
    // The current index or the refresh counter changed, so maybe the pane key.
    void paneChanged();
    void argumentsChanged();
    void sidebarVisibleChanged(bool visible);

private:
    void show(Pane pane, const QVariant& arguments, bool bumpRefresh);

    Pane m_currentIndex = Pane::home;
    QList<Pane> m_history{Pane::home};
    QVariant m_arguments;
    int m_refreshCounter = 0;
    bool m_sidebarVisible = true;
};
