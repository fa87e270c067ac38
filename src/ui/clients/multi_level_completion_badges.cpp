/*
 * Turns a row of completion levels into placed pills and then draws or hit-tests them. layout()
 * does all the geometry, and paint() and tooltipAt() work from the list it returns, so what is
 * drawn and what answers the mouse agree as long as both get the same list. Pass the same base
 * font to layout() and paint(), since the widths are measured with it.
 */
#include "ui/clients/multi_level_completion_badges.h"

#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadX = 7;
constexpr int kHeight = 18;
constexpr int kGap = 4;
} // namespace

QFont MultiLevelCompletionBadges::badgeFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

QList<MultiLevelCompletionBadges::Placed>
MultiLevelCompletionBadges::layout(const CompletionRow<LevelBadge>& row, const QFont& font, int right,
                                   int centerY) {
    QList<Placed> placed;
    if (row.isEmpty())
        return placed;
    const QFontMetrics metrics(badgeFont(font));
    // Right to left: comfort, friction, critical.
    int x = right + 1;
    const LevelBadge* badges[] = {&row.comfort, &row.friction, &row.critical};
    for (const LevelBadge* badge : badges) {
        if (!badge->isShown())
            continue;
        if (!placed.isEmpty())
            x -= kGap;
        // The minimum equals the height, so a narrow digit still gives a full circle.
        const int width =
            std::max(kHeight, metrics.horizontalAdvance(QString::number(badge->count)) + 2 * kPadX);
        // `x` is one past the free space. With right = 200 and a width of 21 the first pill covers
        // 180 to 200; the next, after the gap of 4, covers 155 to 175.
        x -= width;
        // Prepending gives the list in left to right order.
        placed.prepend({QRect(x, centerY - kHeight / 2, width, kHeight), *badge});
    }
    return placed;
}

void MultiLevelCompletionBadges::paint(QPainter* painter, const QList<Placed>& placed, const QFont& font) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(badgeFont(font));
    for (const Placed& entry : placed) {
        const LevelColors colors = completionLevelColors(entry.badge.level);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.background);
        painter->drawRoundedRect(entry.rect, entry.rect.height() / 2.0, entry.rect.height() / 2.0);
        painter->setPen(colors.text);
        painter->drawText(entry.rect, Qt::AlignCenter, QString::number(entry.badge.count));
    }
    painter->restore();
}

QString MultiLevelCompletionBadges::tooltipAt(const QList<Placed>& placed, const QPoint& pos) {
    for (const Placed& entry : placed) {
        if (entry.rect.contains(pos))
            return entry.badge.tooltip;
    }
    return {};
}
