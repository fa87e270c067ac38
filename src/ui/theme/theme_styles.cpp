// Style sheets of the screens' named looks: the hooks the global sheet
// answers, and the few sheets built around a colour that is data.
#include "ui/theme/css_color.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace {
// Writes a colour as #AARRGGBB, the form in which Qt style sheets read a hex colour with alpha.
// The alpha comes first, unlike the web's #RRGGBBAA: black at 0.15 opacity gives #26000000, since
// 0.15 of 255 is 38, or 0x26. Keeping the alpha lets tinted and opaque colours share this one
// helper.
QString hex(const QColor& color) {
    return color.name(QColor::HexArgb);
}

// Shared by largeTextStyle and emphasisTextStyle and by the textStyle rules in hookSheet, so a
// label sized by its own sheet matches one sized through the hook. Each must stay a complete
// declaration with its semicolon, because hookSheet drops it between the braces of a rule as it
// is.
const QString kLargeText = QStringLiteral("font-size: 16px;");
const QString kEmphasisText = QStringLiteral("font-size: 18px;");
} // namespace

// Stores the hook as a property, then makes a widget that is already styled match the sheet again.
// The widget must not be null. Passing an invalid QVariant removes a dynamic property, which takes
// the widget out of the rules that name that hook.
void Theme::setStyleHook(QWidget* widget, const char* name, const QVariant& value) {
    // Compared before the write, as afterwards the two would be equal. Repeated calls with the
    // same value stop here and skip the costly polishing, so callers may set a hook on each
    // refresh. A hook never set reads as an invalid QVariant, which differs from a real value, so
    // the first call goes through.
    if (widget->property(name) == value)
        return;
    // A name the widget's class does not declare becomes a dynamic property, which attribute
    // selectors such as [pill="info"] can match. A boolean true matches the text "true" in a
    // selector.
    widget->setProperty(name, value);
    // A widget not polished yet reads the hook when it first is; one that
    // is takes part in the new selectors only once polished again.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    // Unpolish comes first so that the style lets go of what it set up for the old hook value;
    // polish then works out the matching rules afresh with the new one.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    // A frame (a label among them) takes a new padding or border only on
    // a style change: without it a pill keeps the width of its old look.
    QEvent change(QEvent::StyleChange);
    // Sent rather than posted: the event lives on the stack, and sendEvent handles it before
    // returning without taking ownership. A posted event would have to be allocated on the heap.
    QCoreApplication::sendEvent(widget, &change);
    // Schedules a repaint, needed when the new rules change colours alone and leave the size as it
    // was.
    widget->update();
}

// A bare declaration with no selector, which Qt applies to the widget that gets the sheet and also
// to its children. On a container it would therefore colour the texts inside as well.
QString Theme::textColorStyle(const QColor& color) {
    return QStringLiteral("color: %1;").arg(hex(color));
}

QString Theme::largeTextStyle() {
    return kLargeText;
}

// Two pixels above largeTextStyle. Like it, this sets only the size, leaving colour and weight to
// other rules.
QString Theme::emphasisTextStyle() {
    return kEmphasisText;
}

// A chip tinted with an operator's colour: its text a darker tone of it on
// the light theme, a lighter one on the dark.
QString Theme::operatorChipStyle(const QColor& operatorColor) {
    // The factors are percentages applied to the HSV value: at a value of 180, lighter(130) gives
    // 234 and darker(150) gives 120. The mode is read now, so the returned string does not follow
    // a later mode change and has to be built again.
    const QColor text = isDark() ? operatorColor.lighter(130) : operatorColor.darker(150);
    // Fill, text and border all derive from the one colour: the fill at 15% opacity, the border at
    // full strength. The QLabel selector keeps the sheet off children of other classes.
    return QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                          " padding: 2px 10px; font-weight: bold; }")
        .arg(hex(tint(operatorColor, 0.15)), hex(text), hex(operatorColor));
}

// Uses the same 15% tint as the operator chip, so the tile takes on some of whatever lies behind
// it.
QString Theme::iconTileStyle(const QColor& accent) {
    return QStringLiteral("background: %1; border-radius: 8px;").arg(hex(tint(accent, 0.15)));
}

QString Theme::swatchStyle(const QColor& color) {
    return QStringLiteral("background: %1; border-radius: 3px;").arg(hex(color));
}

// Builds the button from fixed shades, without asking for the mode, so the result depends on the
// radius alone. Hover changes only the background and focus only the border, so a button in both
// states shows both.
QString Theme::mapButtonStyle(int radius) {
    using namespace MaterialColors;
    // The arg calls are split because the several-value form takes strings only, while the radius
    // is a number. Each call fills the lowest markers still left: first %1 and %2, then %3 with
    // the radius, then %4 and %5. Reordering the calls would put values in the wrong places.
    return QStringLiteral("QToolButton { background: white; color: %1; border: 1px solid %2; border-radius: %3px;"
                          " font-size: 18px; font-weight: bold; }"
                          "QToolButton:hover { background: %4; }"
                          "QToolButton:focus { border: 2px solid %5; }")
        .arg(hex(grey(900)), hex(grey(400)))
        .arg(radius)
        .arg(hex(grey(100)), hex(mapFocus()));
}

QString Theme::mapAttributionStyle() {
    // An alpha of 204 out of 255 leaves the white 80% opaque, so the map shows faintly behind the
    // text.
    return QStringLiteral("QLabel { background: rgba(255, 255, 255, 204); color: #333333; padding: 1px 4px;"
                          " font-size: 11px; }");
}

// The # selectors match object names, so the panel, its scroll area and the chip container must
// carry exactly these names. Chips need unlocatedChip=true for their shape and, where it applies,
// unrouted=true for the alert colours.
QString Theme::unlocatedPanelStyle() {
    using namespace MaterialColors;
    const QColor accent = amber(500);
    // The light strip is an opaque pale amber; the dark one is amber at 15% opacity, which lets
    // the dark background through.
    const QColor strip = isDark() ? tint(accent, 0.15) : amber(50);
    // The unrouted rule must stay after the unlocatedChip rule: both are equally specific, so on a
    // chip with both hooks the later one sets background, border and text, while radius and
    // padding remain from the first. The focus rule is more specific and wins over either border.
    // Values are matched to %1 to %9 by position, so a new marker means checking the argument
    // order.
    return QStringLiteral(
               "#clientsWithoutCoordsPanel { background: %1; border: 1px solid %2; border-radius: 8px; }"
               " #unlocatedScroll, #unlocatedChips { background: transparent; }"
               " QPushButton[unlocatedChip=\"true\"] { background: %3; border: 1px solid %4;"
               " border-radius: 10px; padding: 3px 10px; color: %5; }"
               " QPushButton[unrouted=\"true\"] { background: %6; border: 1px solid %7; color: %8; }"
               " QPushButton[unlocatedChip=\"true\"]:focus { border: 2px solid %9; }")
        .arg(cssColorFraction(strip), cssColorFraction(tint(accent, 0.6)),
             cssColorFraction(routedChipBackground()), cssColorFraction(routedChipBorder()), hex(onSurface()),
             cssColorFraction(unroutedChipBackground()), cssColorFraction(unroutedChipBorder()), hex(alertText()),
             hex(primary()));
}

// The hooks of the screens, after the components' sheet: at equal
// specificity the later rule wins, as a widget's own sheet did before.
QString Theme::hookSheet() {
    using namespace MaterialColors;
    // The current scheme, read directly for tones that have no role function in Theme, such as
    // primaryContainer and surfaceContainerHigh.
    const auto& c = colors();
    const bool dark = isDark();
    // Only the template is static; it holds named markers instead of colours, so one copy serves
    // both modes. Pills and notices take their shape from a shared rule listing each value, so a
    // new value must be added there as well as given its own colours. In the side menu, the scroll
    // area and the widgets within it are transparent so that the menu's background shows through.
    static const QString sheet = QStringLiteral(R"(
QLabel[textStyle="large"] { %largeText% }
QLabel[textStyle="emphasis"] { %emphasisText% }
QLabel[textStyle="code"] { color: %primary%; }
QLabel[textStyle="panelTitle"] { color: %strongMuted%; font-size: 20px; font-weight: 600; }
QLabel[textStyle="panelText"] { color: %muted%; font-size: 14px; }
QLabel[textStyle="notice"] { color: white; font-size: 14px; background: transparent; }
QLabel[tone="neutral"] { color: %neutral%; }
QLabel[tone="faint"] { color: %faint%; }
QLabel[tone="alert"] { color: %alert%; }
QLabel[tone="warning"] { color: %warningText%; }
QLabel[tone="primary"] { color: %primary%; }

QLabel[pill="info"], QLabel[pill="neutral"], QLabel[pill="muted"], QLabel[pill="success"],
QLabel[pill="alert"], QLabel[pill="warning"] { border-radius: 12px; padding: 3px 10px; font-weight: bold; }
QLabel[pill="info"] { background: %infoTint%; color: %infoText%; }
QLabel[pill="neutral"] { background: %neutralTint%; color: %onSurface%; }
QLabel[pill="muted"] { background: %mutedTint%; color: %onSurface%; }
QLabel[pill="success"] { background: %successTint%; color: %successText%; }
QLabel[pill="alert"] { background: %alertTint%; color: %alertText%; }
QLabel[pill="warning"] { background: %warning%; color: white; }

QLabel[badge="count"] { background: %primaryTint15%; border-radius: 9px; padding: 1px 8px; }
QLabel[badge="header"] { background: %primaryContainer%; color: %onPrimaryContainer%; border-radius: 10px;
    padding: 2px 8px; font-weight: bold; }
QLabel[badge="locked"] { background: %neutral%; color: white; border-radius: 10px; padding: 3px 10px; }

QFrame[box="caution"] { background: %cautionTint%; border: 1px solid %caution%; border-radius: 8px; }
QFrame[box="pending"] { background: %pendingTint%; border: 1px solid %warning%; border-radius: 8px; }
QFrame[box="warning"] { background: %warningTint%; border: 1px solid %warningAccent%; border-radius: 8px; }
QFrame[box="info"] { background: %infoBanner%; border-radius: 8px; }
QLabel[box="note"] { background: %noteBackground%; color: %noteText%; border-radius: 8px; padding: 10px; }
QFrame[box="band"] { background: %primaryTint10%; border-top-left-radius: 12px; border-top-right-radius: 12px; }
QFrame[box="highlight"] { background: %primaryTint10%; border-radius: 16px; }
QFrame[box="bar"] { background: %surfaceContainerHigh%; border-radius: 8px; }
QFrame[box="outlinedCard"] { background: palette(base); border: 1px solid palette(mid); border-radius: 12px; }
QFrame[divider="true"] { color: %divider%; }

QWidget[notice="standard"], QWidget[notice="error"], QWidget[notice="success"], QWidget[notice="info"] {
    border-radius: 4px; }
QWidget[notice="standard"] { background: #323232; }
QWidget[notice="error"] { background: %dangerFill%; }
QWidget[notice="success"] { background: %successFill%; }
QWidget[notice="info"] { background: %infoFill%; }

QAbstractItemView[viewSurface="transparent"] { background: transparent; }
QAbstractItemView[frameless="true"] { border: none; }
QTabBar[compactTabs="true"]::tab { padding: 6px 1px; min-width: 22px; }
QListView[tightItems="true"]::item { padding: 0px; }
QToolButton[menuIndicator="none"]::menu-indicator { image: none; width: 0px; }

QPushButton[segment="true"]:checked { background: %primaryContainer%; color: %onPrimaryContainer%; }
QPushButton[variant="destructive"] { background: %dangerFill%; color: white; border: none; border-radius: 8px;
    padding: 8px 24px; }
QPushButton[variant="destructive"]:hover { background: %dangerFillHover%; }
QPushButton[variant="destructiveText"] { color: %dangerFill%; background: transparent; border: none;
    padding: 8px 16px; }
QPushButton[variant="success"], QPushButton[variant="info"] { color: white; border: none; border-radius: 8px;
    padding: 6px 14px; }
QPushButton[variant="success"] { background: %successFill%; }
QPushButton[variant="info"] { background: %infoFill%; }
QPushButton[variant="success"]:disabled, QPushButton[variant="info"]:disabled {
    background: %disabledTile%; color: %neutral%; }

*[sidebar="true"] { background: %sidebarBackground%; border: none; }
*[sidebar="true"] QScrollArea, *[sidebar="true"] QScrollArea > QWidget > QWidget { background: transparent; }
*[sidebar="true"] QLabel { color: white; background: transparent; }
*[sidebar="true"] QLabel[textStyle="brand"] { font-size: 20px; font-weight: bold; }
*[sidebar="true"] QLabel[textStyle="caption"] { color: %sidebarCaption%; font-size: 12px; }
*[sidebar="true"] QLabel[textStyle="section"] { color: %sidebarDimmed%; font-size: 14px; font-weight: normal; }
*[sidebar="true"] QLabel[textStyle="section"][selected="true"] { color: white; font-weight: bold; }
*[sidebar="true"] QFrame[divider="true"] { background: rgba(255, 255, 255, 60); margin: 0 8px; }
*[sidebar="true"] QPushButton { text-align: left; border: none; border-radius: 8px; padding: 10px 12px;
    color: %sidebarDimmed%; background: transparent; font-size: 14px; font-weight: normal; }
*[sidebar="true"] QPushButton[subItem="true"] { padding: 6px 12px 6px 44px; font-size: 13px; }
*[sidebar="true"] QPushButton[selected="true"] { color: white; background: rgba(255, 255, 255, 38);
    font-weight: bold; }
*[sidebar="true"] QPushButton:hover { background: rgba(255, 255, 255, 20); }
*[sidebar="true"] QToolButton { border: none; padding: 4px; }
*[sidebar="true"] QToolButton:hover { background: rgba(255, 255, 255, 30); border-radius: 4px; }
)");
    // The colours are worked out on each call, so a sheet built after a mode change gets the new
    // ones. Each marker in the template needs an entry here under the same name, without the
    // percent signs. Names do not always mirror the role: neutralTint, mutedTint and disabledTile
    // are all faintInk, at 20, 25 and 30% opacity, while neutral is neutralInk. The note box picks
    // its blues here by mode: 900 behind 100 when dark, 50 behind 800 when light.
    return fillSheet(
        sheet,
        {
            {QStringLiteral("largeText"), kLargeText},
            {QStringLiteral("emphasisText"), kEmphasisText},
            {QStringLiteral("primaryTint10"), cssColorFraction(tint(primary(), 0.1))},
            {QStringLiteral("primaryTint15"), cssColor(tint(primary(), 0.15))},
            {QStringLiteral("primaryContainer"), cssColor(QColor::fromRgba(c.primaryContainer))},
            {QStringLiteral("onPrimaryContainer"), cssColor(QColor::fromRgba(c.onPrimaryContainer))},
            {QStringLiteral("primary"), cssColor(primary())},
            {QStringLiteral("onSurface"), cssColor(onSurface())},
            {QStringLiteral("surfaceContainerHigh"), cssColor(QColor::fromRgba(c.surfaceContainerHigh))},
            {QStringLiteral("strongMuted"), cssColor(strongMutedInk())},
            {QStringLiteral("muted"), cssColor(mutedInk())},
            {QStringLiteral("neutralTint"), cssColor(tint(faintInk(), 0.2))},
            {QStringLiteral("mutedTint"), cssColor(tint(faintInk(), 0.25))},
            {QStringLiteral("disabledTile"), cssColor(tint(faintInk(), 0.3))},
            {QStringLiteral("neutral"), cssColor(neutralInk())},
            {QStringLiteral("faint"), cssColor(faintInk())},
            {QStringLiteral("alertTint"), cssColor(tint(alert(), 0.15))},
            {QStringLiteral("alertText"), cssColor(alertText())},
            {QStringLiteral("alert"), cssColor(alert())},
            {QStringLiteral("warningTint"), cssColorFraction(tint(warning(), 0.12))},
            {QStringLiteral("warningText"), cssColor(warningText())},
            {QStringLiteral("warningAccent"), cssColor(warningAccent())},
            {QStringLiteral("pendingTint"), cssColor(tint(warning(), 0.15))},
            {QStringLiteral("warning"), cssColor(warning())},
            {QStringLiteral("cautionTint"), cssColor(tint(caution(), 0.15))},
            {QStringLiteral("caution"), cssColor(caution())},
            {QStringLiteral("successTint"), cssColor(tint(success(), 0.15))},
            {QStringLiteral("successText"), cssColor(successText())},
            {QStringLiteral("successFill"), cssColor(successFill())},
            {QStringLiteral("infoTint"), cssColor(tint(info(), 0.15))},
            {QStringLiteral("infoBanner"), cssColor(tint(info(), 0.12))},
            {QStringLiteral("infoText"), cssColor(infoText())},
            {QStringLiteral("infoFill"), cssColor(infoFill())},
            {QStringLiteral("noteBackground"), cssColor(blue(dark ? 900 : 50))},
            {QStringLiteral("noteText"), cssColor(blue(dark ? 100 : 800))},
            {QStringLiteral("dangerFillHover"), cssColor(dangerFillHover())},
            {QStringLiteral("dangerFill"), cssColor(dangerFill())},
            {QStringLiteral("divider"), cssColor(divider())},
            {QStringLiteral("sidebarBackground"), cssColor(sidebarBackground())},
            {QStringLiteral("sidebarCaption"), cssColor(sidebarCaptionInk())},
            {QStringLiteral("sidebarDimmed"), cssColor(sidebarInk(false))},
        });
}
