/*
 * Lays out and paints the small count pills of a machine row without creating widgets. layout() is
 * the one source of positions: paint() draws its result, and width() measures it. Callers pass the
 * row's base font to each method, since pillFont() is applied inside and would otherwise shrink
 * the text twice.
 */
#include "ui/machines/machine_completion_badges.h"

#include "domain/machines/completion_rules.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadX = 7;
constexpr int kPadY = 2;
constexpr int kGap = 4;

// At least as wide as high, so a narrow digit gives a circle: at a text height of 16 the pill is
// 20 high, and a 5 px digit, needing 19, is widened to 20.
QSize pillSize(const QFontMetrics& metrics, const QString& text) {
    return {std::max(metrics.horizontalAdvance(text) + 2 * kPadX, metrics.height() + 2 * kPadY),
            metrics.height() + 2 * kPadY};
}
} // namespace

QFont MachineCompletionBadges::pillFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(font.pointSizeF() * 0.85);
    font.setWeight(QFont::Medium);
    return font;
}

QList<MachineCompletionBadges::Pill> MachineCompletionBadges::layout(const QFont& font, const Machine& machine,
                                                                     int right, int centerY) {
    const CompletionRow<MachineLevelBadge> row = machineCompletionBadges(machine);
    QList<Pill> pills;
    if (row.isEmpty())
        return pills;
    const QFontMetrics metrics(pillFont(font));
    const auto add = [&](const MachineLevelBadge& badge, bool gapBefore) {
        if (!badge.isShown())
            return;
        const QString text = QString::number(badge.count);
        const LevelColors colors = completionLevelColors(badge.level);
        Pill pill{QRect(QPoint(0, 0), pillSize(metrics, text)), text, badge.tooltip, colors.background,
                  colors.text};
        // The left edge holds the gap for now; the placing loop below adds it to x.
        if (gapBefore)
            pill.rect.moveLeft(kGap);
        pills.append(pill);
    };
    add(row.critical, false);
    add(row.friction, row.gapAfterCritical());
    add(row.comfort, row.gapBeforeComfort());
    // Place left to right, then shift the whole row to end at `right`.
    int x = 0;
    for (Pill& pill : pills) {
        x += pill.rect.left();
        pill.rect.moveTopLeft(QPoint(x, centerY - pill.rect.height() / 2));
        x += pill.rect.width();
    }
    // Two 20 px pills with a gap leave x at 44. For right = 440 the shift is 397, which puts them
    // at 397 to 416 and 421 to 440.
    const int shift = right - x + 1;
    for (Pill& pill : pills)
        pill.rect.translate(shift, 0);
    return pills;
}

int MachineCompletionBadges::width(const QFont& font, const Machine& machine) {
    const QList<Pill> pills = layout(font, machine, 0, 0);
    return pills.isEmpty() ? 0 : pills.last().rect.right() - pills.first().rect.left() + 1;
}

void MachineCompletionBadges::paint(QPainter* painter, const QFont& font, const QList<Pill>& pills) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(pillFont(font));
    for (const Pill& pill : pills) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(pill.background);
        painter->drawRoundedRect(pill.rect, pill.rect.height() / 2.0, pill.rect.height() / 2.0);
        painter->setPen(pill.text);
        painter->drawText(pill.rect, Qt::AlignCenter, pill.count);
    }
    painter->restore();
}
