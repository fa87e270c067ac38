/*
 * Paints a client as a card of fixed height with one delete button, and answers the view's
 * questions about size, button and tooltips. It stores only the Context callbacks and works out
 * the rectangles from the item's rectangle at each call. deleteButtonRect() is the anchor:
 * badges() lays the badges out to its left, and paint() gives the text what remains between them
 * and the icon. buttons() and toolTipAt() use the same helpers, so they agree with what was
 * painted.
 */
#include "ui/clients/client_card_delegate.h"

#include "domain/clients/clients_list_rules.h"
#include "domain/l10n/app_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPainter>

namespace {
constexpr int kMargin = 4;
constexpr int kPad = 12;
constexpr int kIcon = 40;
constexpr int kDelete = 32;
constexpr int kLine = 20;

QRect cardRect(const QRect& itemRect) {
    return itemRect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

} // namespace

// clientAt and detailLine are called unchecked and have to be set. isSelected may be left empty;
// no card is then drawn as selected.
ClientCardDelegate::ClientCardDelegate(Context context, QObject* parent)
    : CardDelegate(parent), m_context(std::move(context)) {}

QRect ClientCardDelegate::deleteButtonRect(const QRect& itemRect) {
    const QRect card = cardRect(itemRect);
    // QRect::right() is the last pixel column, hence the + 1. For an item 400 wide starting at 0,
    // the card covers columns 4 to 395 and the button 352 to 383.
    return QRect(card.right() - kPad - kDelete + 1, card.center().y() - kDelete / 2, kDelete, kDelete);
}

QSize ClientCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(option);
    Q_UNUSED(index);
    // The width follows the view (no horizontal scrolling).
    return QSize(1, cardHeight);
}

QList<MultiLevelCompletionBadges::Placed> ClientCardDelegate::badges(const QStyleOptionViewItem& option,
                                                                     const Client& client) const {
    // The badges end 8 pixels before the delete button and share its vertical centre. paint() and
    // toolTipAt() both come here, so a tooltip is looked up at the painted positions.
    const QRect del = deleteButtonRect(option.rect);
    return MultiLevelCompletionBadges::layout(clientCompletionBadges(client), option.font, del.left() - 8,
                                              del.center().y());
}

void ClientCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // Held by reference throughout, so clientAt has to return an object that lives until painting
    // is done, not a temporary.
    const Client& client = m_context.clientAt(index);
    const bool selected = m_context.isSelected && m_context.isSelected(client);
    const QRect card = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QColor fill = option.palette.color(QPalette::Base);
    QColor border = option.palette.color(QPalette::Mid);
    if (selected) {
        // The tint replaces the base colour and is mostly transparent, so the background behind a
        // selected card shows through.
        QColor tint = Theme::primary();
        tint.setAlphaF(0.10);
        fill = tint;
        border = Theme::primary();
    }
    // The half pixel inset puts the 1 pixel outline on pixel centres, which keeps it sharp under
    // antialiasing.
    paintCardFrame(painter, QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), fill, border, selected ? 2 : 1, 10);
    // A selected card already has an outline in the primary colour, so it gets no dashed ring.
    if ((option.state & QStyle::State_HasFocus) && !selected) {
        painter->setPen(QPen(Theme::primary(), 1.5, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(2, 2, -2, -2), 8, 8);
    }

    // Building icon on a light blue disc.
    const QRect iconRect(card.left() + kPad, card.center().y() - kIcon / 2, kIcon, kIcon);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Theme::tint(Theme::info(), 0.15));
    painter->drawEllipse(iconRect);
    materialIcon(QStringLiteral("business"), Theme::info(), 24)
        .paint(painter, iconRect.adjusted(8, 8, -8, -8));

    const QRect del = deleteButtonRect(option.rect);
    const QList<MultiLevelCompletionBadges::Placed> placed = badges(option, client);
    // The text stops 12 pixels before the badges, or before the delete button if there are none.
    // The first badge is taken as the leftmost, so layout() has to return them in that order.
    const int right = (placed.isEmpty() ? del.left() : placed.first().rect.left()) - 12;
    const int left = iconRect.right() + 12;
    // In a narrow view the badges can reach past the icon; 0 then avoids a negative width.
    const int width = std::max(0, right - left);
    // Centres a name row of 24 and two rows of 20. The card is 96 - 8 = 88 high, so (88 - 60 - 4)
    // / 2 leaves 12 pixels above and below.
    int y = card.top() + (card.height() - 3 * kLine - 4) / 2;

    QFont nameFont = option.font;
    nameFont.setBold(true);
    painter->setFont(nameFont);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRect(left, y, width, kLine + 4), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(client.name, Qt::ElideRight, width));
    y += kLine + 4;

    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.92);
    const QFontMetrics smallMetrics(small);
    painter->setFont(small);
    painter->setPen(Theme::mutedInk());
    painter->drawText(QRect(left, y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(client.address, Qt::ElideRight, width));
    y += kLine;

    // Zone • frequency, then the two counts with their icons.
    const QString locations = QString::number(locationCount(client));
    const QString machines = QString::number(client.machineCount);
    // For each count: a gap of 12, an icon of 16, 3 pixels and the number. With numbers 7 and 14
    // wide that is 38 + 21 + 24 = 83, so in a width of 300 the detail gets at most 217 and the
    // counts end exactly at `right`.
    const int countsWidth = 2 * (16 + 3) + smallMetrics.horizontalAdvance(locations) +
                            smallMetrics.horizontalAdvance(machines) + 2 * 12;
    const int detailWidth = std::max(0, width - countsWidth);
    const QString detail = smallMetrics.elidedText(m_context.detailLine(client), Qt::ElideRight, detailWidth);
    painter->drawText(QRect(left, y, detailWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter, detail);
    // Measures the elided text, so the counts follow the detail directly and do not form a column
    // across cards.
    int x = left + smallMetrics.horizontalAdvance(detail) + 12;
    const QColor iconColour = Theme::mutedInk();
    for (const auto& [icon, text] : {std::pair{QStringLiteral("location_on"), locations},
                                     std::pair{QStringLiteral("precision_manufacturing"), machines}}) {
        // If the card is too narrow even without the detail text, an icon that would cross the
        // edge is dropped together with what follows it, so nothing runs into the badges.
        if (x + 16 > right)
            break;
        materialIcon(icon, iconColour, 16).paint(painter, QRect(x, y + (kLine - 16) / 2, 16, 16));
        x += 19;
        painter->drawText(QRect(x, y, right - x, kLine), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += smallMetrics.horizontalAdvance(text) + 12;
    }

    MultiLevelCompletionBadges::paint(painter, placed, option.font);
    // Restored first, so paintButtons() gets the painter as the view passed it in, without the
    // small font and the pen set above.
    painter->restore();
    paintButtons(painter, option, index);
}

QList<CardButton> ClientCardDelegate::buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // An invalid index stands for no card, so there is no button to offer.
    if (!index.isValid())
        return {};
    CardButton remove;
    remove.action = QStringLiteral("delete");
    remove.label = AppLocalizations::deleteLabel();
    remove.rect = deleteButtonRect(option.rect);
    remove.look = CardButton::Look::icon;
    remove.iconName = QStringLiteral("delete_outline");
    remove.color = Theme::danger();
    remove.key = Qt::Key_Delete;
    return {remove};
}

QString ClientCardDelegate::openLabel(const QModelIndex&) const {
    return AppLocalizations::edit();
}

QString ClientCardDelegate::toolTipAt(const QPoint& pos, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    return MultiLevelCompletionBadges::tooltipAt(badges(option, m_context.clientAt(index)), pos);
}
