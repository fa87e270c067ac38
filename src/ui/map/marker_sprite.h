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
// uses 9-point type from its family). Without its label when another one
// already covers that place.
MarkerSprite renderMarkerSprite(const MapMarker& marker, const QFont& font, qreal devicePixelRatio,
                                bool withLabel = true);

// Where the label goes, relative to the marker's position, without drawing anything.
QRectF markerLabelRect(const MapMarker& marker, const QFont& font);

// A key that changes whenever the sprite would look different.
QString markerSpriteKey(const MapMarker& marker, bool withLabel = true);

// A cluster's disc: its colour, a white rim and the count; the pixmap is centred on its position.
QPixmap renderClusterSprite(const QColor& color, int count, const QFont& font, qreal devicePixelRatio);
// Side of a cluster's disc, a little larger for more markers.
double clusterDiameter(int count);
// A ring around a disc of that diameter, showing the marker belongs to the selection.
QPixmap renderSelectionRing(double discDiameter, qreal devicePixelRatio);
