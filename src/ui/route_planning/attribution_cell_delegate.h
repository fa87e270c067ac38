#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// Draws the attribution table's cells: the client with its star, warning and
// no-GPS icons; the machine count in bold; an operator's count in a box of
// its colour, with an orange border and pencil while a change is pending.
// The icons answer with their own tooltips.
class AttributionCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AttributionCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    struct Badge {
        QIcon icon;
        QString tooltip;
    };
    QList<Badge> badges(const QModelIndex& index) const;
    void paintClient(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintOperator(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QIcon m_star;
    QIcon m_warning;
    QIcon m_noGps;
    QIcon m_pencil;
};
