#pragma once

#include "domain/route_planning/operator_workload.h"
#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

// The strip under the attribution view: one chip per operator with the
// machines and clients it will serve once the pending changes are saved.
// The chips are painted by this one widget, so the host can hand it new data
// on every pending change and get a repaint of a few microseconds.
class OperatorSummaryBar : public QWidget {
    Q_OBJECT
public:
    struct Chip {
        QString name;
        QColor color;
        OperatorWorkload workload;
        QString machinesText;
        QString clientsText;
        int width = 0;
    };

    explicit OperatorSummaryBar(QWidget* parent = nullptr);

    void setData(const PlanningState& state, const PendingChanges& pending);

    // One row that the host scrolls instead of wrapped rows: forty
    // operators would otherwise take a third of the screen.
    void setWrapping(bool wrapping);
    // Heaviest load first instead of operator order.
    void setSortedByLoad(bool byLoad);
    bool isSortedByLoad() const { return m_sortedByLoad; }
    // Chip indices (into chips()) in the order they are drawn.
    const QList<int>& drawOrder() const { return m_order; }

    // What the chips show, in operator order.
    const QList<Chip>& chips() const { return m_chips; }
    // Where chip `index` is drawn at the current width.
    QRect chipRect(int index) const;

    // "{n} mach." and " ({n} clients)".
    static QString machinesText(int count);
    static QString clientsText(int count);
    static QColor pendingBorderColor();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Texts and widths of the chips not measured yet, or of all of them.
    void measure(bool all);
    // Chip rectangles for a width; gives the height they take.
    int arrange(int width, QList<QRect>* rects) const;
    void updateDescription();
    // The chip rectangles for the current width (a hidden widget hears of
    // its resizes only when shown).
    const QList<QRect>& rects() const;

    void updateOrder();

    QList<Chip> m_chips;
    QList<int> m_order;
    bool m_wrapping = true;
    bool m_sortedByLoad = false;
    mutable QList<QRect> m_rects;
    mutable int m_rectsWidth = -1;
    int m_chipHeight = 0;
};
