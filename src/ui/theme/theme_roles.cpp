// The colour roles: what each colour means, decided once for both modes.
// Most keep the standard material swatches the screens were drawn with; the
// scheme's own tones come from palette_colors.h.
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"

#include <QList>

using namespace MaterialColors;

namespace {
QColor byMode(const QColor& light, const QColor& dark) {
    return Theme::isDark() ? dark : light;
}
} // namespace

QColor Theme::tint(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// Greys: the light ranks read on the tinted surface; on a dark surface the
// same rank takes a lighter shade, or it all but vanishes. Muted ink stays at
// 700 in the light mode: 600 on the surface falls under 4.5:1, too faint for
// the small secondary lines it draws.
QColor Theme::mutedInk() {
    return byMode(grey(700), grey(400));
}
QColor Theme::strongMutedInk() {
    return byMode(grey(800), grey(300));
}
QColor Theme::neutralInk() {
    return grey(600);
}
QColor Theme::faintInk() {
    return grey(500);
}
QColor Theme::emptyStateIcon() {
    return grey(400);
}
QColor Theme::offlineIcon() {
    return byMode(grey(400), grey(600));
}
QColor Theme::inactiveMark() {
    return grey(400);
}
QColor Theme::disabledAccent() {
    return byMode(grey(400), grey(700));
}
QColor Theme::divider() {
    return outline();
}
// Black, except on the dark theme where black would vanish into the background.
QColor Theme::selectedDayInk() {
    return byMode(Qt::black, onSurface());
}
QColor Theme::badgeInk() {
    return byMode(Qt::black, Qt::white);
}

QColor Theme::danger() {
    return byMode(red(600), red(300));
}
QColor Theme::dangerFill() {
    return red(700);
}
QColor Theme::dangerFillHover() {
    return red(800);
}
QColor Theme::alert() {
    return red(500);
}
QColor Theme::alertText() {
    return byMode(red(800), red(200));
}
QColor Theme::failureIcon() {
    return red(300);
}
QColor Theme::warning() {
    return orange(500);
}
QColor Theme::warningAccent() {
    return orange(600);
}
QColor Theme::warningText() {
    return orange(900);
}
QColor Theme::warningContainer() {
    return byMode(orange(100), orange(300));
}
QColor Theme::pendingText() {
    return byMode(orange(800), orange(300));
}
QColor Theme::caution() {
    return amber(700);
}
QColor Theme::success() {
    return green(500);
}
QColor Theme::successText() {
    return byMode(green(800), green(200));
}
QColor Theme::successFill() {
    return green(700);
}
QColor Theme::info() {
    return blue(500);
}
QColor Theme::infoAccent() {
    return blue(600);
}
QColor Theme::infoText() {
    return byMode(blue(800), blue(200));
}
QColor Theme::infoFill() {
    return blue(700);
}
QColor Theme::multiOperatorMark() {
    return amber(500);
}
QColor Theme::heavyLoad() {
    return tint(orange(500), 0.28);
}

QColor Theme::operatorsAccent() {
    return blue(500);
}
QColor Theme::clientsAccent() {
    return green(600);
}
QColor Theme::machinesAccent() {
    return orange(500);
}
QColor Theme::routesAccent() {
    return {0x8E, 0x24, 0xAA};
}
QColor Theme::criticalLevel() {
    return red(600);
}
QColor Theme::frictionLevel() {
    return orange(800);
}
QColor Theme::comfortLevel() {
    return grey(600);
}

QColor Theme::tileBackground() {
    return byMode(Qt::white, grey(850));
}
QColor Theme::stripBackground() {
    return byMode(grey(100), grey(850));
}
QColor Theme::avatarBackground() {
    return blue(100);
}
QColor Theme::avatarInk() {
    return blue(900);
}
QColor Theme::countChipBackground() {
    return green(100);
}
QColor Theme::countChipInk() {
    return green(900);
}

QColor Theme::mapBackdrop() {
    return grey(300);
}
QColor Theme::mapFocus() {
    return blue(600);
}
QColor Theme::mapSelection() {
    return blue(800);
}
QColor Theme::sharedBuildingRing() {
    return blue(300);
}

QColor Theme::sidebarInk(bool lit) {
    return lit ? QColor(Qt::white) : QColor(255, 255, 255, 179);
}
QColor Theme::sidebarCaptionInk() {
    return {255, 255, 255, 150};
}

QColor Theme::unlocatedIcon() {
    return byMode(amber(900), amber(500));
}
QColor Theme::unroutedChipBackground() {
    return tint(alert(), 0.12);
}
QColor Theme::unroutedChipBorder() {
    return alert();
}
QColor Theme::routedChipBackground() {
    return byMode(Qt::white, surface());
}
QColor Theme::routedChipBorder() {
    return inactiveMark();
}

// Swatches far apart in hue, so that neighbouring stacks and lines part; in
// the dark mode the lighter shades, which keep their contrast on the surface.
QColor Theme::chartSeries(int index) {
    static const QList<QColor (*)(int)> hues{&blue, &orange, &green, &red, &amber, &grey};
    const int shade = isDark() ? 300 : 600;
    const qsizetype count = hues.size();
    const qsizetype at = ((index % count) + count) % count;
    // A second round of the hues a shade apart, so the seventh series is not the first again.
    const int round = (index / int(count)) % 2;
    return hues[at](round == 0 ? shade : (isDark() ? 100 : 800));
}
QColor Theme::chartInk() {
    return onSurface();
}
QColor Theme::chartGrid() {
    return tint(outline(), 0.4);
}
