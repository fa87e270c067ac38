/*
 * Paints the frame and the buttons of list cards and answers their tooltips. Painting and tooltips
 * both ask the subclass for buttons(), so what is drawn and what the pointer finds come from one
 * layout. The hover and press states are set from outside and merely read while painting; setting
 * them does not repaint, so the caller has to see to that.
 */
#include "ui/widgets/card_delegate.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

// The border is centred on `line`. With width 2 and radius 8, the inside shrinks by 1 to radius 7
// and the outer outline grows by 1 to radius 9, which leaves a ring 2 thick with parallel corners.
void paintCardFrame(QPainter* painter, const QRectF& line, const QColor& fill, const QColor& border, qreal width,
                    qreal radius) {
    const qreal half = width / 2;
    QPainterPath inside;
    inside.addRoundedRect(line.adjusted(half, half, -half, -half), radius - half, radius - half);
    // The outer outline with the inside cut out (odd-even fill): the border
    // alone, so that a translucent body does not show it through.
    QPainterPath ring;
    ring.addRoundedRect(line.adjusted(-half, -half, half, half), radius + half, radius + half);
    ring.addPath(inside);
    painter->fillPath(inside, fill);
    painter->fillPath(ring, border);
}

namespace {

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

void paintButton(QPainter* painter, const CardButton& button, const QFont& base, bool hovered, bool pressed) {
    const QColor accent = button.enabled ? button.color : Theme::disabledAccent();
    // Half a pixel inwards, a pen 1 wide covers whole pixels: for a left edge at 10 it is centred
    // on 10.5 and fills 10 to 11, inside the button.
    const QRectF rect = QRectF(button.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = rect.height() / 2.0;
    // A disabled button never lights up, even while the pointer is over it.
    const bool lit = button.enabled && (hovered || pressed);
    painter->save();
    switch (button.look) {
    case CardButton::Look::icon:
        if (lit) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(withAlpha(accent, pressed ? 0.24 : 0.12));
            painter->drawEllipse(rect);
        }
        // The margin of 5 on each side turns a button of 32 into the 22 that the icon is requested
        // at.
        materialIcon(button.iconName, accent, 22).paint(painter, button.rect.adjusted(5, 5, -5, -5));
        break;
    case CardButton::Look::outlined:
    case CardButton::Look::filled: {
        const bool filled = button.look == CardButton::Look::filled;
        QColor fill =
            filled ? accent : (lit ? withAlpha(accent, pressed ? 0.20 : 0.10) : QColor(Qt::transparent));
        // A filled button is already opaque, so it answers the pointer with a darker or lighter
        // shade instead of a tint.
        if (filled && lit)
            fill = pressed ? accent.darker(125) : accent.lighter(112);
        painter->setPen(filled ? Qt::NoPen : QPen(accent, 1));
        painter->setBrush(fill);
        painter->drawRoundedRect(rect, radius, radius);
        QFont font = base;
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(filled ? QColor(Qt::white) : accent);
        painter->drawText(button.rect, Qt::AlignCenter, button.label);
        break;
    }
    }
    painter->restore();
}

} // namespace

// The result points into `buttons`, so that list must outlive it. Disabled buttons are found too,
// and where two overlap the first wins.
const CardButton* cardButtonAt(const QList<CardButton>& buttons, const QPoint& pos) {
    for (const CardButton& button : buttons)
        if (button.rect.contains(pos))
            return &button;
    return nullptr;
}

QString CardDelegate::enterAction(const QModelIndex&) const {
    return {};
}

QString CardDelegate::openLabel(const QModelIndex&) const {
    return {};
}

QString CardDelegate::toolTipAt(const QPoint&, const QStyleOptionViewItem&, const QModelIndex&) const {
    return {};
}

void CardDelegate::setHovered(const QPersistentModelIndex& index, const QString& action) {
    m_hoverIndex = index;
    m_hoverAction = action;
}

void CardDelegate::setPressed(const QPersistentModelIndex& index, const QString& action) {
    m_pressedIndex = index;
    m_pressedAction = action;
}

void CardDelegate::paintButtons(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // Validity is tested first because two invalid indexes compare equal.
    const bool hoveredCard = m_hoverIndex.isValid() && m_hoverIndex == index;
    const bool pressedCard = m_pressedIndex.isValid() && m_pressedIndex == index;
    for (const CardButton& button : buttons(option, index)) {
        const bool hovered = hoveredCard && m_hoverAction == button.action;
        // Held, the button shows pressed only while the pointer is over it.
        const bool pressed = pressedCard && m_pressedAction == button.action && hovered;
        paintButton(painter, button, option.font, hovered, pressed);
    }
}

bool CardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Kept in a variable because `button` points into it until the tooltip is shown.
    const QList<CardButton> all = buttons(option, index);
    const CardButton* button = cardButtonAt(all, event->pos());
    const QString text = button != nullptr ? button->label : toolTipAt(event->pos(), option, index);
    // Reported as handled, so the base class does not put up a tooltip of its own.
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // Given a button's rectangle, the tooltip goes away when the pointer leaves that button; an
    // empty one sets no such limit.
    QToolTip::showText(event->globalPos(), text, view->viewport(),
                       button != nullptr ? button->rect : QRect());
    return true;
}
