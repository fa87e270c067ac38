#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// Indices of the panes the dashboard shell shows. What each pane is (route,
// title, sidebar entry, flags, page) is its row in the ui's pane table.
namespace DashboardPane {
inline constexpr int home = 0;
inline constexpr int clients = 1;
inline constexpr int machines = 2;
inline constexpr int refills = 3;
inline constexpr int homeWithoutCallbacks = 4; // no control leads here
inline constexpr int categories = 5;
inline constexpr int items = 6;
inline constexpr int machineTypes = 7;
inline constexpr int visitFrequencies = 8;
inline constexpr int zones = 9;
inline constexpr int about = 10;
inline constexpr int planning = 11;
inline constexpr int attribution = 12;
inline constexpr int vanStock = 13;
inline constexpr int clientForm = 14;
inline constexpr int machineForm = 15;
inline constexpr int bin = 16;
inline constexpr int none = -1; // no sidebar item highlighted
} // namespace DashboardPane

// "dashboard" → 11, "attribution" → 12, "van-stock" → 13, anything else → 11.
int planningPaneIndex(const QString& name);
// A pane is built anew exactly when this identity changes.
QString paneKey(int index, int refreshCounter);

// State of the dashboard shell: which pane is shown, how the user got
// there, and whether the sidebar is visible. Views redraw on the signals.
class DashboardShellController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY paneChanged)
    Q_PROPERTY(int refreshCounter READ refreshCounter NOTIFY paneChanged)
    Q_PROPERTY(QVariant arguments READ arguments NOTIFY argumentsChanged)
    Q_PROPERTY(bool sidebarVisible READ sidebarVisible NOTIFY sidebarVisibleChanged)

public:
    explicit DashboardShellController(QObject* parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    // Indices visited since the last sidebar selection; the last is the current pane.
    QList<int> history() const { return m_history; }
    // What the current pane was opened with (the record a form edits); invalid for none.
    QVariant arguments() const { return m_arguments; }
    int refreshCounter() const { return m_refreshCounter; }
    bool sidebarVisible() const { return m_sidebarVisible; }
    QString currentPaneKey() const { return paneKey(m_currentIndex, m_refreshCounter); }

    // Opens a pane on top of the history.
    void navigateTo(int index, const QVariant& arguments = {});
    // Returns to the previous pane, built afresh; does nothing on the first pane.
    void goBack();
    // The planning panes' way to move between themselves; keeps the arguments.
    void handlePlanningNavigation(const QString& name);
    // A sidebar entry starts a new history.
    void selectFromSidebar(int index);
    void toggleSidebar();

Q_SIGNALS:
    // The current index or the refresh counter changed, so maybe the pane key.
    void paneChanged();
    void argumentsChanged();
    void sidebarVisibleChanged(bool visible);

private:
    void show(int index, const QVariant& arguments, bool bumpRefresh);

    int m_currentIndex = DashboardPane::home;
    QList<int> m_history{DashboardPane::home};
    QVariant m_arguments;
    int m_refreshCounter = 0;
    bool m_sidebarVisible = true;
};
