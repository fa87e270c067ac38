// The client map on an offscreen display: its camera, its markers under the
// mouse, the keyboard and assistive technology, and its tiles against
// loopback tile servers (user agent, disk cache, a server that fails).
#include "deferred_http_server.h"
#include "domain/l10n/translations.h"
#include "domain/route_planning/operator_colors.h"
#include "fake_http_server.h"
#include "screenshot_looks.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/map/slippy_map.h"
#include "ui/map/tile_loader.h"
#include "ui/route_planning/client_map.h"
#include "ui/theme/material_colors.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The pixel checks tell a drawn tile from a missing one by this colour: a tile shows it where
// there is no line, a missing tile shows grey.
const QColor kLand(0xF2, 0xEF, 0xE9);

// A plain tile: land colour and a faint grid.
QByteArray tilePng() {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(kLand);
    QPainter painter(&image);
    painter.setPen(QColor(0xDD, 0xD8, 0xCF));
    for (int i = 0; i < 256; i += 64) {
        painter.drawLine(i, 0, i, 255);
        painter.drawLine(0, i, 255, i);
    }
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 5));
    painter.drawLine(0, 180, 255, 120);
    // The painter must be finished before the image it paints on is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

FakeResponse tileResponse() {
    FakeResponse response(200, tilePng(), "image/png");
    // Lets the disk cache treat a tile as fresh for a day (86400 seconds), so a second view can
    // show it without asking the server again.
    response.extraHeaders = {{"Cache-Control", "public, max-age=86400"}};
    return response;
}

Client located(const QString& id, const QString& name, double lat, double lng, int machines) {
    Client c;
    c.clientId = id;
    c.name = name;
    c.latitude = lat;
    c.longitude = lng;
    c.machineCount = machines;
    return c;
}

Machine machine(const QString& serial, const QString& clientId) {
    Machine m;
    m.serialNumber = serial;
    m.clientId = clientId;
    return m;
}

// Year and week are fixed to week 10 of 2026, the same as in the planning states built below; a
// route of another week would not belong to them.
RouteModel route(const QString& id, const QString& op, QStringList machines) {
    RouteModel r;
    r.companyId = QStringLiteral("co");
    r.routeId = id;
    r.employeeId = op;
    r.year = 2026;
    r.weekNumber = 10;
    r.machineIds = std::move(machines);
    return r;
}

// A week like the demo data: four operators around Mauritius, a building
// shared by two clients (one group circle), a client split between two
// operators, unassigned clients and one without coordinates.
PlanningState demoWeek() {
    const QList<Operator> ops{{"op-ana", "Ana Ramdhun"},
                              {"op-ben", "Benoît Lagesse"},
                              {"op-chl", "Chloé Appadoo"},
                              {"op-dev", "Devesh Ramsamy"}};
    // Tests depend on this order, since markers follow it: Moka is marker 2 and Curepipe marker 3.
    // Caudan and Tour stand about a hundred metres apart, which makes them the shared building.
    QList<Client> clients{
        located("client-caudan", "Caudan Waterfront", -20.1609, 57.4977, 3),
        located("client-tour", "Tour Maurice", -20.16120, 57.49790, 2),
        located("client-moka", "Moka Business Park", -20.2330, 57.5760, 2),
        located("client-curepipe", "Curepipe Pharmacie", -20.3160, 57.5260, 1),
        located("client-vacoas", "Vacoas Garage", -20.2980, 57.4780, 1),
        located("client-tamarin", "Tamarin Surf Shop", -20.3250, 57.3770, 1),
        located("client-rosebelle", "Rose Belle Hôpital", -20.4000, 57.5970, 2),
        located("client-souillac", "Souillac Marché", -20.5170, 57.5160, 1),
        located("client-rochebois", "Roche Bois Usine", -20.1380, 57.5210, 1),
    };
    // The client without coordinates has to stay last: the tests of the empty map take the last
    // client of this week.
    Client nowhere;
    nowhere.clientId = "client-nowhere";
    nowhere.name = "Sans adresse";
    clients.append(nowhere);
    // Serial numbers are the client identifier, "-m" and a number from 0, so Caudan's three
    // machines end in m0, m1 and m2. The routes below refer to them by these names.
    QList<Machine> machines;
    for (const Client& c : clients)
        for (int i = 0; i < c.machineCount; ++i)
            machines.append(machine(c.clientId + "-m" + QString::number(i), c.clientId));
    // Caudan is split here: two machines go to op-ana and the third to op-ben. Souillac and Roche
    // Bois are in no route, and the second machine of Rose Belle is left out as well.
    const QList<RouteModel> routes{
        route("r-ana", "op-ana", {"client-caudan-m0", "client-caudan-m1"}),
        route("r-ben", "op-ben",
              {"client-caudan-m2", "client-tour-m0", "client-tour-m1", "client-moka-m0", "client-moka-m1"}),
        route("r-chl", "op-chl", {"client-curepipe-m0", "client-vacoas-m0", "client-rosebelle-m0"}),
        route("r-dev", "op-dev", {"client-tamarin-m0"}),
    };
    return PlanningState(2026, 10, ops, clients, machines, routes);
}

// A week of the large data set's size: `count` clients scattered around
// twelve towns of Mauritius (about 6 % of a degree around each), one to
// three machines each, forty operators, one client in eight unplanned, one
// in fifteen standing next to the previous one.
PlanningState largeWeek(int count) {
    // These points hold the latitude in x and the longitude in y.
    const QList<QPointF> towns{{-20.1619, 57.4989}, {-20.0130, 57.5810}, {-20.2650, 57.4790},
                               {-20.1890, 57.7150}, {-20.4080, 57.7000}, {-20.1380, 57.5210},
                               {-20.2330, 57.5760}, {-20.3160, 57.5260}, {-20.2980, 57.4780},
                               {-20.3250, 57.3770}, {-20.4000, 57.5970}, {-20.5170, 57.5160}};
    QList<Operator> ops;
    QList<RouteModel> routes;
    for (int o = 0; o < 40; ++o) {
        ops.append({QStringLiteral("op-%1").arg(o), QStringLiteral("Opérateur %1").arg(o)});
        routes.append(route(QStringLiteral("r-%1").arg(o), ops.last().employeeId, {}));
    }
    // A fixed seed gives the same week at every run, so a failure can be repeated. The unsigned
    // arithmetic wraps around by definition. The low 8 bits are dropped and the other 24 divided
    // by 2^24, which gives a number from 0 up to but not including 1.
    quint32 seed = 2026;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    QList<Client> clients;
    QList<Machine> machines;
    for (int c = 0; c < count; ++c) {
        const int town = int(next() * towns.size()) % int(towns.size());
        // Client 15, for example, stands 0.0001 degree north and east of client 14. The test on c
        // keeps the first client from looking for a previous one.
        const bool neighbour = c > 0 && c % 15 == 0;
        Client client = located(
            QStringLiteral("client-%1").arg(c), QStringLiteral("Boutique %1").arg(c),
            neighbour ? *clients.last().latitude + 0.0001 : towns[town].x() + (next() * 2 - 1) * 0.06,
            neighbour ? *clients.last().longitude + 0.0001 : towns[town].y() + (next() * 2 - 1) * 0.06,
            1 + c % 3);
        client.zoneId = QStringLiteral("zone-%1").arg(town);
        for (int m = 0; m < client.machineCount; ++m) {
            machines.append(machine(QStringLiteral("SN-%1-%2").arg(c).arg(m), client.clientId));
            // Clients 0, 8, 16 and so on have machines but no route. The others spread theirs over
            // consecutive operators: client 5 in town 2 has three machines, and 2 * 3 + 2 + m puts
            // them in routes 8, 9 and 10. The highest index is 33 + 2 + 2 = 37, so the last two
            // operators have no work.
            if (c % 8 != 0)
                routes[(town * 3 + c % 3 + m) % 40].machineIds.append(machines.last().serialNumber);
        }
        clients.append(client);
    }
    return PlanningState(2026, 10, ops, clients, machines, routes);
}

// Without this, tiles left by an earlier test would be read from disk and the requests counted
// would be too few.
void clearTileCache() {
    QDir(TileLoader::cacheDirectory()).removeRecursively();
}

// The tiles the map shows now, without duplicates.
QSet<TileId> visibleTileIds(const SlippyMap& map) {
    QSet<TileId> ids;
    for (const auto& placement : WebMercator::visibleTiles(map.camera(), map.size()))
        ids.insert(placement.tile);
    return ids;
}

// True once the loader holds a picture for every tile in view. The tests poll it while the event
// loop runs, and need it before they compare pixels, as a missing tile is painted grey.
bool allTilesDrawn(const SlippyMap& map) {
    for (const TileId& id : visibleTileIds(map))
        if (map.tileLoader()->tile(id).isNull())
            return false;
    return true;
}

// A point of the map far from every marker and circle.
QPoint emptySpot(const SlippyMap& map) {
    for (int y = 10; y < map.height() - 60; y += 17)
        for (int x = 10; x < map.width() - 60; x += 17) {
            bool clear = true;
            for (int i = 0; i < map.markers().size() && clear; ++i)
                clear = !map.markerRect(i).adjusted(-60, -60, 60, 60).contains(QPointF(x, y));
            if (clear)
                return {x, y};
        }
    return {};
}

} // namespace

class TestClientMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_client_map");
        // A tile address set in the developer's environment must not compete with the loopback
        // address stored next.
        qunsetenv("TAVO_TILE_URL");
        m_tiles.respond(tileResponse());
        QSettings().setValue(QStringLiteral("map/tile_url"),
                             m_tiles.baseUrl(QStringLiteral("/tiles/{z}/{x}/{y}.png")));
    }
    void init() {
        // Both have to be emptied before each test: the disk cache decides which tiles are
        // requested, and the server's log is what the tests count.
        clearTileCache();
        m_tiles.clear();
        Theme::apply(*qApp, Theme::Mode::Light);
        installTranslations(QLocale(QStringLiteral("en")));
    }

    void tilesCarryTheUserAgentAndComeFromTheDiskCacheNextTime() {
        // Kept outside the block, to be compared after the first view is gone.
        int firstViewRequests = 0;
        {
            // The first view lives in a block of its own: once it is destroyed, the disk is the
            // one place the second view can get its tiles from.
            ClientMap view;
            view.resize(700, 500);
            view.setData(demoWeek(), {}, {}, {});
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QTRY_VERIFY_WITH_TIMEOUT(allTilesDrawn(*view.map()), 10000);
            firstViewRequests = int(m_tiles.requests().size());
            // One request for each tile in view: none is asked for twice, and none outside the
            // view is fetched.
            QCOMPARE(firstViewRequests, int(visibleTileIds(*view.map()).size()));
            for (const RecordedRequest& request : m_tiles.requests()) {
                QCOMPARE(request.header("user-agent"), QByteArray("TavoPlin/1.0 (com.tavoplin.TavoPlin)"));
                QVERIFY(request.path.startsWith("/tiles/"));
            }
            // The tiles are drawn: no grey left where there are no markers.
            const QPoint spot = emptySpot(*view.map());
            QCOMPARE(view.map()->grab().toImage().pixelColor(spot), kLand);
        }
        // A new view of the same week asks nothing: the cached tiles are still fresh.
        ClientMap again;
        again.resize(700, 500);
        again.setData(demoWeek(), {}, {}, {});
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QTRY_VERIFY_WITH_TIMEOUT(allTilesDrawn(*again.map()), 10000);
        QCOMPARE(int(m_tiles.requests().size()), firstViewRequests);
    }

    void aFewTilesInFlightAndThoseScrolledAwayDropped() {
        DeferredHttpServer slow;
        slow.setAutomatic(false);
        slow.setHandler([](const RecordedRequest&) { return tileResponse(); });
        // The address is in force just while the map is constructed and is put back right after.
        // This relies on the map reading it in its constructor, and it keeps the slow server out
        // of the tests that follow.
        QSettings().setValue(QStringLiteral("map/tile_url"),
                             slow.baseUrl(QStringLiteral("/t/{z}/{x}/{y}.png")));
        SlippyMap map;
        QSettings().setValue(QStringLiteral("map/tile_url"),
                             m_tiles.baseUrl(QStringLiteral("/tiles/{z}/{x}/{y}.png")));
        map.resize(800, 600);
        map.setCamera({{-20.2, 57.5}, 11});
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QTRY_COMPARE_WITH_TIMEOUT(slow.requests().size(), qsizetype(TileLoader::kMaxInFlight), 5000);
        // The limit has been reached; the pause shows that no further request goes out while all
        // the replies are held.
        QTest::qWait(200);
        QCOMPARE(slow.requests().size(), qsizetype(TileLoader::kMaxInFlight));
        // Far away: the four held tiles are no longer wanted, four new ones go out.
        map.setCamera({{48.85, 2.35}, 11});
        // The server still holds its replies, so the new requests can go out only if the loader
        // gave up the ones no longer needed.
        QTRY_COMPARE_WITH_TIMEOUT(slow.requests().size(), qsizetype(2 * TileLoader::kMaxInFlight), 5000);
        QCOMPARE(map.tileLoader()->inFlightCount(), TileLoader::kMaxInFlight);
        const QSet<TileId> now = visibleTileIds(map);
        // The requests after the first batch must all be for tiles now in view. Splitting a path
        // such as /t/11/1037/704.png gives an empty part, "t", the zoom, x and y, so the numbers
        // start at part 2, and chopped(4) takes ".png" off the last.
        for (qsizetype i = TileLoader::kMaxInFlight; i < slow.requests().size(); ++i) {
            const QList<QByteArray> parts = slow.requests()[i].path.split('/');
            QVERIFY(now.contains(TileId{parts[2].toInt(), parts[3].toInt(), parts[4].chopped(4).toInt()}));
        }
        slow.setAutomatic(true, 10);
        // From here on the server answers, and the rest of the view must fill up although a few
        // tiles at a time are requested.
        slow.release();
        QTRY_VERIFY_WITH_TIMEOUT(allTilesDrawn(map), 10000);
    }

    void aFailingTileServerLeavesGreyAndIsNotHammered() {
        FakeHttpServer broken;
        broken.respond(FakeResponse(503, "busy", "text/plain"));
        QSettings().setValue(QStringLiteral("map/tile_url"),
                             broken.baseUrl(QStringLiteral("/{z}/{x}/{y}.png")));
        // The view is built while the failing address is set, and the working one is put back
        // directly afterwards for the tests that follow.
        ClientMap view;
        QSettings().setValue(QStringLiteral("map/tile_url"),
                             m_tiles.baseUrl(QStringLiteral("/tiles/{z}/{x}/{y}.png")));
        view.resize(700, 500);
        view.setData(demoWeek(), {}, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const qsizetype tiles = visibleTileIds(*view.map()).size();
        QTRY_COMPARE_WITH_TIMEOUT(broken.requests().size(), tiles, 10000);
        // The count is settled only when no request is left open; the redraws below are then
        // measured against tiles that have all failed.
        QTRY_COMPARE_WITH_TIMEOUT(view.map()->tileLoader()->inFlightCount(), 0, 5000);
        // Redraws and small moves ask again for nothing that just failed.
        for (int i = 0; i < 5; ++i) {
            view.map()->update();
            QTest::qWait(50);
        }
        QCOMPARE(broken.requests().size(), tiles);
        const QPoint spot = emptySpot(*view.map());
        QCOMPARE(view.map()->grab().toImage().pixelColor(spot), MaterialColors::grey(300));
        // The attribution has to stay on screen even when no tile could be drawn.
        QVERIFY(view.map()->findChild<QLabel*>(QStringLiteral("mapAttribution"))->isVisible());
    }

    void theCameraFitsOnceAndStaysThroughRedraws() {
        const PlanningState week = demoWeek();
        ClientMap view;
        view.resize(800, 600);
        view.setData(week, {}, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SlippyMap* map = view.map();
        const MapCamera fitted = map->camera();
        // Every client is inside the view, at least the 50 px margin from its edges.
        const QRectF inner = QRectF(map->rect()).adjusted(49, 49, -49, -49);
        for (const Client& client : week.clientsWithCoords())
            QVERIFY(inner.contains(
                WebMercator::toScreen(fitted, map->size(), {*client.latitude, *client.longitude})));

        map->setFocus();
        // One key press pans to the east and the next zooms in by one level, so a second fit would
        // show in the centre as well as in the zoom.
        QTest::keyClick(map, Qt::Key_Right);
        QTest::keyClick(map, Qt::Key_Plus);
        const MapCamera moved = map->camera();
        QCOMPARE(moved.zoom, fitted.zoom + 1);
        QVERIFY(moved.center.longitude > fitted.center.longitude);

        // Pending changes, a selection and an operator filter all change the markers on show, and
        // then a new state object takes the first one's place. None of these may move the camera.
        PendingChanges pending;
        pending.set(QStringLiteral("client-moka-m0"), QStringLiteral("op-dev"));
        view.setData(week, pending, QStringLiteral("client-moka"), QStringLiteral("op-dev"));
        view.setData(week.copyWith({}), {}, {}, {});
        QCOMPARE(map->camera().center, moved.center);
        QCOMPARE(map->camera().zoom, moved.zoom);

        // A new view fits again.
        ClientMap fresh;
        fresh.resize(800, 600);
        fresh.setData(week, {}, {}, {});
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(fresh.map()->camera().zoom, fitted.zoom);
        QCOMPARE(fresh.map()->camera().center, fitted.center);
    }

    // The attribution screen's body: the map, a divider and the table side
    // by side, shown per view mode as the screen does. Each switch fits the
    // clients again, for the size the map has once its layout settled,
    // whatever the user moved before.
    void switchingViewModeFitsTheClientsAgain_data() {
        QTest::addColumn<QStringList>("modes"); // the first is the starting mode
        QTest::newRow("map, table, map") << QStringList{"map", "table", "map"};
        QTest::newRow("split, table, split") << QStringList{"split", "table", "split"};
        QTest::newRow("split, table, map") << QStringList{"split", "table", "map"};
        QTest::newRow("map, table, split") << QStringList{"map", "table", "split"};
        QTest::newRow("split, map") << QStringList{"split", "map"};
    }
    void switchingViewModeFitsTheClientsAgain() {
        QFETCH(QStringList, modes);
        const PlanningState week = demoWeek();
        QWidget body;
        auto* view = new ClientMap(&body);
        auto* divider = new QFrame(&body);
        divider->setFrameShape(QFrame::VLine);
        auto* table = new QWidget(&body);
        auto* row = new QHBoxLayout(&body);
        row->addWidget(view, 1);
        row->addWidget(divider);
        row->addWidget(table, 1);
        // Sets which of the three widgets are shown and then asks for a new fit, even in table
        // mode, where the map is hidden. The layout has not run yet at that moment, so the map
        // still has its old size and the fit has to be made for the size it gets afterwards.
        const auto showMode = [&](const QString& mode) {
            view->setVisible(mode != QLatin1String("table"));
            divider->setVisible(mode == QLatin1String("split"));
            table->setVisible(mode != QLatin1String("map"));
            view->fitBoundsAgain();
        };
        body.resize(1000, 600);
        view->setData(week, {}, {}, {});
        showMode(modes.first());
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        SlippyMap* map = view->map();
        QTest::qWait(50);
        const MapCamera fitted = map->camera();

        // The user pans and zooms.
        map->setFocus();
        QTest::keyClick(map, Qt::Key_Right);
        QTest::keyClick(map, Qt::Key_Plus);
        QCOMPARE(map->camera().zoom, fitted.zoom + 1);

        // No events are processed between the switches, so the fits asked for along the way must
        // not spoil the one for the last mode.
        for (const QString& mode : modes.mid(1))
            showMode(mode);
        QTest::qWait(100); // the layout settles and the map draws a frame
        // Worked out from the size the map has now, with the 50 px margin: a fit made for the size
        // before the switch would give another zoom or centre.
        const MapCamera expected =
            WebMercator::fitBounds(calculateBounds(week.clientsWithCoords()), map->size(), 50);
        QCOMPARE(map->camera().zoom, expected.zoom);
        QCOMPARE(map->camera().center, expected.center);
        const QRectF inner = QRectF(map->rect()).adjusted(49, 49, -49, -49);
        for (const Client& client : week.clientsWithCoords())
            QVERIFY(inner.contains(
                WebMercator::toScreen(map->camera(), map->size(), {*client.latitude, *client.longitude})));
    }

    // A pan only shifts the picture drawn before it, as long as the move stays
    // within the part drawn beyond the edges; past it, or after new data, the
    // picture is drawn again. Either way it must match a map drawn afresh there.
    void aPannedMapLooksLikeOneDrawnThere_data() {
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<bool>("newData"); // another client selected after the pan
        // A planted fault: the panned map loses one marker. The comparison
        // must see it, or its tolerance would let a missing marker pass.
        QTest::addColumn<bool>("markerLost");
        // On a map of 700 by 500, a move of 37 by 23 px stays within the picture already drawn,
        // while 420 by 310 px goes past it.
        QTest::newRow("small drag") << QPointF(37, -23) << false << false;
        QTest::newRow("beyond the drawn border") << QPointF(-420, 310) << false << false;
        QTest::newRow("small drag, then new data") << QPointF(37, -23) << true << false;
        QTest::newRow("beyond the border, then new data") << QPointF(-420, 310) << true << false;
        QTest::newRow("planted: a marker lost") << QPointF(37, -23) << false << true;
        QTest::newRow("planted: a marker lost, then new data") << QPointF(37, -23) << true << true;
    }
    void aPannedMapLooksLikeOneDrawnThere() {
        QFETCH(QPointF, pan);
        QFETCH(bool, newData);
        QFETCH(bool, markerLost);
        const PlanningState week = demoWeek();
        ClientMap panned;
        ClientMap fresh;
        // With new data, the map drawn afresh has it from the start.
        const QString later = newData ? QStringLiteral("client-caudan") : QStringLiteral("client-moka");
        for (ClientMap* view : {&panned, &fresh}) {
            view->resize(700, 500);
            // Moka is selected in the panned map at first. The fresh map gets the final selection
            // at once, so it has no earlier picture to reuse for its markers.
            view->setData(week, {}, view == &fresh ? later : QStringLiteral("client-moka"), {});
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
            QTRY_VERIFY_WITH_TIMEOUT(allTilesDrawn(*view->map()), 10000);
        }
        const QImage before = panned.map()->grab().toImage();
        // The camera is worked out once and given to both maps, so that any difference left comes
        // from the drawing and not from the position.
        const MapCamera moved = WebMercator::panBy(panned.map()->camera(), panned.map()->size(), pan);
        panned.map()->setCamera(moved);
        fresh.map()->setCamera(moved);
        // Both maps need all their tiles first, or a tile that came late would count as a
        // difference.
        for (ClientMap* view : {&panned, &fresh})
            QTRY_VERIFY_WITH_TIMEOUT(allTilesDrawn(*view->map()), 10000);
        if (newData) {
            // The tiles drawn before stay under the new markers.
            panned.map()->grab();
            panned.setData(week, {}, later, {});
        }
        if (markerLost) {
            // The first marker on screen drawn on its own, outside any building's circle.
            SlippyMap* map = panned.map();
            QList<MapMarker> markers = map->markers();
            // A marker in a circle or a cluster is not drawn by itself, and one near the edge may
            // be cut off, so taking either away could go unseen. The marker's offset in this
            // copied list equals its index in the map, which clusterOfMarker() needs.
            const auto lost = std::find_if(markers.begin(), markers.end(), [&](const MapMarker& marker) {
                const int index = int(&marker - markers.data());
                return marker.group < 0 && !marker.selected && map->clusterOfMarker(index) < 0 &&
                       QRectF(map->rect()).adjusted(20, 20, -20, -20).contains(
                           WebMercator::toScreen(map->camera(), map->size(), marker.position));
            });
            QVERIFY(lost != markers.end());
            markers.erase(lost);
            // Given to the inner map directly, since setData() would build the full list of
            // markers again.
            map->setMarkers(markers);
        }
        const QImage after = panned.map()->grab().toImage();
        const QImage expected = fresh.map()->grab().toImage();
        QCOMPARE(after.size(), expected.size());
        // Pixels that differ plainly: rounding of sub-pixel positions may move
        // an antialiased edge by a pixel, which only shades it.
        const auto differing = [](const QImage& a, const QImage& b) {
            int count = 0;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y);
                    const QRgb q = b.pixel(x, y);
                    count += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))}) > 64;
                }
            }
            return count;
        };
        // Well under the area of the smallest marker without its label.
        constexpr int kTolerance = 60;
        const int found = differing(after, expected);
        if (markerLost)
            QVERIFY2(found >= kTolerance, qPrintable(QString::number(found)));
        else
            QVERIFY2(found < kTolerance, qPrintable(QString::number(found)));
        // And the pan did move the picture.
        int shifted = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                shifted += after.pixel(x, y) != before.pixel(x, y);
        QVERIFY(shifted > after.width() * after.height() / 50);
    }

    // Hidden by its screen (the table view), the map keeps what it is given
    // and shows the latest of it once shown again.
    void aHiddenMapShowsItsLatestDataWhenShown() {
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* view = new ClientMap(&screen);
        layout->addWidget(view);
        screen.resize(700, 500);
        view->hide();
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const PlanningState week = demoWeek();
        // Two sets of data arrive while the map is hidden, with different selections, so the test
        // can tell whether the later one is shown.
        view->setData(week, {}, QStringLiteral("client-moka"), {});
        view->setData(week, {}, QStringLiteral("client-caudan"), {});
        view->show();
        // Read straight after show(), with no event processed in between: the markers must be up
        // to date as soon as the map is visible.
        const QList<MapMarker>& markers = view->map()->markers();
        QCOMPARE(markers.size(), week.clientsWithCoords().size());
        const auto selected = std::find_if(markers.cbegin(), markers.cend(),
                                           [](const MapMarker& marker) { return marker.selected; });
        QVERIFY(selected != markers.cend());
        QCOMPARE(selected->id, QStringLiteral("client-caudan"));
    }

    void zoomButtonsStepAroundTheCentre() {
        ClientMap view;
        view.resize(600, 400);
        view.setData(demoWeek(), {}, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const MapCamera before = view.map()->camera();
        QTest::mouseClick(view.map()->zoomInButton(), Qt::LeftButton);
        QCOMPARE(view.map()->camera().zoom, before.zoom + 1);
        QCOMPARE(view.map()->camera().center, before.center);
        // One step in and two steps out leave the zoom one level below where it began.
        QTest::mouseClick(view.map()->zoomOutButton(), Qt::LeftButton);
        QTest::mouseClick(view.map()->zoomOutButton(), Qt::LeftButton);
        QCOMPARE(view.map()->camera().zoom, before.zoom - 1);
        QCOMPARE(view.map()->zoomInButton()->accessibleName(), QStringLiteral("Zoom in"));
    }

    void clicksTabAndEnterTapClients() {
        ClientMap view;
        // Large enough that no two clients of the week form a cluster.
        view.resize(1200, 900);
        view.setData(demoWeek(), {}, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SlippyMap* map = view.map();
        QSignalSpy taps(&view, &ClientMap::clientTapped);
        // The position of Moka in the list of demoWeek(), confirmed by the check on the next line.
        const int moka = 2;
        QCOMPARE(map->markers()[moka].id, QStringLiteral("client-moka"));
        QTest::mouseClick(map, Qt::LeftButton, {}, map->markerRect(moka).center().toPoint());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.takeFirst().at(0).toString(), QStringLiteral("client-moka"));
        // A drag is not a tap.
        const QPoint start = map->markerRect(moka).center().toPoint();
        // The pointer travels 50 px between press and release, starting on a marker, which has to
        // be taken as a pan although the press alone looks like a tap.
        QTest::mousePress(map, Qt::LeftButton, {}, start);
        QTest::mouseMove(map, start + QPoint(40, 30));
        QTest::mouseRelease(map, Qt::LeftButton, {}, start + QPoint(40, 30));
        QCOMPARE(taps.size(), 0);

        // Tab walks the markers in client order, Enter taps the focused one.
        view.window()->activateWindow();
        // Focus is dropped first, so that setFocus() really brings it in again. Arriving by Tab
        // puts it on the first marker.
        map->clearFocus();
        map->setFocus(Qt::TabFocusReason);
        QCOMPARE(map->focusedMarker(), 0);
        QTest::keyClick(map, Qt::Key_Tab);
        QTest::keyClick(map, Qt::Key_Tab);
        QCOMPARE(map->focusedMarker(), 2);
        QTest::keyClick(map, Qt::Key_Return);
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.takeFirst().at(0).toString(), QStringLiteral("client-moka"));
        QTest::keyClick(map, Qt::Key_Backtab);
        QCOMPARE(map->focusedMarker(), 1);
        // Past the last marker Tab leaves the map for its buttons.
        map->setFocusedMarker(int(map->markers().size()) - 1);
        QTest::keyClick(map, Qt::Key_Tab);
        QVERIFY(!map->hasFocus());
    }

    void markersAreNamedButtonsForAssistiveTechnology() {
        ClientMap view;
        view.resize(900, 650);
        const PlanningState week = demoWeek();
        view.setData(week, {}, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The children of this interface are the markers in client order, then any clusters, then
        // the buttons. Screen readers rely on indexOfChild() and child() agreeing, which the loop
        // below checks for every marker.
        QAccessibleInterface* map = QAccessible::queryAccessibleInterface(view.map());
        QVERIFY(map);
        QCOMPARE(map->text(QAccessible::Name), QStringLiteral("Map"));
        const QList<Client> located = week.clientsWithCoords();
        QVERIFY(map->childCount() >= located.size());
        for (int i = 0; i < located.size(); ++i) {
            QAccessibleInterface* marker = map->child(i);
            QVERIFY(marker && marker->isValid());
            QCOMPARE(marker->text(QAccessible::Name), located[i].name);
            QCOMPARE(marker->role(), QAccessible::Button);
            QCOMPARE(marker->parent(), map);
            QCOMPARE(map->indexOfChild(marker), i);
        }
        QStringList named;
        for (int i = int(located.size()); i < map->childCount(); ++i)
            named.append(map->child(i)->text(QAccessible::Name));
        QVERIFY(named.contains(QStringLiteral("Zoom in")) && named.contains(QStringLiteral("Zoom out")));

        QSignalSpy taps(&view, &ClientMap::clientTapped);
        // Pressing through the accessibility interface must send the same signal as a click. Child
        // 3 is Curepipe.
        map->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.first().at(0).toString(), located[3].clientId);

        // Fewer markers: the extra children go away.
        view.setData(week, {}, {}, QStringLiteral("op-chl"));
        QCOMPARE(view.map()->markers().size(), 3);
        QCOMPARE(map->child(0)->text(QAccessible::Name), QStringLiteral("Curepipe Pharmacie"));
        QCOMPARE(map->child(3)->text(QAccessible::Name), QStringLiteral("Zoom in"));
    }

    void legendFilterChipAndEmptyView() {
        ClientMap view;
        view.resize(700, 500);
        const PlanningState week = demoWeek();
        view.setData(week, {}, {}, QStringLiteral("op-ben"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* chip = view.findChild<QLabel*>(QStringLiteral("mapFilterChip"));
        QVERIFY(chip->isVisible());
        QCOMPARE(chip->text(), QStringLiteral("Filtré: Benoît Lagesse"));
        // With one operator chosen, the markers share the colour for assigned clients instead of
        // showing whose they are.
        for (const MapMarker& marker : view.map()->markers())
            QCOMPARE(marker.color, assignedMarkerColor());
        // Caudan and Tour still share a circle, because one of Caudan's machines is on the route
        // of op-ben.
        QCOMPARE(view.layoutShown().groups.size(), 1);

        // An operator who is not in the week matches no client. That is not the same as a week
        // without coordinates: the map stays, with no markers and no chip.
        view.setData(week, {}, {}, QStringLiteral("op-gone"));
        QVERIFY(!chip->isVisible());
        QVERIFY(view.map()->markers().isEmpty());
        QVERIFY(view.map()->isVisible());

        // A week whose one client has no coordinates: the map gives way to the message, and the
        // legend goes with it.
        PlanningState unlocated(2026, 10, week.operators(), {week.clients().last()}, {}, {});
        view.setData(unlocated, {}, {}, {});
        QVERIFY(!view.map()->isVisible());
        QVERIFY(view.findChild<QLabel*>(QStringLiteral("mapEmptyTitle"))->isVisible());
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("mapEmptyTitle"))->text(),
                 QStringLiteral("No clients with GPS coordinates"));
        QVERIFY(!view.findChild<QLabel*>(QStringLiteral("legendAssigned"))->isVisible());
    }

    void screenshots_data() {
        addLookRows();
    }
    void screenshots() {
        QFETCH(QString, language);
        QFETCH(bool, dark);
        applyLook(language, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const PlanningState week = demoWeek();
        PendingChanges pending;
        pending.set(QStringLiteral("client-souillac-m0"), QStringLiteral("op-dev"));

        ClientMap view;
        view.resize(760, 560);
        view.setData(week, pending, QStringLiteral("client-moka"), {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY_WITH_TIMEOUT(allTilesDrawn(*view.map()), 10000);
        QVERIFY(view.grab().save(screenshotPath(QStringLiteral("client_map_") + tag)));
        // Closer in, to see the shared building's circle.
        view.map()->setCamera({{-20.1610, 57.4978}, 16});
        QTRY_VERIFY_WITH_TIMEOUT(allTilesDrawn(*view.map()), 10000);
        QVERIFY(view.grab().save(screenshotPath(QStringLiteral("client_map_group_") + tag)));
        // New data leaves the camera alone, so this picture shows the same place as the one before
        // and needs no new tiles.
        view.setData(week, pending, QStringLiteral("client-caudan"), QStringLiteral("op-ben"));
        QVERIFY(view.grab().save(screenshotPath(QStringLiteral("client_map_filtered_") + tag)));

        PlanningState unlocated(2026, 10, week.operators(), {week.clients().last()}, {}, {});
        ClientMap empty;
        empty.resize(520, 360);
        empty.setData(unlocated, {}, {}, {});
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        QVERIFY(empty.grab().save(screenshotPath(QStringLiteral("client_map_empty_") + tag)));
        // Nothing cut short in either language.
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap())
                QVERIFY2(label->minimumSizeHint().width() <= label->width(), qPrintable(label->text()));
    }

    // Ten thousand clients at the fitted zoom: clusters, and no label over another.
    void largeWeekScreenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void largeWeekScreenshots() {
        QFETCH(bool, dark);
        Theme::apply(*qApp, dark ? Theme::Mode::Dark : Theme::Mode::Light);
        ClientMap view;
        view.resize(1100, 760);
        view.setData(largeWeek(10000), {}, QStringLiteral("client-42"), {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY_WITH_TIMEOUT(allTilesDrawn(*view.map()), 10000);
        SlippyMap* map = view.map();
        QVERIFY(!map->clusters().isEmpty());
        // Each client must be counted once, either in a cluster or as a marker of its own. The sum
        // would be wrong if a client were lost or belonged to two clusters.
        int inClusters = 0;
        for (const MapCluster& cluster : map->clusters())
            inClusters += cluster.count;
        int alone = 0;
        for (int i = 0; i < map->markers().size(); ++i)
            alone += map->clusterOfMarker(i) < 0;
        QCOMPARE(inClusters + alone, 10000);
        QVERIFY(view.grab().save(screenshotPath(QStringLiteral("client_map_10000_") +
                                                QString::fromLatin1(QTest::currentDataTag()))));
    }

    // A click on a cluster, or Enter on it, zooms in until its clients show
    // apart: all of them in view, closer than before.
    void aClusterZoomsInOnItsClients_data() {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("click") << false;
        QTest::newRow("enter") << true;
    }
    void aClusterZoomsInOnItsClients() {
        QFETCH(bool, keyboard);
        ClientMap view;
        view.resize(900, 650);
        view.setData(largeWeek(2000), {}, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SlippyMap* map = view.map();
        const MapCamera before = map->camera();
        QVERIFY(map->clusters().size() > 1);
        // The smallest cluster: its clients fit the view once zoomed in.
        int chosen = 0;
        // On a tie the first of the smallest clusters is kept.
        for (int c = 0; c < map->clusters().size(); ++c)
            if (map->clusters()[c].count < map->clusters()[chosen].count)
                chosen = c;
        // Copied before the zoom, which groups the markers anew. The indexes in it stay valid,
        // since the list of markers does not change.
        const QList<int> members = map->clusters()[chosen].markers;
        // Focus numbers the markers first and the clusters after them: with 2000 markers, cluster
        // 3 is item 2003.
        const int item = int(map->markers().size()) + chosen;
        QVERIFY(map->isItemShown(item));
        QSignalSpy taps(&view, &ClientMap::clientTapped);
        if (keyboard) {
            map->setFocus(Qt::OtherFocusReason);
            map->setFocusedMarker(item);
            QTest::keyClick(map, Qt::Key_Return);
        } else {
            QTest::mouseClick(map, Qt::LeftButton, {}, map->clusterRect(chosen).center().toPoint());
        }
        // Opening a cluster must not be reported as a tap on one of the clients in it.
        QCOMPARE(taps.size(), 0);
        QVERIFY(map->camera().zoom >= before.zoom + 1);
        // The camera is read with no wait after the click or the key, so the zoom has to be
        // immediate.
        for (int index : members)
            QVERIFY(QRectF(map->rect())
                        .contains(WebMercator::toScreen(map->camera(), map->size(),
                                                        map->markers()[index].position)));
    }

    // The cluster is a named button for assistive technology; a client inside
    // it, or one whose label gave way to another, keeps its name.
    void clustersAndHiddenLabelsAreNamed() {
        installTranslations(QLocale(QStringLiteral("fr")));
        ClientMap view;
        view.resize(900, 650);
        const PlanningState week = largeWeek(2000);
        view.setData(week, {}, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SlippyMap* map = view.map();
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(map);
        const int markers = int(map->markers().size());
        // The clusters follow the markers among the children, so the first cluster has the number
        // of markers as its index.
        QAccessibleInterface* cluster = access->child(markers);
        QCOMPARE(cluster->role(), QAccessible::Button);
        QCOMPARE(cluster->text(QAccessible::Name),
                 QStringLiteral("Regroupement de %1 clients").arg(map->clusters().first().count));
        // This marker index is also used as an index into the clients of the week. That holds here
        // because every client of largeWeek() has coordinates and no filter is set.
        const int inside = map->clusters().first().markers.first();
        QCOMPARE(access->child(inside)->text(QAccessible::Name), week.clients()[inside].name);
        // A client inside a cluster is reported as invisible but can still be found by name.
        QVERIFY(access->child(inside)->state().invisible);
        // Zoomed in, some labels give way to others.
        int hidden = -1;
        // Tries one zoom level after another, below the level from which nothing is clustered,
        // until some marker stands alone without its label. Both loops stop at the first one
        // found.
        for (double zoom = 12; zoom < SlippyMap::kNoClusterZoom && hidden < 0; ++zoom) {
            map->setCamera({map->camera().center, zoom});
            for (int i = 0; i < markers && hidden < 0; ++i)
                if (map->clusterOfMarker(i) < 0 && !map->isLabelShown(i))
                    hidden = i;
        }
        QVERIFY(hidden >= 0);
        QCOMPARE(access->child(hidden)->text(QAccessible::Name), week.clients()[hidden].name);
        // Here the label alone is missing. The marker itself is on screen and must not be reported
        // as invisible, unlike one inside a cluster.
        QVERIFY(!access->child(hidden)->state().invisible);
    }

    // Shift and a drag select the clients inside the rectangle; Esc or a click
    // on the empty map clears them; a plain click still taps a client.
    void shiftDragSelectsTheClientsInside() {
        ClientMap view;
        view.resize(1200, 900);
        view.setData(demoWeek(), {}, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SlippyMap* map = view.map();
        QSignalSpy selections(&view, &ClientMap::clientsSelected);
        QSignalSpy taps(&view, &ClientMap::clientTapped);
        const auto at = [map](const QString& id) {
            for (int i = 0; i < map->markers().size(); ++i)
                if (map->markers()[i].id == id)
                    return WebMercator::toScreen(map->camera(), map->size(), map->markers()[i].position);
            return QPointF();
        };
        // Around Moka and Curepipe, and nothing else.
        const QRectF around =
            QRectF(at("client-moka"), at("client-curepipe")).normalized().adjusted(-6, -6, 6, 6);
        // Worked out from the positions instead of being written down, since a neighbour may fall
        // inside as well. It follows the order of the markers, which is also the order expected in
        // the signal.
        QStringList inside;
        for (int i = 0; i < map->markers().size(); ++i)
            if (around.contains(
                    WebMercator::toScreen(map->camera(), map->size(), map->markers()[i].position)))
                inside.append(map->markers()[i].id);
        QVERIFY(inside.contains("client-moka") && inside.contains("client-curepipe"));
        const MapCamera before = map->camera();
        // Shift is given with the press and the release; the moves between them carry no modifier
        // of their own.
        QTest::mousePress(map, Qt::LeftButton, Qt::ShiftModifier, around.topLeft().toPoint());
        QTest::mouseMove(map, around.center().toPoint());
        QTest::mouseMove(map, around.bottomRight().toPoint());
        QTest::mouseRelease(map, Qt::LeftButton, Qt::ShiftModifier, around.bottomRight().toPoint());
        QCOMPARE(map->camera().center, before.center); // no pan
        // One signal for the whole drag, although the rectangle grew in two steps.
        QCOMPARE(selections.size(), 1);
        QCOMPARE(selections.takeFirst().at(0).toStringList(), inside);
        QCOMPARE(view.selectedClientIds(), inside);
        QVERIFY(map->isMarked(2));

        // A tap on a client keeps the selection.
        QTest::mouseClick(map, Qt::LeftButton, {}, map->markerRect(2).center().toPoint());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(view.selectedClientIds(), inside);
        map->setFocus();
        QTest::keyClick(map, Qt::Key_Escape);
        // Escape reports the cleared selection once, with an empty list, so listeners need no
        // separate signal for it.
        QCOMPARE(selections.size(), 1);
        QVERIFY(selections.takeFirst().at(0).toStringList().isEmpty());
        QVERIFY(view.selectedClientIds().isEmpty());

        // Shift and a click add one client; a click on the empty map clears.
        QTest::mouseClick(map, Qt::LeftButton, Qt::ShiftModifier, map->markerRect(2).center().toPoint());
        QCOMPARE(view.selectedClientIds(), QStringList{"client-moka"});
        QTest::mouseClick(map, Qt::LeftButton, {}, emptySpot(*map));
        // One signal for the client added with Shift and one for the clearing.
        QCOMPARE(selections.size(), 2);
        QVERIFY(selections.last().at(0).toStringList().isEmpty());
        // New data keeps the selected clients that are still shown.
        view.setData(demoWeek(), {}, {}, {});
        // Nothing is selected at this point, so neither the new data nor clearing once more may
        // send a signal: the count stays at 2.
        view.clearSelectedClients();
        QCOMPARE(selections.size(), 2);
    }

    // Found in the table: the client comes to the centre as a marker of its own.
    void centreOnClientShowsItAsAMarker() {
        ClientMap view;
        view.resize(900, 650);
        view.setData(largeWeek(2000), {}, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SlippyMap* map = view.map();
        // A client drawn as part of a cluster, and so without a marker of its own until the map
        // zooms in.
        const int hidden = map->clusters().first().markers.first();
        const MapCamera before = map->camera();
        view.centreOnClient(map->markers()[hidden].id);
        QCOMPARE(map->clusterOfMarker(hidden), -1);
        QVERIFY(map->camera().zoom > before.zoom);
        const QPointF centre =
            WebMercator::toScreen(map->camera(), map->size(), map->markers()[hidden].position);
        // Within one pixel and not exactly equal, as the position on screen is worked out from the
        // coordinates in floating point.
        QVERIFY(QLineF(centre, QPointF(map->width() / 2.0, map->height() / 2.0)).length() < 1.0);
        // A client the map does not show moves nothing.
        const MapCamera now = map->camera();
        // An identifier the map does not know has to be ignored, without moving to some default
        // place.
        view.centreOnClient(QStringLiteral("client-unknown"));
        QCOMPARE(map->camera().center, now.center);
    }

    // "Zoom to…": an operator's clients as served once the pending changes
    // are saved, a zone's, or all of them.
    void zoomToMenuFitsTheChosenClients() {
        ClientMap view;
        view.resize(900, 650);
        const PlanningState week = demoWeek();
        PendingChanges pending;
        // The pending change gives op-chl a client from no route, so fitting her saved routes
        // alone would leave out Souillac.
        pending.set(QStringLiteral("client-souillac-m0"), QStringLiteral("op-chl"));
        view.setData(week, pending, {}, {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* button = view.findChild<QToolButton*>(QStringLiteral("mapZoomTo"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Zoom to…"));
        QMenu* menu = button->menu();
        // The menu is filled when it is about to open. Sending the signal by hand does that
        // without showing a popup, which would wait for input.
        Q_EMIT menu->aboutToShow();
        auto* operators = menu->findChild<QMenu*>(QStringLiteral("zoomToOperators"));
        QAction* chloe = nullptr;
        for (QAction* action : operators->actions())
            if (action->data().toString() == QLatin1String("op-chl"))
                chloe = action;
        QVERIFY(chloe && chloe->isEnabled());
        chloe->trigger();
        SlippyMap* map = view.map();
        const MapCamera fitted = map->camera();
        // Three clients from the saved route and Souillac from the pending change.
        const QStringList served{"client-curepipe", "client-vacoas", "client-rosebelle", "client-souillac"};
        QList<Client> servedClients;
        for (const Client& client : week.clientsWithCoords())
            if (served.contains(client.clientId))
                servedClients.append(client);
        const MapCamera expected = WebMercator::fitBounds(calculateBounds(servedClients), map->size(), 50);
        QCOMPARE(fitted.zoom, expected.zoom);
        QCOMPARE(fitted.center, expected.center);

        // Sent again before the second choice, as each opening of the menu does.
        Q_EMIT menu->aboutToShow();
        menu->findChildren<QAction*>(QStringLiteral("zoomToAll")).first()->trigger();
        const MapCamera all =
            WebMercator::fitBounds(calculateBounds(week.clientsWithCoords()), map->size(), 50);
        QCOMPARE(map->camera().zoom, all.zoom);
    }

private:
    // One server for the whole run, since the address stored in initTestCase() points at it;
    // init() just clears it between tests.
    FakeHttpServer m_tiles;
};

QTEST_MAIN(TestClientMap)
#include "test_client_map.moc"
