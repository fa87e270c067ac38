/*
 * Paints a clickable card by hand, without child widgets, from a stored count and its badges.
 * Setting the count replaces both, renews the texts for screen readers and asks for a repaint. The
 * badge rectangles are computed afresh from the current width and font, and both the painting and
 * the tooltip lookup use that one computation, so a tooltip belongs to the badge drawn there. The
 * size hints add up the same paddings, icon size and line heights as the painting, so the two must
 * change together.
 */
#include "ui/home/counter_card.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>

namespace {
constexpr int kPad = 16;
constexpr int kIcon = 44;

QFont badgeFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(font.pointSizeF() * 0.85);
    font.setBold(true);
    return font;
}

QFont countFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(font.pointSizeF() * 2.4);
    font.setBold(true);
    return font;
}
} // namespace

CounterCard::CounterCard(const QString& icon, const QColor& color, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_color(color), m_label(label) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(label);
    setAccessibleName(label);
}

void CounterCard::setCount(int count, QList<Badge> badges) {
    m_count = count;
    m_badges = std::move(badges);
    QStringList description{QStringLiteral("%1: %2").arg(m_label).arg(count)};
    for (const Badge& badge : m_badges) {
        if (badge.count > 0)
            description.append(badge.tooltip);
    }
    setAccessibleName(QStringLiteral("%1 %2").arg(m_label).arg(count));
    // The first entry is skipped because the accessible name already carries label and count. With
    // no badge above 0 the description becomes empty.
    setAccessibleDescription(description.mid(1).join(QStringLiteral(", ")));
    update();
}

QList<QPair<QRect, CounterCard::Badge>> CounterCard::shownBadges() const {
    QList<QPair<QRect, Badge>> shown;
    const QFontMetrics metrics(badgeFont(font()));
    int right = width() - kPad;
    QList<Badge> visible;
    for (const Badge& badge : m_badges) {
        if (badge.count > 0)
            visible.append(badge);
    }
    // Works from the right edge inwards, and prepend() restores the left-to-right order. In a card
    // 240 wide the last badge ends at 224; if it is 30 wide it starts at 194, and the one before
    // it ends at 188.
    for (auto it = visible.crbegin(); it != visible.crend(); ++it) {
        const QString text = QString::number(it->count);
        // A badge is at least as wide as it is high, so a single digit gets a circle. With a text
        // height of 20 and a digit 7 wide this is max(21, 24) = 24.
        const int w = std::max(metrics.horizontalAdvance(text) + 14, metrics.height() + 4);
        const QRect rect(right - w, kPad, w, metrics.height() + 4);
        shown.prepend({rect, *it});
        right = rect.left() - 6;
    }
    return shown;
}

QSize CounterCard::sizeHint() const {
    return {240, 2 * kPad + kIcon + 8 + QFontMetrics(countFont(font())).height() + fontMetrics().height()};
}

QSize CounterCard::minimumSizeHint() const {
    return {200, sizeHint().height()};
}

void CounterCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the focus border, which is 2 wide and reaches 1 pixel beyond the
    // outline.
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(hasFocus() ? Theme::primary() : palette().color(QPalette::Mid), hasFocus() ? 2 : 1));
    QColor base = palette().color(QPalette::Base);
    if (underMouse())
        base = Theme::isDark() ? base.lighter(120) : base.darker(103);
    painter.setBrush(base);
    painter.drawRoundedRect(card, 12, 12);

    QColor tint = m_color;
    tint.setAlphaF(0.15);
    const QRect iconRect(kPad, kPad, kIcon, kIcon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(iconRect, 10, 10);
    // Insetting the 44-pixel tile by 8 on each side leaves exactly the 28 pixels the icon is made
    // for.
    materialIcon(m_icon, m_color, 28).paint(&painter, iconRect.adjusted(8, 8, -8, -8));

    const QFont small = badgeFont(font());
    for (const auto& [rect, badge] : shownBadges()) {
        QColor background = badge.color;
        background.setAlphaF(0.15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
        painter.setFont(small);
        painter.setPen(Theme::isDark() ? badge.color.lighter(140) : badge.color);
        painter.drawText(rect, Qt::AlignCenter, QString::number(badge.count));
    }

    const QFont big = countFont(font());
    const int countTop = kPad + kIcon + 8;
    const int countHeight = QFontMetrics(big).height();
    painter.setFont(big);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(kPad, countTop, width() - 2 * kPad, countHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(m_count));
    painter.setFont(font());
    painter.setPen(Theme::onSurfaceVariant());
    painter.drawText(QRect(kPad, countTop + countHeight, width() - 2 * kPad, fontMetrics().height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

bool CounterCard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const auto& [rect, badge] : shownBadges()) {
            if (rect.contains(help->pos())) {
                // Above the badge.
                QToolTip::showText(mapToGlobal(QPoint(rect.left(), rect.top() - 28)), badge.tooltip, this, rect);
                return true;
            }
        }
        // Between the badges an open tooltip is closed, and the event counts as handled so that it
        // goes no further.
        QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Return and Enter are caught here, before the base class sees the key; Space is left to
        // the base class.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            click();
            return true;
        }
    }
    // The hover shade depends on underMouse(), so it needs a repaint when the pointer comes or
    // goes. The event still continues to the base class.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        update();
    return QAbstractButton::event(event);
}
