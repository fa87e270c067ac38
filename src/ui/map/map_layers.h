#pragma once

#include "shared/map/web_mercator.h"

#include <QColor>
#include <QString>

// A circle whose radius is in screen pixels, so it keeps its size at every zoom.
struct MapCircle {
    GeoCoordinate center;
    double radiusPixels = 0.0;
    QColor fill;
    QColor stroke;
    double strokeWidth = 0.0;
};

// A point of interest: a coloured disc with a white glyph, an optional star
// badge and a label under it.
struct MapMarker {
    QString id;
    GeoCoordinate position;
    QColor color;
    QString label;
    // What assistive technology reads for it.
    QString accessibleName;
    bool selected = false;
    bool badge = false;
};
