#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// Icons are glyphs of the "Material Icons" font, looked up by their material
// name ("local_shipping", "delete", "location_on" …).

// Makes the font available to the application; safe to call more than once.
// Returns false when the font cannot be found.
bool ensureMaterialIconFont();

// The font family to draw glyphs with.
QString materialIconFamily();

// The one-character text of the named glyph, empty for an unknown name.
QString materialGlyph(const QString& name);

// The glyph drawn in the colour, size × size pixels (and twice that for
// high-density screens). An unknown name gives a null icon.
QIcon materialIcon(const QString& name, const QColor& color, int size = 24);
