/*
 * Checks the map's arithmetic without drawing anything: geographic coordinates to world pixels and
 * back, the camera's moves, and the choice of tiles for a view. World pixels grow with the zoom,
 * 256 px across at zoom 0 and doubling with each level; a camera of centre and zoom then places
 * them in a viewport. Most camera tests take a place, change the camera and look where toScreen
 * puts that place afterwards, so they rely on the projection tests holding first. No state is
 * shared between tests.
 */
#include "shared/map/web_mercator.h"

#include <QtTest>
#include <cmath>

// Lets the struct pass through QVariant, as addColumn and QFETCH need. It has to stand at global
// scope, before its first use there.
Q_DECLARE_METATYPE(GeoCoordinate)
Q_DECLARE_METATYPE(GeoBounds)

using namespace WebMercator;

class TestMapProjection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Known world-pixel positions of the tile pyramid, and the way back.
    void projectKnownPoints_data() {
        QTest::addColumn<GeoCoordinate>("coordinate");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("pixel");
        // The world is 256 px wide at zoom 0, so latitude and longitude 0 lie in its middle, at
        // 128.
        QTest::newRow("origin z0") << GeoCoordinate{0, 0} << 0.0 << QPointF(128, 128);
        QTest::newRow("north-west corner z1") << GeoCoordinate{kMaxLatitude, -180} << 1.0 << QPointF(0, 0);
        // At zoom 2 the world measures 256 × 4 = 1024 px, and its far corner is that very value.
        QTest::newRow("south-east corner z2")
            << GeoCoordinate{-kMaxLatitude, 180} << 2.0 << QPointF(1024, 1024);
        // Paris at zoom 10 lies in tile 518/352 (as the public tile servers number it).
        QTest::newRow("paris z10") << GeoCoordinate{48.8566, 2.3522} << 10.0
                                   << QPointF(518 * 256 + 176.8, 352 * 256 + 73.0);
    }
    void projectKnownPoints() {
        QFETCH(GeoCoordinate, coordinate);
        QFETCH(double, zoom);
        QFETCH(QPointF, pixel);
        const QPointF projected = project(coordinate, zoom);
        // One pixel of tolerance is allowed because the expected Paris position is only given to a
        // tenth of a pixel.
        QVERIFY2(std::abs(projected.x() - pixel.x()) < 1.0 && std::abs(projected.y() - pixel.y()) < 1.0,
                 qPrintable(QStringLiteral("%1,%2").arg(projected.x()).arg(projected.y())));
        // The way back starts from the computed pixel and not from the rounded one in the row, so
        // it can be held to 1e-9 degrees.
        const GeoCoordinate back = unproject(projected, zoom);
        QVERIFY(std::abs(back.latitude - coordinate.latitude) < 1e-9);
        QVERIFY(std::abs(back.longitude - coordinate.longitude) < 1e-9);
    }

    void latitudeBeyondTheWorldIsClamped() {
        // 89.9 degrees lies beyond kMaxLatitude and must land on the edge of the world, 0 at the
        // top, and 256 at the bottom for the southern one.
        QCOMPARE(project({89.9, 0}, 0).y(), 0.0);
        QCOMPARE(project({-89.9, 0}, 0).y(), 256.0);
    }

    void screenRoundTripAndZoomAroundAnchor() {
        const MapCamera camera{{-20.16, 57.5}, 12.3};
        const QSizeF viewport(800, 600);
        QCOMPARE(toScreen(camera, viewport, camera.center), QPointF(400, 300));
        const QPointF anchor(620, 120);
        // The place under the anchor before zooming; after zooming it must be found at the same
        // screen point.
        const GeoCoordinate under = fromScreen(camera, viewport, anchor);
        const MapCamera zoomed = zoomAround(camera, viewport, anchor, 1.5);
        // The last argument is a change and not a target: 12.3 + 1.5 = 13.8.
        QCOMPARE(zoomed.zoom, 13.8);
        const QPointF still = toScreen(zoomed, viewport, under);
        QVERIFY(std::abs(still.x() - anchor.x()) < 1e-6 && std::abs(still.y() - anchor.y()) < 1e-6);
        // Zoom stops at the limits.
        QCOMPARE(zoomAround(camera, viewport, anchor, 40).zoom, kMaxZoom);
    }

    void panMovesTheContentWithThePointer() {
        const MapCamera camera{{10, 20}, 8};
        const QSizeF viewport(400, 400);
        const GeoCoordinate place{10.05, 20.1};
        const QPointF before = toScreen(camera, viewport, place);
        const MapCamera moved = panBy(camera, viewport, {35, -12});
        const QPointF after = toScreen(moved, viewport, place);
        QVERIFY(std::abs(after.x() - before.x() - 35) < 1e-6);
        // The content moves by the drag itself, here 35 px right and 12 px up. A y change of -12
        // makes this sum zero.
        QVERIFY(std::abs(after.y() - before.y() + 12) < 1e-6);
    }

    // The fitted box touches the margin on its longer side and stays inside on the other.
    void fitBounds_data() {
        QTest::addColumn<GeoBounds>("bounds");
        QTest::addColumn<QSizeF>("viewport");
        // The bounds are given as south, west, north, east.
        QTest::newRow("wide box") << GeoBounds{-20.3, 57.3, -20.1, 57.8} << QSizeF(800, 600);
        QTest::newRow("tall box") << GeoBounds{48.80, 2.30, 48.95, 2.33} << QSizeF(500, 700);
        QTest::newRow("one client widened")
            << GeoBounds{48.8516, 2.3472, 48.8616, 2.3572} << QSizeF(640, 480);
    }
    void fitBounds() {
        QFETCH(GeoBounds, bounds);
        QFETCH(QSizeF, viewport);
        const double margin = 50;
        // The namespace is needed: inside the class the plain name means the test slot fitBounds,
        // which hides the function.
        const MapCamera camera = WebMercator::fitBounds(bounds, viewport, margin);
        const QPointF nw = toScreen(camera, viewport, {bounds.north, bounds.west});
        const QPointF se = toScreen(camera, viewport, {bounds.south, bounds.east});
        const double eps = 1e-6;
        QVERIFY(nw.x() >= margin - eps && nw.y() >= margin - eps);
        QVERIFY(se.x() <= viewport.width() - margin + eps && se.y() <= viewport.height() - margin + eps);
        // Touching means both edges sit on the margin: for 800 px and a margin of 50, the box runs
        // from 50 to 750.
        const bool touchesX =
            std::abs(nw.x() - margin) < 1e-4 && std::abs(se.x() - (viewport.width() - margin)) < 1e-4;
        const bool touchesY =
            std::abs(nw.y() - margin) < 1e-4 && std::abs(se.y() - (viewport.height() - margin)) < 1e-4;
        QVERIFY2(touchesX || touchesY, "the box should fill one side");
        // Centred.
        QVERIFY(std::abs((nw.x() + se.x()) / 2 - viewport.width() / 2) < 1e-6);
        QVERIFY(std::abs((nw.y() + se.y()) / 2 - viewport.height() / 2) < 1e-6);
    }

    void fitBoundsOfAPointStopsAtTheMaximumZoom() {
        // A box without size would fit at any zoom, so only the upper limit can stop it.
        const MapCamera camera = WebMercator::fitBounds({1, 2, 1, 2}, {300, 300}, 50);
        QCOMPARE(camera.zoom, kMaxZoom);
        QVERIFY(std::abs(camera.center.latitude - 1) < 1e-9);
    }

    void visibleTilesCoverTheViewNearestFirst() {
        // Slightly off the corner of four tiles: a 512 px view spans 3 × 3 tiles.
        const MapCamera camera{{10, 10}, 2};
        const QSizeF viewport(512, 512);
        const QList<TilePlacement> tiles = visibleTiles(camera, viewport);
        // At zoom 2 the centre lies near pixel 540, 483, so the view covers about 284 to 796
        // across and 227 to 739 down: columns 1 to 3 and rows 0 to 2.
        QCOMPARE(tiles.size(), 9);
        QCOMPARE(tiles.first().rect.size(), QSizeF(256, 256));
        // The first tile holds the middle of the view, which is what nearest first promises.
        QVERIFY(tiles.first().rect.contains(QPointF(256, 256)));
        QRectF covered;
        for (const TilePlacement& tile : tiles) {
            QVERIFY(tile.tile.z == 2 && tile.tile.x >= 0 && tile.tile.x < 4 && tile.tile.y >= 0 &&
                    tile.tile.y < 4);
            // Joins the tiles into their bounding box, which shows how far they reach but would
            // not show a gap; the count of nine above covers that.
            covered = covered.united(tile.rect);
        }
        QVERIFY(covered.contains(QRectF(0, 0, 512, 512)));
    }

    void visibleTilesWrapColumnsAndDropRowsOutsideTheWorld() {
        // At zoom 1 the whole world is 512 px: a 1024 px view sees it twice across.
        const QList<TilePlacement> tiles = visibleTiles({{0, 0}, 1}, {1024, 700});
        for (const TilePlacement& tile : tiles) {
            QVERIFY(tile.tile.x == 0 || tile.tile.x == 1);
            // The view reaches from -94 to 606 down, over rows -1 to 2. Rows do not wrap as
            // columns do, so -1 and 2 are dropped.
            QVERIFY(tile.tile.y == 0 || tile.tile.y == 1);
        }
        // Columns -1 … 2 wrap onto 0 and 1; rows 0 and 1.
        QCOMPARE(tiles.size(), 8);
    }

    void fractionalZoomScalesTheNearestLevel() {
        const QList<TilePlacement> tiles = visibleTiles({{0, 0}, 3.4}, {256, 256});
        QCOMPARE(tiles.first().tile.z, 3);
        // Tiles of level 3 are stretched by the remaining 0.4 of a level: 256 × 2^0.4 is about
        // 337.8 px.
        QVERIFY(std::abs(tiles.first().rect.width() - 256 * std::exp2(0.4)) < 1e-9);
    }

    void tileUrl() {
        QCOMPARE(WebMercator::tileUrl(QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"),
                                      TileId{7, 64, 42}),
                 QStringLiteral("https://tile.openstreetmap.org/7/64/42.png"));
    }
};

QTEST_GUILESS_MAIN(TestMapProjection)
#include "test_map_projection.moc"
