/*
 * Paints the history's rows by kind, reading the record from the model by row number instead of
 * going through item roles. sizeHint() gives each kind a fixed height, and paint() places its
 * parts with pixel offsets that suit those heights, so the two have to change together. The
 * selection is not the view's own: a callback tells whether a client row is the selected one.
 */
#include "ui/refills/refill_history_row_delegate.h"

#include "domain/refills/refills_history_texts.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_painter.h"

#include <QPainter>

namespace {
using Kind = RefillHistoryRow::Kind;

int rowHeight(Kind kind) {
    switch (kind) {
    case Kind::operatorHeader:
        return 44;
    case Kind::day:
        return 32;
    case Kind::client:
        return 38;
    case Kind::noVisits:
        return 26;
    }
    // Reached only by a value outside the four kinds; the switch has no default, so the compiler
    // can warn when a new kind is not handled.
    return 30;
}

// The chips keep their light colours in both themes: dark text stays readable on them.
const QColor kChipText(0x21, 0x21, 0x21);
} // namespace

RefillHistoryRowDelegate::RefillHistoryRowDelegate(const RecordTableModel<RefillHistoryRow>* model,
                                                   IsSelected isSelected, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_isSelected(std::move(isSelected)) {}

QSize RefillHistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const RefillHistoryRow& row = m_model->record(index.row());
    // The view may ask for a size before it has a width to offer; 200 stands in until then.
    return {option.rect.width() > 0 ? option.rect.width() : 200, rowHeight(row.kind)};
}

void RefillHistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const RefillHistoryRow& row = m_model->record(index.row());
    const QColor text = option.palette.color(QPalette::Text);
    const QColor muted = Theme::mutedInk();
    QRect rect = option.rect.adjusted(8, 0, -8, 0);
    QFont font = option.font;

    // The view uses the same painter for the following rows, so the pen, brush, font and render
    // hint set here are undone by the restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (row.kind) {
    case Kind::operatorHeader: {
        const QRect iconRect(rect.left(), rect.center().y() - 10, 20, 20);
        materialIcon(QStringLiteral("person"), Theme::primary(), 20).paint(painter, iconRect);
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.1);
        painter->setFont(font);
        painter->setPen(text);
        const QRect textRect = rect.adjusted(28, 0, 0, 0);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(row.operatorName, Qt::ElideRight, textRect.width()));
        break;
    }
    case Kind::day:
    case Kind::client: {
        const bool client = row.kind == Kind::client;
        if (client) {
            // Indents the client under its day and leaves a gap of 3 pixels above and below: in a
            // row 38 high the card is 32 high.
            rect.adjust(16, 3, 0, -3);
            // An empty callback means that no row is drawn as selected.
            const bool selected = m_isSelected && m_isSelected(row);
            QColor fill = Theme::primary();
            fill.setAlphaF(selected ? 0.16 : 0.0);
            if (selected) {
                // Raised: a soft shadow under a tinted card edged in the primary colour.
                painter->setPen(Qt::NoPen);
                // The shadow is the card's shape moved 2 pixels down, which still fits in the
                // 3-pixel gap below the card.
                painter->setBrush(QColor(0, 0, 0, 40));
                painter->drawRoundedRect(rect.translated(0, 2), 8, 8);
                // An opaque card goes over the shadow first; the tint has an alpha of 0.16 and
                // would let the shadow show through.
                painter->setBrush(option.palette.color(QPalette::Base));
                painter->drawRoundedRect(rect, 8, 8);
                painter->setBrush(fill);
                painter->setPen(QPen(Theme::primary(), 1));
                painter->drawRoundedRect(rect, 8, 8);
            } else if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
                QColor hover = text;
                hover.setAlphaF(0.06);
                painter->setPen(Qt::NoPen);
                painter->setBrush(hover);
                painter->drawRoundedRect(rect, 8, 8);
            }
        }
        // From here the row is filled from right to left: chevron, chip, then the text in what
        // remains. Each part moves the right edge of `inner` inwards, so this order keeps them
        // from overlapping.
        QRect inner = rect.adjusted(client ? 10 : 0, 0, client ? -6 : 0, 0);
        if (client) {
            // QRect::right() is the last pixel inside the rectangle, hence 17 for a width of 18.
            // With inner.right() at 200 the chevron covers 183 to 200, and the text or chip then
            // ends at 179.
            const QRect chevronRect(inner.right() - 17, inner.center().y() - 9, 18, 18);
            materialIcon(QStringLiteral("chevron_right"), muted, 18).paint(painter, chevronRect);
            inner.setRight(chevronRect.left() - 4);
        }
        if (const std::optional<QString> chip = row.chipText()) {
            QFont chipFont = option.font;
            chipFont.setPointSizeF(chipFont.pointSizeF() * 0.9);
            chipFont.setBold(true);
            const QSize size = chipSize(chipFont, *chip);
            // The point passed is the chip's right edge and its top, since the width depends on
            // the text. The returned rectangle tells where the chip starts, and the label stops 8
            // pixels before it.
            const QRect chipRect =
                paintChip(painter, QPoint(inner.right(), inner.center().y() - size.height() / 2), chipFont,
                          *chip, QColor::fromRgb(row.chipColor()), kChipText);
            inner.setRight(chipRect.left() - 8);
        }
        if (!client)
            font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(row.isMuted() ? muted : text);
        const QString label = client ? row.client.clientName : row.dayLabel();
        // Measured with the adjusted font, because a day's heavier weight is wider than the
        // option's font and the label would otherwise be cut too late.
        painter->drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(font).elidedText(label, Qt::ElideRight, inner.width()));
        break;
    }
    case Kind::noVisits: {
        font.setItalic(true);
        painter->setFont(font);
        painter->setPen(muted);
        painter->drawText(rect.adjusted(26, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          RefillsHistoryTexts::noVisits());
        break;
    }
    }
    painter->restore();
}
