/*
 * Paints clients as cards and turns mouse events on the painted parts into signals and tooltips.
 * No part of a card is a widget, so painting, clicking and tooltips each work out their rectangles
 * from the item's rectangle through the same helpers; a change to a helper moves the drawing and
 * its hit area together. The client, its detail line and its selection come from the context
 * callbacks at each call, and the delegate remembers nothing between calls.
 */
#include "ui/clients/client_card_delegate.h"

#include "domain/clients/clients_list_rules.h"
#include "domain/l10n/app_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int kMargin = 4;
constexpr int kPad = 12;
constexpr int kIcon = 40;
constexpr int kDelete = 32;
constexpr int kLine = 20;

// Every item gives up 4 pixels on each side, so two cards below each other stand 8 pixels apart.
QRect cardRect(const QRect& itemRect) {
    return itemRect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

QColor mutedText() {
    return Theme::isDark() ? MaterialColors::grey(400) : MaterialColors::grey(700);
}
} // namespace

ClientCardDelegate::ClientCardDelegate(Context context, QObject* parent)
    : QStyledItemDelegate(parent), m_context(std::move(context)) {}

// Centred vertically, 12 pixels in from the card's right edge. The + 1 is there because
// QRect::right() is the last pixel inside. An item of 400 by 96 at (0, 0) has a card from 4 to
// 395, so the button starts at 395 - 12 - 32 + 1 = 352 and ends at 383; its top is 47 - 16 = 31.
QRect ClientCardDelegate::deleteButtonRect(const QRect& itemRect) {
    const QRect card = cardRect(itemRect);
    return QRect(card.right() - kPad - kDelete + 1, card.center().y() - kDelete / 2, kDelete, kDelete);
}

QSize ClientCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(option);
    Q_UNUSED(index);
    // The width follows the view (no horizontal scrolling).
    return QSize(1, cardHeight);
}

// Used by paint() and helpEvent() alike, so a tooltip answers exactly where its badge is drawn.
// The edge handed to the layout is 8 pixels left of the delete button.
QList<MultiLevelCompletionBadges::Placed> ClientCardDelegate::badges(const QStyleOptionViewItem& option,
                                                                     const Client& client) const {
    const QRect del = deleteButtonRect(option.rect);
    return MultiLevelCompletionBadges::layout(clientCompletionBadges(client), option.font, del.left() - 8,
                                              del.center().y());
}

void ClientCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const Client& client = m_context.clientAt(index);
    // isSelected may be left unset, and then no card counts as selected. clientAt and detailLine
    // are called without such a test and must be set.
    const bool selected = m_context.isSelected && m_context.isSelected(client);
    const QRect card = cardRect(option.rect);
    // The view uses one painter for its items; without save and restore the font, pen and brush
    // set here would carry over to the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QColor fill = option.palette.color(QPalette::Base);
    QColor border = option.palette.color(QPalette::Mid);
    if (selected) {
        QColor tint = Theme::primary();
        tint.setAlphaF(0.10);
        fill = tint;
        border = Theme::primary();
    }
    painter->setPen(QPen(border, selected ? 2 : 1));
    painter->setBrush(fill);
    // The half pixel inset puts a line one pixel wide onto whole pixels, so antialiasing does not
    // blur it over two.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // A selected card already has the strong outline, so only an unselected one gets the dashed
    // focus ring.
    if ((option.state & QStyle::State_HasFocus) && !selected) {
        painter->setPen(QPen(Theme::primary(), 1.5, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(2, 2, -2, -2), 8, 8);
    }

    // Building icon on a light blue disc.
    const QRect iconRect(card.left() + kPad, card.center().y() - kIcon / 2, kIcon, kIcon);
    QColor disc = MaterialColors::blue();
    disc.setAlphaF(0.15);
    painter->setPen(Qt::NoPen);
    painter->setBrush(disc);
    painter->drawEllipse(iconRect);
    materialIcon(QStringLiteral("business"), MaterialColors::blue(), 24)
        .paint(painter, iconRect.adjusted(8, 8, -8, -8));

    const QRect del = deleteButtonRect(option.rect);
    const QList<MultiLevelCompletionBadges::Placed> placed = badges(option, client);
    // The text stops 12 pixels before the first badge, which is taken as the leftmost one, or
    // before the delete button when there are no badges. In an item 400 wide without badges that
    // is 352 - 12 = 340; the text starts at 55 + 12 = 67, which leaves 273. A narrow view is held
    // at 0.
    const int right = (placed.isEmpty() ? del.left() : placed.first().rect.left()) - 12;
    const int left = iconRect.right() + 12;
    const int width = std::max(0, right - left);
    // Centres the three text lines, the first of them 4 pixels taller. A card of 96 - 8 = 88 with
    // a block of 64 starts its text 12 pixels below the top.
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
    painter->setPen(mutedText());
    painter->drawText(QRect(left, y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(client.address, Qt::ElideRight, width));
    y += kLine;

    // Zone • frequency, then the two counts with their icons.
    const QString locations = QString::number(locationCount(client));
    const QString machines = QString::number(client.machineCount);
    // Room kept for both counts: icon and gap, the number, and 12 pixels before each icon. With
    // numbers 14 pixels wide in total that is 38 + 14 + 24 = 76, so a text width of 273 leaves 197
    // for the detail line.
    const int countsWidth = 2 * (16 + 3) + smallMetrics.horizontalAdvance(locations) +
                            smallMetrics.horizontalAdvance(machines) + 2 * 12;
    const int detailWidth = std::max(0, width - countsWidth);
    const QString detail = smallMetrics.elidedText(m_context.detailLine(client), Qt::ElideRight, detailWidth);
    painter->drawText(QRect(left, y, detailWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter, detail);
    // The counts follow the detail text as drawn, so a short one pulls them to the left.
    int x = left + smallMetrics.horizontalAdvance(detail) + 12;
    const QColor iconColour = mutedText();
    for (const auto& [icon, text] : {std::pair{QStringLiteral("location_on"), locations},
                                     std::pair{QStringLiteral("precision_manufacturing"), machines}}) {
        // On a very narrow card the counts that no longer fit are dropped instead of running into
        // the badges.
        if (x + 16 > right)
            break;
        materialIcon(icon, iconColour, 16).paint(painter, QRect(x, y + (kLine - 16) / 2, 16, 16));
        x += 19;
        painter->drawText(QRect(x, y, right - x, kLine), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += smallMetrics.horizontalAdvance(text) + 12;
    }

    // Needs the font that badges() measured with, not the smaller one now set on the painter.
    MultiLevelCompletionBadges::paint(painter, placed, option.font);
    const QColor red = Theme::isDark() ? MaterialColors::red(300) : MaterialColors::red(600);
    materialIcon(QStringLiteral("delete_outline"), red, 22).paint(painter, del.adjusted(5, 5, -5, -5));
    painter->restore();
}

bool ClientCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons fall through to the base class and give no signal.
        if (mouse->button() == Qt::LeftButton) {
            // The view's clicked() comes for both; the card tells them apart.
            if (deleteButtonRect(option.rect).contains(mouse->position().toPoint()))
                Q_EMIT deleteClicked(index.row());
            else
                Q_EMIT cardClicked(index.row());
            return true;
        }
    }
    // A press on the delete button neither selects nor opens the card.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (deleteButtonRect(option.rect).contains(mouse->position().toPoint()))
            return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool ClientCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only tooltips over an item are answered here; other help events keep their default handling.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString text;
    if (deleteButtonRect(option.rect).contains(event->pos()))
        text = AppLocalizations::deleteLabel();
    else
        text = MultiLevelCompletionBadges::tooltipAt(badges(option, m_context.clientAt(index)), event->pos());
    // Hides a tip left over from a neighbouring badge. Returning true also keeps the base class
    // from showing a tooltip of the model in its place.
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view->viewport());
    return true;
}
