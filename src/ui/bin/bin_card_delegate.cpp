/*
 * Paints a binned record as a card and answers the view's questions about its size, buttons and
 * tooltip. These start from geometry(), which works out the card, button and chip rectangles and
 * the height from the view option and the record, and keeps nothing between calls. paint() then
 * walks down the card with a running y whose steps have to add up to the height geometry()
 * reserved, so a new row needs a change in both. Records are fetched from m_model by row number;
 * the kind and the sync status are read through the Context callbacks when needed.
 */
#include "ui/bin/bin_card_delegate.h"

#include "domain/bin/bin_display.h"
#include "domain/bin/bin_rules.h"
#include "domain/bin/bin_texts.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_painter.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int kMarginX = 8;
constexpr int kMarginY = 6;
constexpr int kPad = 16;
constexpr int kName = 26;
constexpr int kLine = 20;
constexpr int kSectionHeader = 26;
constexpr int kButtonHeight = 32;
constexpr int kButtonGap = 8;
const QColor kPurple(0x9C, 0x27, 0xB0);

// Scales the point size, so the base font has to be set in points: 10 pt gives 11 pt. geometry()
// measures the name in this font and paint() draws it in the same one; a difference would misplace
// the chip.
QFont nameFont(const QFont& base) {
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    return font;
}

// Shared by geometry(), which sizes the chip with it, and paint(), which draws the count with it.
QFont chipFont(const QFont& base) {
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// The 32 is room around the label: a text 70 pixels wide gives a button of 102.
int buttonWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text) + 32;
}
} // namespace

// The model is borrowed and has to outlive its use here. geometry() calls syncStatus unchecked,
// and paint() calls kindKey for a record with active references, so both callbacks have to be set.
BinCardDelegate::BinCardDelegate(const RecordTableModel<BinItem>* model, Context context, QObject* parent)
    : CardDelegate(parent), m_model(model), m_context(std::move(context)) {}

BinCardDelegate::Geometry BinCardDelegate::geometry(const QStyleOptionViewItem& option,
                                                    const BinItem& item) const {
    Geometry g;
    // A size hint can be asked for before the view has a width; 600 then stands in, and sizeHint()
    // returns the same fallback.
    const int width = option.rect.width() > 0 ? option.rect.width() : 600;
    // The height stays 0 until the rows are counted below. Buttons and chip hang from the top
    // edge, so they can be placed before that.
    g.card = QRect(option.rect.left() + kMarginX, option.rect.top() + kMarginY, width - 2 * kMarginX, 0);
    QFont buttonFont = option.font;
    buttonFont.setWeight(QFont::DemiBold);
    const int purgeWidth = buttonWidth(buttonFont, BinTexts::deletePermanently());
    const int restoreWidth = buttonWidth(buttonFont, BinTexts::restore());
    const int right = g.card.right() - kPad;
    // QRect::right() is the last pixel column, hence the + 1. With `right` at 575 and a button 150
    // wide, it covers columns 426 to 575.
    g.purge = QRect(right - purgeWidth + 1, g.card.top() + kPad, purgeWidth, kButtonHeight);
    g.restore = QRect(g.purge.left() - kButtonGap - restoreWidth, g.purge.top(), restoreWidth, kButtonHeight);

    const QList<SyncStatusEntry> blocking = blockingDevices(item, m_context.syncStatus());
    if (!blocking.isEmpty()) {
        const int nameWidth = QFontMetrics(nameFont(option.font)).horizontalAdvance(item.name);
        const int textLeft = g.card.left() + kPad;
        const int room = g.restore.left() - 16 - textLeft;
        const QSize size = chipSize(chipFont(option.font), QString::number(blocking.size()), true);
        // The chip follows the name by 8 pixels, but a long name pushes it no further than the end
        // of the text column, 16 pixels before Restore. With a room of 300 and a chip 40 wide, a
        // name of 100 puts it at offset 108 and a name of 400 at offset 260.
        const int left = textLeft + std::min(nameWidth + 8, std::max(0, room - size.width()));
        g.chip = QRect(left, g.card.top() + kPad + (kName - size.height()) / 2, size.width(), size.height());
    }

    // Counts the rows paint() draws. With a parent name, two active references and no cascaded
    // records: 26 + 20 + 20 + 26 + 40 = 132, so the card is 164 high and the item 176.
    int content = kName + kLine; // name, deletion date
    if (!item.parentName.isEmpty())
        content += kLine;
    if (!item.activeReferences.isEmpty())
        content += kSectionHeader + int(item.activeReferences.size()) * kLine;
    if (!item.cascadedItems.isEmpty())
        content += kSectionHeader + int(item.cascadedItems.size()) * kLine;
    const int cardHeight = 2 * kPad + std::max(content, kButtonHeight);
    g.card.setHeight(cardHeight);
    g.height = cardHeight + 2 * kMarginY;
    return g;
}

QSize BinCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Geometry g = geometry(option, m_model->record(index.row()));
    return {option.rect.width() > 0 ? option.rect.width() : 600, g.height};
}

void BinCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The row goes straight to m_model, so the index has to come from that model and not from a
    // proxy that reorders it.
    const BinItem& item = m_model->record(index.row());
    const Geometry g = geometry(option, item);
    const QColor text = option.palette.color(QPalette::Text);
    const QColor muted = Theme::mutedInk();

    // The view uses one painter for many items, so the pen, brush, font and render hint set here
    // are undone by the restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
    painter->setBrush(option.palette.color(QPalette::Base));
    painter->drawRoundedRect(g.card, 10, 10);
    if (option.state & QStyle::State_HasFocus) {
        // Inset by one pixel, so the 2 pixel pen stays on the card and does not spill into the
        // margin.
        painter->setPen(QPen(Theme::primary(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(g.card.adjusted(1, 1, -1, -1), 10, 10);
    }

    paintButtons(painter, option, index);

    const int left = g.card.left() + kPad;
    const int width = g.restore.left() - 16 - left;
    int y = g.card.top() + kPad;
    const QFont name = nameFont(option.font);
    painter->setFont(name);
    painter->setPen(text);
    // With a chip the name ends 8 pixels before it. For a chip at offset 108 that leaves 100,
    // exactly the name that put it there, so a name that fits is not shortened.
    const int nameWidth = g.chip.isEmpty() ? width : g.chip.left() - 8 - left;
    painter->drawText(QRect(left, y, nameWidth, kName), Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(name).elidedText(item.name, Qt::ElideRight, nameWidth));
    if (!g.chip.isEmpty()) {
        // Has to be the count geometry() measured, as another number of digits would not fit the
        // rectangle.
        const int count = int(blockingDevices(item, m_context.syncStatus()).size());
        paintChip(painter, g.chip.topRight(), chipFont(option.font), QString::number(count),
                  Theme::warningContainer(), Theme::warningText(),
                  QStringLiteral("sync"));
    }
    y += kName;

    painter->setFont(option.font);
    if (!item.parentName.isEmpty()) {
        painter->setPen(Theme::primary());
        painter->drawText(QRect(left, y, width, kLine), Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(item.parentName, Qt::ElideRight, width));
        y += kLine;
    }
    painter->setPen(muted);
    painter->drawText(QRect(left, y, width, kLine), Qt::AlignVCenter | Qt::AlignLeft,
                      BinTexts::deletedOn(formatDeletedAt(item.deletedAt)));
    y += kLine;

    // Draws a header and one row per name, and moves y on by 26 + 20 per name, the amount
    // geometry() adds for a section. y is captured by reference, so a second section starts below
    // the first. `color` is a copy, so lightening it leaves the caller's colour alone.
    const auto section = [&](const QString& icon, const QString& header, QColor color,
                             const QStringList& names) {
        // The 500 shades are too dark to read on the dark surface.
        if (Theme::isDark())
            color = color.lighter(160);
        materialIcon(icon, color, 16).paint(painter, QRect(left, y + (kSectionHeader - 16) / 2, 16, 16));
        QFont headerFont = option.font;
        headerFont.setWeight(QFont::DemiBold);
        painter->setFont(headerFont);
        painter->setPen(color);
        painter->drawText(QRect(left + 22, y, width - 22, kSectionHeader), Qt::AlignVCenter | Qt::AlignLeft,
                          header);
        y += kSectionHeader;
        painter->setFont(option.font);
        painter->setPen(text);
        for (const QString& entry : names) {
            painter->drawText(
                QRect(left + 12, y, width - 12, kLine), Qt::AlignVCenter | Qt::AlignLeft,
                option.fontMetrics.elidedText(QStringLiteral("• ") + entry, Qt::ElideRight, width - 12));
            y += kLine;
        }
    };
    // Same test as in geometry(): an empty list draws no header either and takes no height.
    if (!item.activeReferences.isEmpty()) {
        const ReferenceStyle style = referenceStyle(m_context.kindKey());
        QStringList names;
        for (const ActiveReference& reference : item.activeReferences)
            names.append(reference.name);
        section(style.icon, style.header, QColor::fromRgb(style.color), names);
    }
    if (!item.cascadedItems.isEmpty()) {
        QStringList names;
        for (const CascadedBinItem& cascaded : item.cascadedItems)
            names.append(cascaded.name);
        section(QStringLiteral("location_on"), BinTexts::alsoDeleted(), kPurple, names);
    }
    painter->restore();
}

QList<CardButton> BinCardDelegate::buttons(const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    // Without a row there is no record to look up.
    if (!index.isValid())
        return {};
    const BinItem& item = m_model->record(index.row());
    const Geometry g = geometry(option, item);
    CardButton restore;
    restore.action = QStringLiteral("restore");
    restore.label = BinTexts::restore();
    // Taken from the same geometry as the painted card, so the button is where it was drawn as
    // long as the option is the same.
    restore.rect = g.restore;
    restore.look = CardButton::Look::outlined;
    restore.color = Theme::primary();
    CardButton purge;
    purge.action = QStringLiteral("purge");
    purge.label = BinTexts::deletePermanently();
    purge.rect = g.purge;
    purge.look = CardButton::Look::filled;
    purge.color = Theme::dangerFill();
    // Drawn disabled while devices hold the purge back.
    purge.enabled = canPurge(item);
    purge.key = Qt::Key_Delete;
    return {restore, purge};
}

QString BinCardDelegate::enterAction(const QModelIndex&) const {
    return QStringLiteral("restore");
}

QString BinCardDelegate::toolTipAt(const QPoint& pos, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const BinItem& item = m_model->record(index.row());
    const Geometry g = geometry(option, item);
    // Without blocking devices the chip is an empty rectangle, so no point of the card gives a
    // tooltip.
    if (g.chip.isEmpty() || !g.chip.contains(pos))
        return {};
    QStringList lines;
    for (const SyncStatusEntry& entry : blockingDevices(item, m_context.syncStatus()))
        lines.append(deviceLine(entry));
    return lines.join(QLatin1Char('\n'));
}
