/*
 * Measures and paints pill-shaped labels with an optional leading icon; paintChip() takes its
 * rectangle from chipSize(), so both must agree on padding and gaps.
 */
#include "ui/widgets/chip_painter.h"

#include "ui/theme/icons.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadX = 8;
constexpr int kPadY = 2;
constexpr int kIcon = 14;
} // namespace

QSize chipSize(const QFont& font, const QString& text, bool withIcon) {
    const QFontMetrics metrics(font);
    // A text 30 px wide with an icon needs 30 + 16 + 18 = 64 px.
    const int width = metrics.horizontalAdvance(text) + 2 * kPadX + (withIcon ? kIcon + 4 : 0);
    const int height = std::max(metrics.height(), withIcon ? kIcon : 0) + 2 * kPadY;
    return {width, height};
}

QRect paintChip(QPainter* painter, const QPoint& topRight, const QFont& font, const QString& text,
                const QColor& background, const QColor& foreground, const QString& icon) {
    const QSize size = chipSize(font, text, !icon.isEmpty());
    // QRect::right() is left + width - 1, hence the + 1: with x = 100 and width 64 the chip spans
    // 37 to 100.
    const QRect rect(topRight.x() - size.width() + 1, topRight.y(), size.width(), size.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(background);
    painter->drawRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
    QRect inner = rect.adjusted(kPadX, 0, -kPadX, 0);
    if (!icon.isEmpty()) {
        const QRect iconRect(inner.left(), rect.center().y() - kIcon / 2, kIcon, kIcon);
        materialIcon(icon, foreground, kIcon).paint(painter, iconRect);
        // right() is the icon's last pixel, so + 5 leaves the 4 px gap counted in chipSize().
        inner.setLeft(iconRect.right() + 5);
    }
    painter->setFont(font);
    painter->setPen(foreground);
    painter->drawText(inner, Qt::AlignCenter, text);
    painter->restore();
    return rect;
}
