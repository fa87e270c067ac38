#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Web Mercator (EPSG:3857) as slippy-map tile servers cut it: the world is a
// square of 256 × 2^zoom pixels, x growing east from longitude −180 and y
// growing south from latitude +85.0511.

struct GeoCoordinate {
    double latitude = 0.0;
    double longitude = 0.0;
    bool operator==(const GeoCoordinate&) const = default;
};

struct GeoBounds {
    double south = 0.0;
    double west = 0.0;
    double north = 0.0;
    double east = 0.0;
    bool operator==(const GeoBounds&) const = default;
};

// Where the map looks: its centre and a zoom level, fractional between levels.
struct MapCamera {
    GeoCoordinate center;
    double zoom = 0.0;
};

struct TileId {
    int z = 0;
    int x = 0;
    int y = 0;
    bool operator==(const TileId&) const = default;
};
size_t qHash(const TileId& tile, size_t seed = 0);

namespace WebMercator {

inline constexpr int kTileSize = 256;
// The latitude where the projected world becomes square.
inline constexpr double kMaxLatitude = 85.0511287798066;
inline constexpr double kMinZoom = 1.0;
inline constexpr double kMaxZoom = 19.0;

// Side of the world in pixels at the zoom.
double worldSize(double zoom);

// The coordinate as a point of the unit square (0,0 at the north-west corner).
QPointF toUnit(const GeoCoordinate& coordinate);
GeoCoordinate fromUnit(const QPointF& unit);

// The coordinate in world pixels at the zoom, and back.
QPointF project(const GeoCoordinate& coordinate, double zoom);
GeoCoordinate unproject(const QPointF& worldPixel, double zoom);

// Screen position (viewport top-left at 0,0) of a coordinate seen by the camera, and back.
QPointF toScreen(const MapCamera& camera, const QSizeF& viewport, const GeoCoordinate& coordinate);
GeoCoordinate fromScreen(const MapCamera& camera, const QSizeF& viewport, const QPointF& screen);

// The camera that shows the bounds as large as they fit inside the viewport
// less `margin` pixels on every side, centred on them; the zoom is kept
// between minZoom and maxZoom.
MapCamera fitBounds(const GeoBounds& bounds, const QSizeF& viewport, double margin, double minZoom = kMinZoom,
                    double maxZoom = kMaxZoom);

// The camera after zooming by `delta` levels around a screen point, which
// keeps showing the same place.
MapCamera zoomAround(const MapCamera& camera, const QSizeF& viewport, const QPointF& anchor, double delta,
                     double minZoom = kMinZoom, double maxZoom = kMaxZoom);

// The camera moved so that the content follows the pointer by `pixels`.
MapCamera panBy(const MapCamera& camera, const QSizeF& viewport, const QPointF& pixels);

// The level whose tiles are drawn at a fractional zoom.
int tileZoom(double zoom);

// A tile and where it is drawn on screen.
struct TilePlacement {
    TileId tile;
    QRectF rect;
};

// The tiles that cover the viewport at tileZoom(camera.zoom), nearest to the
// centre first. Columns wrap around the date line (the same tile may be drawn
// twice on a very wide view); rows outside the world are left out.
QList<TilePlacement> visibleTiles(const MapCamera& camera, const QSizeF& viewport);

// The template with {z}, {x} and {y} replaced.
QString tileUrl(const QString& urlTemplate, const TileId& tile);

} // namespace WebMercator
