#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// Indices of the panes the dashboard shell shows.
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

// Panes 11 to 13 share the route planning controller.
bool isPlanningPane(int index);
// Panes 5 to 9, the entries of the sidebar's configuration section.
bool isConfigurationPane(int index);
// The form panes get neither the sidebar flag nor its toggle.
bool isFormPane(int index);
// Which panes get the sidebar flag and toggle (and so show "Show menu" while
// the sidebar is hidden): every pane of the table but the forms and the bare
// home pane (4); no index outside the table.
bool takesSidebarToggle(int index);
// "dashboard" → 11, "attribution" → 12, "van-stock" → 13, anything else → 11.
int planningPaneIndex(const QString& name);
// The sidebar highlights the current pane, nothing while a form is shown.
int sidebarHighlight(int currentIndex);
// Whether the sidebar entry leading to `itemIndex` is drawn highlighted. The
// Routes entry (11) covers the three planning panes.
bool isSidebarItemHighlighted(int itemIndex, int highlightedIndex);
// The configuration section header is highlighted while one of its entries is.
bool isConfigurationSectionHighlighted(int highlightedIndex);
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
    int highlightedIndex() const { return sidebarHighlight(m_currentIndex); }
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
