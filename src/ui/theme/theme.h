#pragma once

#include "ui/theme/palette_colors.h"

#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QString>
#include <QVariant>

class QApplication;

// The application's look: Fusion style, a palette and a style sheet built
// from the generated Material 3 schemes, light or dark after the system.
//
// Screens pick no colour, radius or font of their own: they name a role
// (a colour below, or a style hook the global sheet answers), so that the
// mode and the seed colour are decided here alone.
//
// Style hooks for widgets (set with setProperty before the widget is shown,
// or with setStyleHook once it is):
//   appBar=true            flat header bar on the surface colour
//   sidebar=true           side menu on sidebarBackground with white texts; its
//                          buttons: subItem=true (indented), selected=true (lit);
//                          its labels: textStyle=brand|caption|section
//   navigationRail=true    grey rail (see railIconColor for its icons)
//   variant=filled|text|danger|tonal|destructive|destructiveText|success|info
//                          QPushButton flavours (default: raised); success and
//                          info are the compact coloured header buttons
//   segment=true           a checkable QPushButton of a segmented bar
//   textStyle=headline|title|muted|small|error|large|emphasis|code|panelTitle|panelText|notice
//                          QLabel text roles
//   tone=neutral|faint|alert|warning|primary   QLabel text colour only
//   pill=info|neutral|muted|success|alert|warning   bold rounded QLabel chips
//   badge=count|header|locked   small rounded QLabel counters and marks
//   box=caution|pending|warning|info|note|band|highlight|bar|outlinedCard
//                          tinted or outlined QFrame (note: a QLabel) panels
//   notice=standard|error|success|info   the floating notice bar
//   divider=true           a QFrame line in the outline colour
//   viewSurface=transparent   item view drawn on its parent's background
//   frameless=true         item view without border
//   compactTabs=true, tightItems=true, menuIndicator=none   spacing tweaks
//   Card (below)           elevated surface with rounded corners
class Theme {
public:
    enum class Mode { Light, Dark };

    // Picks the mode from TAVO_THEME (dark|light) when set, otherwise from
    // the system palette, then applies it.
    static void apply(QApplication& app);
    static void apply(QApplication& app, Mode mode);

    // TAVO_THEME wins; otherwise a dark system window colour means dark.
    static Mode detectMode(const QPalette& systemPalette);

    static Mode mode();
    static bool isDark() { return mode() == Mode::Dark; }
    static const palette::PaletteColors& colors();
    static const palette::PaletteColors& colors(Mode mode);

    static QColor seed();
    static QColor primary();
    static QColor onPrimary();
    static QColor secondary();
    static QColor surface();
    static QColor onSurface();
    static QColor onSurfaceVariant();
    static QColor outline();
    static QColor error();

    // Background of the side menu: the primary colour; in the dark theme its
    // container tone, on which white stays readable (the dark scheme's
    // primary is a pale tint that white texts cannot be read on).
    static QColor sidebarBackground();

    // Colour of a navigation rail icon.
    static QColor railIconColor(bool selected);

    // Colour roles for the current mode (theme_roles.cpp).
    // Texts and marks.
    static QColor mutedInk();        // secondary lines drawn on cards
    static QColor strongMutedInk();  // titles of quiet panels, one rank above mutedInk
    static QColor neutralInk();      // locked, deleted and idle things
    static QColor faintInk();        // unset values, unavailable entries
    static QColor emptyStateIcon();  // the large icon of an empty list or placeholder
    static QColor offlineIcon();     // the large icon of the connection panels
    static QColor inactiveMark();    // unselected week days, quiet chip borders
    static QColor disabledAccent();  // a card button that cannot act
    static QColor divider();
    static QColor selectedDayInk();  // a selected day of a week strip
    static QColor badgeInk();        // text on a primary-container badge
    // States.
    static QColor danger();          // delete actions on cards and rows
    static QColor dangerFill();      // destructive confirmation, error notice
    static QColor dangerFillHover();
    static QColor alert();           // error and "needs attention" marks
    static QColor alertText();       // text on an alert tint
    static QColor failureIcon();     // the icon of a failed load
    static QColor warning();         // unsaved or pending changes
    static QColor warningAccent();   // warning box border and icon
    static QColor warningText();
    static QColor warningContainer();  // chip behind warningText
    static QColor pendingText();     // text on a warning tint
    static QColor caution();         // a possible duplicate
    static QColor success();
    static QColor successText();     // text on a success tint
    static QColor successFill();     // save button, success notice
    static QColor info();
    static QColor infoAccent();      // informative subtitles and icons of catalogue cards
    static QColor infoText();        // text on an info tint
    static QColor infoFill();        // van stock button, info notice
    static QColor multiOperatorMark();
    static QColor heavyLoad();       // a day loaded above the operator's average
    // Home and planning counters: one colour per kind of record.
    static QColor operatorsAccent();
    static QColor clientsAccent();
    static QColor machinesAccent();
    static QColor routesAccent();
    // Client levels on the home counters.
    static QColor criticalLevel();
    static QColor frictionLevel();
    static QColor comfortLevel();
    // Surfaces drawn by painters.
    static QColor tileBackground();
    static QColor stripBackground();
    static QColor avatarBackground();
    static QColor avatarInk();
    static QColor countChipBackground();
    static QColor countChipInk();
    // The map: its own light look in both modes, like the tiles it shows.
    static QColor mapBackdrop();
    static QColor mapFocus();
    static QColor mapSelection();
    static QColor sharedBuildingRing();
    // Charts: the colour of the series at `index` (categories, operators'
    // lines), distinct from its neighbours; the axes' texts and grid lines.
    static QColor chartSeries(int index);
    static QColor chartInk();
    static QColor chartGrid();
    // The side menu's white on its background, dimmed when not lit.
    static QColor sidebarInk(bool lit);
    static QColor sidebarCaptionInk();

    // `color` at `opacity` (0 to 1).
    static QColor tint(QColor color, double opacity);

    // Style sheets built from a colour that is data, not a role: an
    // operator's colour, a counter's accent (theme_styles.cpp).
    static QString textColorStyle(const QColor& color);
    // The large and emphasis text roles as a label's own sheet, for a label
    // whose size must be known when it is built, not when it first shows.
    static QString largeTextStyle();
    static QString emphasisTextStyle();
    static QString operatorChipStyle(const QColor& operatorColor);
    static QString iconTileStyle(const QColor& accent);
    static QString swatchStyle(const QColor& color);
    static QString mapButtonStyle(int radius);
    static QString mapAttributionStyle();
    // The panel of clients without coordinates and its chips, one sheet for
    // hundreds of chips; an unrouted chip is a client no saved route lists.
    static QString unlocatedPanelStyle();
    static QColor unlocatedIcon();
    static QColor unroutedChipBackground();
    static QColor unroutedChipBorder();
    static QColor routedChipBackground();
    static QColor routedChipBorder();

    // Sets a style hook and polishes the widget again when it changed, so
    // that the global sheet's rules follow at run time.
    static void setStyleHook(QWidget* widget, const char* name, const QVariant& value);

    static QPalette buildPalette(Mode mode);
    static QString styleSheet(Mode mode);

private:
    static QString hookSheet();
    static Mode s_mode;
};

// A raised surface: rounded corners and a soft shadow (elevation 2).
class Card : public QFrame {
    Q_OBJECT

public:
    explicit Card(QWidget* parent = nullptr);
};
