/*
 * Measures and paints a machine visit as a rounded card for an item view. Both entry points fetch
 * the visit by row and run the grouping function on it afresh: sizeHint adds up the height
 * constants, and paint moves a running y down by the same constants. The two must stay in step,
 * since a line added or resized in one alone makes text spill over the card or leaves a gap. Texts
 * that do not fit are elided, not wrapped.
 */
#include "ui/refills/refill_visit_card_delegate.h"

#include "domain/refills/refills_history_texts.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_painter.h"

#include <QFontDatabase>
#include <QPainter>

namespace {
constexpr int kMarginY = 6;
constexpr int kPad = 14;
constexpr int kTitle = 26;
constexpr int kLocation = 20;
constexpr int kGap = 8;
constexpr int kGroupHeader = 26;
constexpr int kItem = 26;
constexpr int kIndent = 32; // text under the machine icon's column

// A visit with a location and two groups of 3 and 1 items gives 28 + 26 + 20 + 8 = 82, then 104
// and 52 for the groups, so 238 inside the card and 250 with its margins.
int cardHeight(const MachineVisit& visit, const QList<RefillItemGroup>& groups) {
    int height = 2 * kPad + kTitle;
    if (!visit.locationDescription.isEmpty())
        height += kLocation;
    // The same test as the early return in paint: a visit without items gets neither the gap nor
    // any group.
    if (!visit.items.isEmpty()) {
        height += kGap;
        for (const RefillItemGroup& group : groups)
            height += kGroupHeader + int(group.items.size()) * kItem;
    }
    return height + 2 * kMarginY;
}

QString groupHeader(const RefillItemGroup& group) {
    if (!group.category)
        return RefillsHistoryTexts::uncategorized();
    // The icon is text set before the name, so an empty one must not leave a leading space.
    const QString icon = group.category->categoryIcon;
    return icon.isEmpty() ? group.category->categoryName
                          : icon + QLatin1Char(' ') + group.category->categoryName;
}
} // namespace

// The model is borrowed and must outlive the delegate. Its rows are looked up by the view's row
// number, so a sorting or filtering proxy between them would bring up the wrong visit.
RefillVisitCardDelegate::RefillVisitCardDelegate(const RecordTableModel<MachineVisit>* model,
                                                 Grouping grouping, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_grouping(std::move(grouping)) {}

QSize RefillVisitCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const MachineVisit& visit = m_model->record(index.row());
    // The height does not depend on the width, so the stand-by of 300 for a view not yet laid out
    // cannot give a wrong row height.
    return {option.rect.width() > 0 ? option.rect.width() : 300, cardHeight(visit, m_grouping(visit))};
}

void RefillVisitCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const MachineVisit& visit = m_model->record(index.row());
    const QList<RefillItemGroup> groups = m_grouping(visit);
    const QColor text = option.palette.color(QPalette::Text);
    const QColor muted = Theme::mutedInk();

    // The view paints its other rows with this painter too, so both ways out of the method restore
    // it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(4, kMarginY, -4, -kMarginY);
    QColor surface = option.palette.color(QPalette::Base);
    painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
    painter->setBrush(surface);
    painter->drawRoundedRect(card, 10, 10);
    // Drawn one pixel in, so that the two pixel pen stays within the card's edge.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Theme::primary(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(card.adjusted(1, 1, -1, -1), 10, 10);
    }

    const QRect inner = card.adjusted(kPad, kPad, -kPad, -kPad);
    int y = inner.top();
    materialIcon(QStringLiteral("local_cafe"), Theme::primary(), 22)
        .paint(painter, QRect(inner.left(), y + (kTitle - 22) / 2, 22, 22));

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(option.font.pointSizeF());
    const QString time = formatVisitTime(visit.visitTime);
    // Measured before the title is drawn, because the title gets only the width the time leaves.
    const int timeWidth = QFontMetrics(mono).horizontalAdvance(time);
    painter->setFont(mono);
    painter->setPen(muted);
    // QRect::right() is the last pixel inside, hence the extra one: the text ends exactly on the
    // inner edge.
    painter->drawText(QRect(inner.right() - timeWidth, y, timeWidth + 1, kTitle),
                      Qt::AlignVCenter | Qt::AlignRight, time);

    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(text);
    // With 300 pixels inside and a time 40 wide, the title gets 300 - 32 - 40 - 12 = 216.
    const QRect titleRect(inner.left() + kIndent, y, inner.width() - kIndent - timeWidth - 12, kTitle);
    painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(bold).elidedText(
                          RefillsHistoryTexts::machineHeader(visit.machineTypeName, visit.machineSerial),
                          Qt::ElideRight, titleRect.width()));
    y += kTitle;

    if (!visit.locationDescription.isEmpty()) {
        painter->setFont(option.font);
        painter->setPen(muted);
        const QRect locationRect(inner.left() + kIndent, y, inner.width() - kIndent, kLocation);
        painter->drawText(
            locationRect, Qt::AlignVCenter | Qt::AlignLeft,
            option.fontMetrics.elidedText(visit.locationDescription, Qt::ElideRight, locationRect.width()));
        y += kLocation;
    }
    if (visit.items.isEmpty()) {
        painter->restore();
        return;
    }
    y += kGap;
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.9);
    QFont chipFont = small;
    chipFont.setBold(true);
    QColor chipBackground = Theme::primary();
    chipBackground.setAlphaF(0.14);
    for (const RefillItemGroup& group : groups) {
        QFont headerFont = small;
        headerFont.setWeight(QFont::DemiBold);
        painter->setFont(headerFont);
        painter->setPen(group.category ? text : muted);
        painter->drawText(QRect(inner.left() + kIndent, y, inner.width() - kIndent, kGroupHeader),
                          Qt::AlignVCenter | Qt::AlignLeft, groupHeader(group));
        y += kGroupHeader;
        for (const RefillItem& item : group.items) {
            const QString quantity = formatQuantity(item.unit, item.quantity);
            const QSize size = chipSize(chipFont, quantity);
            const QRect chip = paintChip(painter, QPoint(inner.right(), y + (kItem - size.height()) / 2),
                                         chipFont, quantity, chipBackground, text);
            painter->setFont(option.font);
            painter->setPen(text);
            // The name starts 44 pixels in and ends 8 before the chip: with inner.left() at 18 and
            // the chip at 250 it starts at 62, is 180 wide and ends at 242.
            const QRect nameRect(inner.left() + kIndent + 12, y, chip.left() - inner.left() - kIndent - 20,
                                 kItem);
            painter->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                              option.fontMetrics.elidedText(item.itemName, Qt::ElideRight, nameRect.width()));
            y += kItem;
        }
    }
    painter->restore();
}
