#pragma once

#include "domain/dashboard/pane.h"

#include <QList>
#include <QWidget>

struct PaneRow;
class QLabel;
class QPushButton;
class QToolButton;

// The dashboard's sidebar: the product mark, the entries leading to the
// panes (the pane table's sidebar rows, with the configuration section,
// which folds, and About at the bottom), the employee's name and Logout. It only reports clicks; the shell decides.
// Only the shell builds it; it has a header of its own so that tests can
// reach it through DashboardScreen::sidebar().
class DashboardSidebar : public QWidget {
    Q_OBJECT
public:
    explicit DashboardSidebar(QWidget* parent = nullptr);

    // The pane whose entry is highlighted, Pane::none for no entry.
    void setHighlightedIndex(Pane pane);
    Pane highlightedIndex() const { return m_highlighted; }
    // Shown under the entries when not empty.
    void setEmployeeName(const QString& name);

    bool isConfigurationExpanded() const { return m_configurationExpanded; }
    void setConfigurationExpanded(bool expanded);

Q_SIGNALS:
    void itemSelected(Pane pane);
    void hideRequested();
    void logoutRequested();

private:
    struct Entry {
        Pane pane;
        QPushButton* button;
        QString icon;
    };

    QPushButton* addEntry(QWidget* container, const PaneRow& row);
    // The divider, the folding header and the box its entries go in.
    void addConfigurationSection(QWidget* list);
    void refreshEntries();
    void scheduleConfigurationCheck();

    QList<Entry> m_entries;
    QPushButton* m_configurationHeader = nullptr;
    QLabel* m_configurationIcon = nullptr;
    QLabel* m_configurationTitle = nullptr;
    QLabel* m_configurationArrow = nullptr;
    QWidget* m_configurationItems = nullptr;
    QWidget* m_employeeRow = nullptr;
    QLabel* m_employeeName = nullptr;
    Pane m_highlighted = Pane::home;
    bool m_configurationExpanded = false;
    bool m_checkScheduled = false;
};
