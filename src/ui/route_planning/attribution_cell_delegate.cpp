/*
 * Paints the attribution table's cells from the roles of its model, choosing the painter by
 * column: client, machine count, and operator count for every other column. badges() decides which
 * icons a client has, and painting, size hint and tooltips all walk that same list. The icon steps
 * in paintClient() and helpEvent() must stay equal, or a tooltip would answer beside its icon.
 */
#include "ui/route_planning/attribution_cell_delegate.h"

#include "ui/route_planning/attribution_table_model.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int iconSize = 16;
constexpr int padding = 8;

} // namespace

AttributionCellDelegate::AttributionCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_star(materialIcon(QStringLiteral("star"), Theme::multiOperatorMark(), iconSize)),
      m_warning(materialIcon(QStringLiteral("warning"), Theme::alert(), iconSize)),
      m_noGps(materialIcon(QStringLiteral("location_off"), Theme::faintInk(), iconSize)),
      m_pencil(materialIcon(QStringLiteral("edit"), Theme::warning(), 12)) {}

// The order here is the order on screen, left to right. A client with none of the three roles set
// gets an empty list, and its name starts right at the padding.
QList<AttributionCellDelegate::Badge> AttributionCellDelegate::badges(const QModelIndex& index) const {
    QList<Badge> result;
    if (index.data(AttributionTableModel::MultiOperatorRole).toBool())
        result.append({m_star, QStringLiteral("Client multi-opérateur")});
    if (index.data(AttributionTableModel::UnassignedRole).toBool())
        result.append({m_warning, QCoreApplication::translate("AttributionTable", "Unassigned")});
    if (index.data(AttributionTableModel::WithoutCoordinatesRole).toBool())
        result.append({m_noGps, QCoreApplication::translate("AttributionTable", "No GPS coordinates")});
    return result;
}

void AttributionCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // Every path below changes pen, brush, font or render hints, so the state is restored at the
    // end for the next cell. paintOperator() may return early because save and restore are done
    // here.
    painter->save();
    if (index.data(AttributionTableModel::SelectedRole).toBool()) {
        QColor tint = Theme::primary();
        tint.setAlphaF(0.10);
        painter->fillRect(option.rect, tint);
    }
    if (option.state & QStyle::State_HasFocus) {
        QPen focus(Theme::primary(), 2);
        painter->setPen(focus);
        painter->setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the line, so pulling the rectangle in by 1 on each side
        // keeps the frame within the cell.
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
    switch (index.column()) {
    case AttributionTableModel::clientColumn:
        paintClient(painter, option, index);
        break;
    case AttributionTableModel::machinesColumn: {
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(option.palette.text().color());
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
        break;
    }
    default:
        paintOperator(painter, option, index);
        break;
    }
    painter->restore();
}

void AttributionCellDelegate::paintClient(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QRect rect = option.rect.adjusted(padding, 0, -padding, 0);
    for (const Badge& badge : badges(index)) {
        const QRect iconRect(rect.left(), rect.center().y() - iconSize / 2, iconSize, iconSize);
        badge.icon.paint(painter, iconRect);
        // QRect::right() is left + width - 1, so each icon moves the start by 20: from left 8 the
        // icon ends at 23 and the next starts at 28. Only the left edge moves, so the name is
        // elided to what remains.
        rect.setLeft(iconRect.right() + 5);
    }
    const bool deleted = index.data(AttributionTableModel::DeletedRole).toBool();
    // A deleted client differs only by its placeholder colour; strike-out is switched off even if
    // the view's font has it.
    painter->setPen(deleted ? option.palette.placeholderText().color() : option.palette.text().color());
    QFont font = option.font;
    font.setStrikeOut(false);
    painter->setFont(font);
    const QString name = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, rect.width());
    painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, name);
}

void AttributionCellDelegate::paintOperator(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    const int count = index.data(AttributionTableModel::CountRole).toInt();
    // Zero gets a faint dash without box or pencil, even when a change is pending.
    if (count == 0) {
        painter->setPen(Theme::faintInk());
        painter->drawText(option.rect, Qt::AlignCenter, QStringLiteral("-"));
        return;
    }
    QColor color = index.data(AttributionTableModel::ColorRole).value<QColor>();
    if (!color.isValid())
        color = Theme::faintInk();
    const bool pending = index.data(AttributionTableModel::PendingRole).toBool();
    const QRectF box(option.rect.center().x() - 20, option.rect.center().y() - 12, 40, 24);
    QColor fill = color;
    fill.setAlphaF(0.20);
    QColor border = color;
    border.setAlphaF(0.50);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(fill);
    painter->setPen(pending ? QPen(Theme::warning(), 2) : QPen(border, 1));
    painter->drawRoundedRect(box, 6, 6);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(color);
    painter->drawText(box, Qt::AlignCenter, QString::number(count));
    // The pencil stands right of the box, raised by 2. In a cell 72 wide starting at 0 the centre
    // is 35, the box runs from 15 to 55 and the pencil from 57 to 69, so the hinted width holds
    // both.
    if (pending)
        m_pencil.paint(painter, QRect(int(box.right()) + 2, int(box.top()) - 2, 12, 12));
}

QSize AttributionCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.column() == AttributionTableModel::clientColumn) {
        // Counts 21 per icon where painting advances 20, which leaves a pixel to spare for each.
        const int icons = int(badges(index).size()) * (iconSize + 5);
        return {2 * padding + icons + option.fontMetrics.horizontalAdvance(index.data().toString()), 36};
    }
    return {72, 36};
}

bool AttributionCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                        const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.column() == AttributionTableModel::clientColumn) {
        int left = option.rect.left() + padding;
        for (const Badge& badge : badges(index)) {
            const QRect iconRect(left, option.rect.center().y() - iconSize / 2, iconSize, iconSize);
            // The target is 2 larger than the icon on each side, so a near miss still shows the
            // tooltip.
            if (iconRect.adjusted(-2, -2, 2, 2).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), badge.tooltip, view);
                return true;
            }
            left = iconRect.right() + 5;
        }
        // Between the icons or over the name, a tooltip left from an icon is closed, and the event
        // counts as handled so the base class shows none.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
