#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class SidebarToggle;

// The row at the top of a dashboard pane: the "Show menu" button while the
// sidebar is hidden, the title (cut with an ellipsis), then whatever the pane
// adds at the right (count badge, add, refresh …) through addTrailing().
class PaneHeader : public QWidget {
    Q_OBJECT
public:
    PaneHeader(const QString& title, SidebarToggle* sidebar, QWidget* parent = nullptr,
               const QString& showMenuTooltip = {});

    void setTitle(const QString& title);
    QString title() const;
    // Right after the title (a count badge, say).
    void addAfterTitle(QWidget* widget);
    // At the right end, in the order added.
    void addTrailing(QWidget* widget);

    // The count badge of a list pane, right after the title: a pill in the
    // primary container colours; hidden until the pane shows it.
    QLabel* addCountBadge(const QString& objectName);
    // An icon-only button at the right end (add, refresh …), named for
    // screen readers with its tooltip.
    QToolButton* addIconButton(const QString& icon, const QString& tooltip, const QString& objectName);

private:
    QHBoxLayout* m_layout;
    QLabel* m_title;
    int m_afterTitleIndex;
};
