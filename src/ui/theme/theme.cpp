/*
 * Sets the application's look: the Fusion style, a palette and a style sheet, the last two built
 * from one colour table per mode. apply() stores the mode, given or detected, and the colour
 * getters answer for that stored mode from then on. The style sheet is a template whose %name%
 * marks are replaced by colours and arrow image paths, with the screens' hook sheet appended.
 * Cards are drawn partly by that sheet and partly by a shadow effect of their own.
 */
#include "ui/theme/theme.h"

#include "ui/theme/css_color.h"
#include "ui/theme/icons.h"
#include "ui/theme/material_colors.h"

#include <QApplication>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QStyleFactory>
#include <QTemporaryDir>

// Light until apply() runs, so a colour asked for before that comes from the light table.
Theme::Mode Theme::s_mode = Theme::Mode::Light;

namespace {

// The values are laid out as 0xAARRGGBB. fromRgba() keeps the alpha byte, whereas QColor's
// constructor from such a number ignores it and gives an opaque colour.
QColor argb(unsigned int value) {
    return QColor::fromRgba(value);
}

QString css(const QColor& color) {
    return cssColor(color);
}

// Without this overload a raw table value would convert to QColor implicitly, through the
// constructor that drops the alpha.
QString css(unsigned int value) {
    return css(argb(value));
}

// Replaces the colour's alpha instead of multiplying it, with opacity from 0 to 1. The colour is
// passed by value, so the caller's stays as it was. An opacity of 0.12 is stored as 7864 of 65535,
// which css() writes as alpha 30.
QColor withAlpha(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// Once their buttons are styled, combo and spin boxes draw no arrows unless
// the style sheet names image files. The arrows come from the icon font, in
// the scheme's colour, written once per icon and colour for the life of the
// process.
QString iconFile(const QString& icon, const QColor& color) {
    // Created on the first call and removed with its files when the process ends normally. It has
    // to outlive the style sheet, which names the images by path and does not contain them.
    static QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    // Opaque black gives "arrow_drop_down_ff000000.png". With the colour in the name, the light
    // and dark arrows get separate files and switching modes cannot pick up the wrong one.
    const QString path = folder.filePath(QStringLiteral("%1_%2.png").arg(icon).arg(color.rgba(), 8, 16));
    // A pixmap cannot be drawn without a GUI application; in that case the path is returned with
    // no new file behind it.
    if (!QFileInfo::exists(path) && QGuiApplication::instance()) {
        // Drawn at twice the size shown, so that it stays sharp on dense screens.
        materialIcon(icon, color, 48).pixmap(48, 48).save(path);
    }
    return path;
}

} // namespace

void Theme::apply(QApplication& app) {
    // Detection has to see the system's palette. After apply() has installed its own, this call
    // reads back the theme's window colour instead of the system's.
    apply(app, detectMode(QApplication::palette()));
}

void Theme::apply(QApplication& app, Mode mode) {
    // Stored before the style, palette and sheet are set, so code that asks for a colour while
    // widgets are being restyled gets the new mode's.
    s_mode = mode;
    ensureMaterialIconFont();
    // The application takes ownership of the style, so nothing here deletes it.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(buildPalette(mode));
    app.setStyleSheet(styleSheet(mode));
}

Theme::Mode Theme::detectMode(const QPalette& systemPalette) {
    // The variable overrides the system, with case and surrounding spaces ignored: " Dark " counts
    // as dark. Unset or any other value falls through to the window colour, whose lightness runs
    // from 0 to 255: 127 is dark, 128 is light.
    const QString forced = qEnvironmentVariable("TAVO_THEME").trimmed().toLower();
    if (forced == QLatin1String("dark")) {
        return Mode::Dark;
    }
    if (forced == QLatin1String("light")) {
        return Mode::Light;
    }
    // Qt 6.4 has no colour scheme hint: a dark window colour is the sign.
    return systemPalette.color(QPalette::Window).lightness() < 128 ? Mode::Dark : Mode::Light;
}

Theme::Mode Theme::mode() {
    return s_mode;
}

const palette::PaletteColors& Theme::colors() {
    return colors(s_mode);
}

// Takes the mode as an argument and leaves the stored one alone, which lets buildPalette() and
// styleSheet() work for a mode that is not the current one.
const palette::PaletteColors& Theme::colors(Mode mode) {
    return mode == Mode::Dark ? palette::kDark : palette::kLight;
}

// The same in both modes, unlike the getters that go through colors().
QColor Theme::seed() {
    return argb(palette::kSeed);
}
QColor Theme::primary() {
    return argb(colors().primary);
}
QColor Theme::onPrimary() {
    return argb(colors().onPrimary);
}
QColor Theme::secondary() {
    return argb(colors().secondary);
}
QColor Theme::surface() {
    return argb(colors().surface);
}
QColor Theme::onSurface() {
    return argb(colors().onSurface);
}
QColor Theme::onSurfaceVariant() {
    return argb(colors().onSurfaceVariant);
}
QColor Theme::outline() {
    return argb(colors().outline);
}
QColor Theme::error() {
    return argb(colors().error);
}

QColor Theme::sidebarBackground() {
    return argb(isDark() ? colors().primaryContainer : colors().primary);
}

// Makes the same choice as railIcon and railSelected in styleSheet(). Change both together, or
// icons drawn with this colour will no longer match the rail's button text.
QColor Theme::railIconColor(bool selected) {
    if (isDark()) {
        return selected ? primary() : onSurfaceVariant();
    }
    return selected ? seed() : MaterialColors::grey(600);
}

QPalette Theme::buildPalette(Mode mode) {
    const auto& c = colors(mode);
    QPalette p;
    p.setColor(QPalette::Window, argb(c.surface));
    p.setColor(QPalette::WindowText, argb(c.onSurface));
    p.setColor(QPalette::Base, argb(c.surfaceContainerLowest));
    p.setColor(QPalette::AlternateBase, argb(c.surfaceContainerLow));
    p.setColor(QPalette::ToolTipBase, argb(c.inverseSurface));
    p.setColor(QPalette::ToolTipText, argb(c.onInverseSurface));
    p.setColor(QPalette::PlaceholderText, argb(c.onSurfaceVariant));
    p.setColor(QPalette::Text, argb(c.onSurface));
    p.setColor(QPalette::Button, argb(c.surfaceContainerLow));
    // Icons coloured from the palette's button text, such as the arrows of the week selector, come
    // out in the primary colour because of this.
    p.setColor(QPalette::ButtonText, argb(c.primary));
    p.setColor(QPalette::BrightText, argb(c.error));
    p.setColor(QPalette::Light, argb(c.surfaceContainerHighest));
    p.setColor(QPalette::Midlight, argb(c.surfaceContainerHigh));
    p.setColor(QPalette::Mid, argb(c.outlineVariant));
    p.setColor(QPalette::Dark, argb(c.outline));
    p.setColor(QPalette::Shadow, argb(c.shadow));
    p.setColor(QPalette::Highlight, argb(c.primary));
    p.setColor(QPalette::HighlightedText, argb(c.onPrimary));
    p.setColor(QPalette::Link, argb(c.primary));
    p.setColor(QPalette::LinkVisited, argb(c.tertiary));

    // A colour set without a group applies to all groups, the disabled one included. These
    // overrides therefore have to follow the general colours; placed earlier they would be
    // overwritten.
    const QColor disabledText = withAlpha(argb(c.onSurface), 0.38);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabledText);
    }
    p.setColor(QPalette::Disabled, QPalette::Button, withAlpha(argb(c.onSurface), 0.12));
    return p;
}

QString Theme::styleSheet(Mode mode) {
    // Colours in this function come from this table or from `dark`, not from the getters, which
    // would answer for the stored mode.
    const auto& c = colors(mode);
    const bool dark = mode == Mode::Dark;

    // Data tables: the light theme has fixed material greys and an orange
    // selection; the dark one takes the same roles from the scheme.
    const QString headingBackground = dark ? css(c.surfaceContainerHigh) : css(MaterialColors::grey(100));
    // Row tints are translucent, so the row's own background shows through. Orange at 0.10 is
    // written with alpha 25 of 255.
    const QString selectedRow =
        dark ? css(withAlpha(argb(c.primary), 0.12)) : css(withAlpha(MaterialColors::orange(), 0.10));
    const QString hoveredRow =
        dark ? css(withAlpha(argb(c.onSurface), 0.08)) : css(withAlpha(MaterialColors::grey(), 0.05));
    const QString railBackground = dark ? css(c.surfaceContainer) : css(MaterialColors::grey(50));

    // Each %name% needs an entry in the values below or its own replace() after them; a mark with
    // neither stays in the sheet as plain text. Selectors such as [variant="filled"] read dynamic
    // properties when a widget is polished, so changing one later needs a repolish to show. On
    // focus a line edit's border grows from 1 to 2 pixels while its padding shrinks from 7 and 11
    // to 6 and 10. The sums stay 8 and 12, so the text does not move.
    QString qss = QStringLiteral(R"(
QWidget { color: %onSurface%; }
QToolTip { background: %inverseSurface%; color: %onInverseSurface%; border: none; padding: 4px 8px; border-radius: 4px; }

*[appBar="true"] { background: %surface%; border: none; }
*[appBar="true"] QLabel[textStyle="title"] { font-size: 22px; }

Card, QFrame[card="true"] { background: %cardBackground%; border: none; border-radius: 12px; }

QLabel[textStyle="headline"] { font-size: 24px; }
QLabel[textStyle="title"] { font-size: 18px; font-weight: 500; }
QLabel[textStyle="muted"] { color: %onSurfaceVariant%; }
QLabel[textStyle="small"] { color: %onSurfaceVariant%; font-size: 11px; }
QLabel[textStyle="error"] { color: %error%; }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QComboBox {
    background: %fieldBackground%; color: %onSurface%;
    border: 1px solid %outline%; border-radius: 8px; padding: 7px 11px;
    selection-background-color: %primary%; selection-color: %onPrimary%;
}
QLineEdit:hover, QPlainTextEdit:hover, QTextEdit:hover, QSpinBox:hover, QDoubleSpinBox:hover,
QDateEdit:hover, QComboBox:hover { border-color: %onSurface%; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QDateEdit:focus, QComboBox:focus { border: 2px solid %primary%; padding: 6px 10px; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QComboBox:disabled {
    color: %disabledText%; border-color: %disabledFill%;
}
*[invalid="true"] { border: 2px solid %error%; }
QComboBox::drop-down { border: none; width: 28px; }
QComboBox::down-arrow { image: url(%arrowDown%); width: 24px; height: 24px; }
QSpinBox, QDoubleSpinBox, QDateEdit { padding-right: 26px; }
QSpinBox::up-button, QDoubleSpinBox::up-button, QDateEdit::up-button,
QSpinBox::down-button, QDoubleSpinBox::down-button, QDateEdit::down-button {
    subcontrol-origin: border; width: 24px; border: none; background: transparent; margin-right: 2px;
}
QSpinBox::up-button, QDoubleSpinBox::up-button, QDateEdit::up-button { subcontrol-position: top right; margin-top: 2px; }
QSpinBox::down-button, QDoubleSpinBox::down-button, QDateEdit::down-button { subcontrol-position: bottom right; margin-bottom: 2px; }
QSpinBox::up-button:hover, QDoubleSpinBox::up-button:hover, QDateEdit::up-button:hover,
QSpinBox::down-button:hover, QDoubleSpinBox::down-button:hover, QDateEdit::down-button:hover {
    background: %hoverOverlay%; border-radius: 4px;
}
QSpinBox::up-arrow, QDoubleSpinBox::up-arrow, QDateEdit::up-arrow { image: url(%arrowUp%); width: 20px; height: 20px; }
QSpinBox::down-arrow, QDoubleSpinBox::down-arrow, QDateEdit::down-arrow { image: url(%arrowDown%); width: 20px; height: 20px; }
QComboBox QAbstractItemView { background: %surfaceContainer%; border: none; border-radius: 4px;
    selection-background-color: %hoverOverlay%; selection-color: %onSurface%; }

QPushButton {
    background: %surfaceContainerLow%; color: %primary%;
    border: 1px solid %outlineVariant%; border-bottom: 2px solid %buttonShadow%;
    border-radius: 8px; padding: 12px 24px; font-weight: 500;
}
QPushButton:hover { background: %buttonHover%; }
QPushButton:pressed { background: %buttonPressed%; }
QPushButton:disabled { background: %disabledFill%; color: %disabledText%; border-color: transparent; }
QPushButton[variant="filled"] { background: %primary%; color: %onPrimary%; border: none; }
QPushButton[variant="filled"]:hover { background: %primaryHover%; }
QPushButton[variant="tonal"] { background: %secondaryContainer%; color: %onSecondaryContainer%; border: none; }
QPushButton[variant="danger"] { background: %danger%; color: #FFFFFF; border: none; }
QPushButton[variant="danger"]:hover { background: %dangerHover%; }
QPushButton[variant="text"] { background: transparent; border: none; padding: 8px 12px; }
QPushButton[variant="text"]:hover { background: %hoverOverlay%; }
QPushButton:disabled[variant="filled"], QPushButton:disabled[variant="danger"],
QPushButton:disabled[variant="tonal"] { background: %disabledFill%; color: %disabledText%; }
QToolButton { background: transparent; border: none; border-radius: 8px; padding: 6px; }
QToolButton:hover { background: %hoverOverlay%; }

QTableView, QTreeView, QListView {
    background: %surface%; alternate-background-color: %surfaceContainerLow%;
    border: 1px solid %outlineVariant%; border-radius: 8px; gridline-color: %outlineVariant%;
    selection-background-color: %selectedRow%; selection-color: %onSurface%;
}
QTableView::item, QTreeView::item, QListView::item { padding: 0 8px; border: none; }
QTableView::item:hover, QTreeView::item:hover, QListView::item:hover { background: %hoveredRow%; }
QTableView::item:selected, QTreeView::item:selected, QListView::item:selected {
    color: %onSurface%;
}
QHeaderView::section {
    background: %headingBackground%; color: %onSurface%; font-weight: 600;
    border: none; border-bottom: 1px solid %outlineVariant%; padding: 8px;
}
QTableCornerButton::section { background: %headingBackground%; border: none; }

QTabBar::tab { background: transparent; color: %onSurfaceVariant%; padding: 10px 16px; border: none;
    border-bottom: 2px solid transparent; }
QTabBar::tab:selected { color: %primary%; border-bottom: 2px solid %primary%; }
QTabBar::tab:hover { background: %hoverOverlay%; }
QTabWidget::pane { border: none; }

QDialog, QMessageBox { background: %surfaceContainerHigh%; }
QMenu { background: %surfaceContainer%; border: 1px solid %outlineVariant%; border-radius: 4px; padding: 4px 0; }
QMenu::item { padding: 8px 24px; }
QMenu::item:selected { background: %hoverOverlay%; }

QFrame[navigationRail="true"] { background: %railBackground%; border: none; }
QFrame[navigationRail="true"] QToolButton { color: %railIcon%; }
QFrame[navigationRail="true"] QToolButton[selected="true"] { color: %railSelected%; }
)");

    // Kept as colours and not as text because some entries derive shades from them. lighter(120)
    // raises the HSV value by a fifth, lighter(110) by a tenth.
    const QColor primary = argb(c.primary);
    const QColor onSurface = argb(c.onSurface);
    // The order of entries does not matter: a mark is matched with both its percent signs, so
    // "surface" cannot bite into %surfaceContainer%. The values are rgba() texts, which hold no
    // percent sign and so cannot form a new mark.
    const QList<std::pair<QString, QString>> values = {
        {QStringLiteral("onSurfaceVariant"), css(c.onSurfaceVariant)},
        {QStringLiteral("onSurface"), css(c.onSurface)},
        {QStringLiteral("inverseSurface"), css(c.inverseSurface)},
        {QStringLiteral("onInverseSurface"), css(c.onInverseSurface)},
        {QStringLiteral("surfaceContainerHigh"), css(c.surfaceContainerHigh)},
        {QStringLiteral("surfaceContainerLow"), css(c.surfaceContainerLow)},
        {QStringLiteral("surfaceContainer"), css(c.surfaceContainer)},
        {QStringLiteral("surface"), css(c.surface)},
        {QStringLiteral("cardBackground"), css(c.surfaceContainerLow)},
        {QStringLiteral("fieldBackground"), css(c.surfaceContainerHighest)},
        {QStringLiteral("outlineVariant"), css(c.outlineVariant)},
        {QStringLiteral("outline"), css(c.outline)},
        {QStringLiteral("error"), css(c.error)},
        {QStringLiteral("onPrimary"), css(c.onPrimary)},
        {QStringLiteral("primaryHover"), css(primary.lighter(dark ? 110 : 120))},
        {QStringLiteral("primary"), css(c.primary)},
        {QStringLiteral("onSecondaryContainer"), css(c.onSecondaryContainer)},
        {QStringLiteral("secondaryContainer"), css(c.secondaryContainer)},
        {QStringLiteral("disabledText"), css(withAlpha(onSurface, 0.38))},
        {QStringLiteral("disabledFill"), css(withAlpha(onSurface, 0.12))},
        {QStringLiteral("hoverOverlay"), css(withAlpha(onSurface, 0.08))},
        {QStringLiteral("buttonHover"), css(c.surfaceContainer)},
        {QStringLiteral("buttonPressed"), css(c.surfaceContainerHigh)},
        {QStringLiteral("buttonShadow"), css(withAlpha(argb(c.shadow), dark ? 0.6 : 0.18))},
        {QStringLiteral("dangerHover"), css(MaterialColors::red(700))},
        {QStringLiteral("danger"), css(MaterialColors::red())},
        {QStringLiteral("headingBackground"), headingBackground},
        {QStringLiteral("selectedRow"), selectedRow},
        {QStringLiteral("hoveredRow"), hoveredRow},
        {QStringLiteral("railBackground"), railBackground},
        {QStringLiteral("railIcon"), dark ? css(c.onSurfaceVariant) : css(MaterialColors::grey(600))},
        {QStringLiteral("railSelected"), dark ? css(c.primary) : css(palette::kSeed)},
    };
    qss = fillSheet(qss, values);
    // Filled apart from the colours because these marks stand for files. iconFile() writes the
    // image before returning its path, so it is in place when the sheet is applied. If the
    // temporary folder could not be made, the path is empty.
    qss.replace(QStringLiteral("%arrowDown%"),
                iconFile(QStringLiteral("arrow_drop_down"), argb(c.onSurfaceVariant)));
    qss.replace(QStringLiteral("%arrowUp%"),
                iconFile(QStringLiteral("arrow_drop_up"), argb(c.onSurfaceVariant)));
    // The screens' hooks ask the colour roles, which answer for the current
    // mode: for the time of the call it is the one the sheet is built for.
    const Mode current = s_mode;
    s_mode = mode;
    // Appended last, so its rules win over those above when they are equally specific. It comes
    // after the replacements, so %name% marks inside it would not be filled.
    qss += hookSheet();
    // Building a sheet for the other mode must not change what the getters answer afterwards. When
    // apply() calls, both modes are already equal and the swap has no effect.
    s_mode = current;
    return qss;
}

Card::Card(QWidget* parent) : QFrame(parent) {
    // Lets the sheet's QFrame[card="true"] rule match, the one that gives the rounded background.
    // The attribute on the next line asks Qt to paint that background for this subclass.
    setProperty("card", true);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    // The alpha is about 43% in dark mode (110 of 255) and 24% in light (60 of 255). It is read
    // once, when the card is made, so a card that already exists keeps its shadow if the mode
    // changes.
    shadow->setColor(QColor(0, 0, 0, Theme::isDark() ? 110 : 60));
    // The card takes ownership of the effect. A widget holds one effect at a time, so setting
    // another on a card deletes the shadow.
    setGraphicsEffect(shadow);
}
