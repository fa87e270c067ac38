/*
 * Paints one row of the list of bin kinds, working inwards from both ends: the icon at the left,
 * the count badge at the right, and the label shortened to what remains. The selected row comes
 * from a callback and not from the view's selection state, so the view needs a repaint when that
 * answer changes.
 */
#include "ui/bin/bin_kind_delegate.h"

#include "domain/bin/bin_texts.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_painter.h"

#include <QPainter>

QString binKindIcon(const QString& kindKey) {
    static const QHash<QString, QString> icons = {
        {QStringLiteral("zones"), QStringLiteral("map")},
        {QStringLiteral("clients"), QStringLiteral("people")},
        {QStringLiteral("client_locations"), QStringLiteral("location_on")},
        {QStringLiteral("visit_definitions"), QStringLiteral("event_repeat")},
        {QStringLiteral("categories"), QStringLiteral("category")},
        {QStringLiteral("items"), QStringLiteral("inventory_2")},
        {QStringLiteral("machine_types"), QStringLiteral("list")},
        {QStringLiteral("machines"), QStringLiteral("coffee_maker")},
    };
    // The table is built once, on the first call; a key it does not hold gets the general bin
    // icon.
    return icons.value(kindKey, QStringLiteral("delete_outline"));
}

BinKindDelegate::BinKindDelegate(const RecordTableModel<BinKindEntry>* model,
                                 std::function<int()> selectedRow, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_selectedRow(std::move(selectedRow)) {}

QSize BinKindDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width() > 0 ? option.rect.width() : 200, 44};
}

void BinKindDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const BinKindEntry& entry = m_model->record(index.row());
    // The callback may be empty, in which case no row is drawn as selected.
    const bool selected = m_selectedRow && m_selectedRow() == index.row();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect.adjusted(6, 2, -6, -2);
    if (selected || (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))) {
        // Selection wins over hover and focus: a selected row keeps its stronger primary tint
        // under the mouse.
        QColor tint = selected ? Theme::primary() : option.palette.color(QPalette::Text);
        tint.setAlphaF(selected ? 0.14 : 0.06);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawRoundedRect(rect, 8, 8);
    }
    const QColor color = selected ? Theme::primary() : option.palette.color(QPalette::Text);
    const QRect iconRect(rect.left() + 10, rect.center().y() - 10, 20, 20);
    materialIcon(entry.icon, color, 20).paint(painter, iconRect);

    QRect textRect = rect.adjusted(40, 0, -8, 0);
    // A count of zero draws no badge, and the label may use the full width.
    if (entry.count > 0) {
        QFont badgeFont = option.font;
        badgeFont.setPointSizeF(badgeFont.pointSizeF() * 0.85);
        badgeFont.setBold(true);
        const QString count = QString::number(entry.count);
        const QSize size = chipSize(badgeFont, count);
        const QRect badge =
            paintChip(painter, QPoint(textRect.right(), rect.center().y() - size.height() / 2), badgeFont,
                      count, Theme::primary(), Theme::onPrimary());
        // Ends the label ahead of the badge, whose width grows with the number of digits.
        textRect.setRight(badge.left() - 6);
    }
    QFont font = option.font;
    font.setBold(selected);
    painter->setFont(font);
    painter->setPen(color);
    // Measured with the font just set, because the bold label of a selected row is wider and has
    // to be cut earlier.
    painter->drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(font).elidedText(BinTexts::kindLabel(entry.key), Qt::ElideRight, textRect.width()));
    painter->restore();
}
