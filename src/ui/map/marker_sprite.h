#pragma once

#include "ui/map/map_layers.h"

#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

// One marker drawn once into a pixmap, so that a redraw of thousands of
// markers is a copy each.
struct MarkerSprite {
    QPixmap pixmap;
    // Where the pixmap's top-left corner goes, relative to the marker's position.
    QPointF offset;
    // The disc and the label, relative to the marker's position: what a click hits.
    QRectF discRect;
    QRectF labelRect;
};

// The marker as the map draws it; `font` is the widget's font (the label
// uses 9-point type from its family).
MarkerSprite renderMarkerSprite(const MapMarker& marker, const QFont& font, qreal devicePixelRatio);

// A key that changes whenever the sprite would look different.
QString markerSpriteKey(const MapMarker& marker);
