/*
 * Maps geographic coordinates to Web Mercator pixels and back, moves the map camera, and picks the
 * tiles to draw. Everything passes through the unit square: toUnit and fromUnit hold the
 * projection formulas, project and unproject scale them by the world size at a zoom, and the
 * screen functions add the viewport's offset. The camera functions are pure: each takes a camera
 * and returns a new one, so no state is shared.
 */
#include "shared/map/web_mercator.h"

#include <QHashFunctions>
#include <algorithm>
#include <cmath>
#include <numbers>

size_t qHash(const TileId& tile, size_t seed) {
    return qHashMulti(seed, tile.z, tile.x, tile.y);
}

namespace WebMercator {

double worldSize(double zoom) {
    return kTileSize * std::exp2(zoom);
}

// Latitude is clamped first because the logarithm grows without bound towards the poles. Longitude
// is not, so 190 gives an x above 1. The equator gives tan(π/4) = 1, whose logarithm is 0, hence y
// = 0.5.
QPointF toUnit(const GeoCoordinate& coordinate) {
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude);
    const double x = (coordinate.longitude + 180.0) / 360.0;
    const double phi = latitude * std::numbers::pi / 180.0;
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4.0 + phi / 2.0)) / (2.0 * std::numbers::pi);
    return {x, y};
}

// Inverse of toUnit: y = 0 gives n = π and latitude 85.0511, y = 0.5 gives the equator.
GeoCoordinate fromUnit(const QPointF& unit) {
    const double longitude = unit.x() * 360.0 - 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * unit.y());
    const double latitude = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
    return {latitude, longitude};
}

QPointF project(const GeoCoordinate& coordinate, double zoom) {
    return toUnit(coordinate) * worldSize(zoom);
}

GeoCoordinate unproject(const QPointF& worldPixel, double zoom) {
    return fromUnit(worldPixel / worldSize(zoom));
}

QPointF toScreen(const MapCamera& camera, const QSizeF& viewport, const GeoCoordinate& coordinate) {
    const QPointF center = project(camera.center, camera.zoom);
    return project(coordinate, camera.zoom) - center +
           QPointF(viewport.width() / 2.0, viewport.height() / 2.0);
}

GeoCoordinate fromScreen(const MapCamera& camera, const QSizeF& viewport, const QPointF& screen) {
    const QPointF center = project(camera.center, camera.zoom);
    return unproject(center + screen - QPointF(viewport.width() / 2.0, viewport.height() / 2.0), camera.zoom);
}

MapCamera fitBounds(const GeoBounds& bounds, const QSizeF& viewport, double margin, double minZoom,
                    double maxZoom) {
    const QPointF northWest = toUnit({bounds.north, bounds.west});
    const QPointF southEast = toUnit({bounds.south, bounds.east});
    // The middle is taken in projected space, since Mercator stretches latitude and the mean of
    // north and south would sit off centre on screen.
    const QPointF centerUnit = (northWest + southEast) / 2.0;
    const double spanX = std::abs(southEast.x() - northWest.x());
    const double spanY = std::abs(southEast.y() - northWest.y());
    // At least one pixel remains, so a margin wider than the viewport cannot make the divisor zero
    // or negative.
    const double width = std::max(1.0, viewport.width() - 2.0 * margin);
    const double height = std::max(1.0, viewport.height() - 2.0 * margin);
    double zoom = maxZoom;
    // The world size that makes the larger relative span fill its side.
    const double needed =
        std::max(spanX > 0 ? spanX * kTileSize / width : 0.0, spanY > 0 ? spanY * kTileSize / height : 0.0);
    // A span of 0.25 over 1024 pixels needs 0.25 × 256 / 1024 = 0.0625, so zoom 4, where the world
    // is 4096 pixels wide. Bounds that are a single point need nothing and keep maxZoom.
    if (needed > 0)
        zoom = -std::log2(needed);
    return {fromUnit(centerUnit), std::clamp(zoom, minZoom, maxZoom)};
}

MapCamera zoomAround(const MapCamera& camera, const QSizeF& viewport, const QPointF& anchor, double delta,
                     double minZoom, double maxZoom) {
    const double zoom = std::clamp(camera.zoom + delta, minZoom, maxZoom);
    // Read with the old camera, before the new zoom applies. As the zoom is already clamped,
    // zooming further at a limit leaves the centre where it was.
    const GeoCoordinate under = fromScreen(camera, viewport, anchor);
    // Keep `under` below the anchor: the new centre is the anchor's offset
    // from the middle, measured at the new zoom, away from it.
    const QPointF offset = anchor - QPointF(viewport.width() / 2.0, viewport.height() / 2.0);
    const QPointF center = project(under, zoom) - offset;
    return {unproject(center, zoom), zoom};
}

MapCamera panBy(const MapCamera& camera, const QSizeF& viewport, const QPointF& pixels) {
    Q_UNUSED(viewport);
    const double size = worldSize(camera.zoom);
    QPointF center = project(camera.center, camera.zoom) - pixels;
    // Longitude wraps; latitude stops at the world's edge.
    center.setX(std::fmod(std::fmod(center.x(), size) + size, size));
    center.setY(std::clamp(center.y(), 0.0, size));
    return {unproject(center, camera.zoom), camera.zoom};
}

int tileZoom(double zoom) {
    return int(std::clamp(std::round(zoom), kMinZoom, kMaxZoom));
}

// Tiles of the nearest whole level are stretched to the fractional zoom: at 3.4, level 3 tiles are
// drawn about 338 pixels wide instead of 256.
QList<TilePlacement> visibleTiles(const MapCamera& camera, const QSizeF& viewport) {
    const int z = tileZoom(camera.zoom);
    const double scale = std::exp2(camera.zoom - z);
    const double tileSide = kTileSize * scale;
    const int count = 1 << z;
    // Top-left of the viewport in world pixels at the drawn zoom.
    const QPointF center = project(camera.center, camera.zoom);
    const QPointF origin = center - QPointF(viewport.width() / 2.0, viewport.height() / 2.0);
    const int firstX = int(std::floor(origin.x() / tileSide));
    // Ceil minus one leaves out a tile that only touches the right edge: from origin 0, 512 pixels
    // of 256-pixel tiles give columns 0 and 1.
    const int lastX = int(std::ceil((origin.x() + viewport.width()) / tileSide)) - 1;
    const int firstY = std::max(0, int(std::floor(origin.y() / tileSide)));
    const int lastY = std::min(count - 1, int(std::ceil((origin.y() + viewport.height()) / tileSide)) - 1);
    QList<TilePlacement> tiles;
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            const QRectF rect(x * tileSide - origin.x(), y * tileSide - origin.y(), tileSide, tileSide);
            // The id wraps (column -1 of 8 becomes 7) while the rectangle keeps the unwrapped
            // column, so the tile is drawn beyond the date line.
            tiles.append({{z, ((x % count) + count) % count, y}, rect});
        }
    }
    const QPointF middle(viewport.width() / 2.0, viewport.height() / 2.0);
    // Squared distances suffice for ordering, and the stable sort keeps row order between equally
    // distant tiles.
    std::stable_sort(tiles.begin(), tiles.end(), [&](const TilePlacement& a, const TilePlacement& b) {
        const QPointF da = a.rect.center() - middle;
        const QPointF db = b.rect.center() - middle;
        return QPointF::dotProduct(da, da) < QPointF::dotProduct(db, db);
    });
    return tiles;
}

QString tileUrl(const QString& urlTemplate, const TileId& tile) {
    QString url = urlTemplate;
    url.replace(QLatin1String("{z}"), QString::number(tile.z));
    url.replace(QLatin1String("{x}"), QString::number(tile.x));
    url.replace(QLatin1String("{y}"), QString::number(tile.y));
    return url;
}

} // namespace WebMercator
