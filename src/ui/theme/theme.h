#pragma once

#include "ui/theme/palette_colors.h"

#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QString>

class QApplication;

// The application's look: Fusion style, a palette and a style sheet built
// from the generated Material 3 schemes, light or dark after the system.
//
// Style hooks for widgets (set with setProperty before the widget is shown):
//   appBar=true            flat header bar on the surface colour
//   sidebar=true           primary-coloured side menu with white texts and icons;
//                          a child with selected=true is highlighted
//   navigationRail=true    grey rail (see railIconColor for its icons)
//   variant=filled|text|danger|tonal   QPushButton flavours (default: raised)
//   textStyle=headline|title|muted|small|error   QLabel text roles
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
    // container tone, on which white stays readable.
    static QColor sidebarBackground();

    // Colour of a navigation rail icon.
    static QColor railIconColor(bool selected);

    static QPalette buildPalette(Mode mode);
    static QString styleSheet(Mode mode);

private:
    static Mode s_mode;
};

// A raised surface: rounded corners and a soft shadow (elevation 2).
class Card : public QFrame {
    Q_OBJECT

public:
    explicit Card(QWidget* parent = nullptr);
};
