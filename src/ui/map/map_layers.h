#pragma once

#include "shared/map/web_mercator.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

// A circle whose radius is in screen pixels, so it keeps its size at every zoom.
struct MapCircle {
    GeoCoordinate center;
    double radiusPixels = 0.0;
    QColor fill;
    QColor stroke;
    double strokeWidth = 0.0;
    // The markers' group it surrounds (MapMarker::group), -1 for none: the
    // circle goes while that group is inside a cluster.
    int group = -1;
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
    // Markers of one group (drawn spread around one place) join a cluster
    // together or not at all; -1 for none.
    int group = -1;
};

// Markers too close to tell apart at the zoom shown, drawn as one disc with their count.
struct MapCluster {
    // Where the disc is, on the unit square.
    QPointF unit;
    int count = 0;
    // The colour most of its markers have.
    QColor color;
    // Indexes into the markers, in marker order.
    QList<int> markers;
};
