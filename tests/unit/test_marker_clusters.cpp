/*
 * Checks how map markers are merged into clusters, which labels are drawn, and which clients the
 * map's menu lists by zone and by operator. The clustering rows are written as short texts:
 * parse() turns them into points, groups and pins, clusterMarkers() merges them, and describe()
 * turns the result back into text to compare. Points are known by their index throughout, so the
 * order in a row matters, both for the numbers expected and for which point opens a cluster. The
 * menu test builds a small planning state by hand and lays pending changes over it.
 */
#include "domain/route_planning/client_map_focus.h"
#include "shared/map/marker_clusters.h"

#include <QtTest>

namespace {

// Distances must be smaller than this to merge; exactly 40 px stays apart.
constexpr double kRadius = 40.0;

// "x,y" points; a '*' after a point pins it; "x,y/g" puts it in group g.
struct Points {
    // The three lists run in parallel: entry i of each describes point i.
    QList<QPointF> pixels;
    QList<int> groups;
    QList<bool> pinned;
};

Points parse(const QString& text) {
    Points points;
    // Skipping empty parts lets a row end with a blank. The item is a copy because the pin and the
    // group are cut off it step by step.
    for (QString item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The pin is removed first since it stands last: "10,0/7*" becomes "10,0/7", then group 7
        // and "10,0".
        const bool pin = item.endsWith(QLatin1Char('*'));
        if (pin)
            item.chop(1);
        // -1 marks a point that belongs to no group.
        int group = -1;
        if (item.contains(QLatin1Char('/'))) {
            group = item.section(QLatin1Char('/'), 1).toInt();
            item = item.section(QLatin1Char('/'), 0, 0);
        }
        points.pixels.append(QPointF(item.section(QLatin1Char(','), 0, 0).toDouble(),
                                     item.section(QLatin1Char(','), 1).toDouble()));
        points.groups.append(group);
        points.pinned.append(pin);
    }
    return points;
}

// Clusters as "0+1=2" (members, then the count), joined by spaces.
QString describe(const PointClusters& result) {
    // Only clusters are written, so a row in which all points stay alone gives no text at all.
    QStringList out;
    for (const MarkerCluster& cluster : result.clusters) {
        QStringList members;
        for (int m : cluster.members)
            members.append(QString::number(m));
        out.append(members.join(QLatin1Char('+')) + QLatin1Char('=') + QString::number(cluster.count));
    }
    return out.join(QLatin1Char(' '));
}

Client located(const QString& id, double lat, double lng, const QString& zone = {}) {
    Client c;
    c.clientId = id;
    c.latitude = lat;
    c.longitude = lng;
    // Without a zone the field stays unset, as for client d below.
    if (!zone.isEmpty())
        c.zoneId = zone;
    return c;
}

QStringList ids(const QList<Client>& clients) {
    QStringList out;
    for (const Client& c : clients)
        out.append(c.clientId);
    return out;
}

} // namespace

class TestMarkerClusters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clustering_data() {
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("clusters");
        // The distance is √(30² + 20²), about 36 px, and so below 40.
        QTest::newRow("closer than the radius merge") << "0,0 30,20"
                                                      << "0+1=2";
        QTest::newRow("just at the radius stay apart") << "0,0 40,0"
                                                       << "";
        QTest::newRow("far ones stay apart") << "0,0 300,0 0,300"
                                             << "";
        // The points are under 3 px apart but on different sides of 40 on both axes. A search by
        // cells of that size has to look into the neighbouring cells too.
        QTest::newRow("across a cell border") << "39,39 41,41"
                                              << "0+1=2";
        QTest::newRow("count of a crowd, far one alone") << "100,100 110,100 100,110 90,95 105,105 500,500"
                                                         << "0+1+2+3+4=5";
        // The last point is 30 px from the second but 60 from the first, which opened the cluster,
        // so the chain does not grow.
        QTest::newRow("compared with the first point only") << "0,0 30,0 60,0"
                                                            << "0+1=2";
        // Point 2 is too far from point 0, so it opens a cluster itself and takes point 3, 25 px
        // away.
        QTest::newRow("a later point opens its own cluster") << "0,0 30,0 60,0 85,0"
                                                             << "0+1=2 2+3=2";
        // Point 2 is 45 px from the first point and not taken at once. The mean of 0 and 39 is
        // 19.5, only 25.5 px from it, so the finished cluster takes it in.
        QTest::newRow("a cluster crowding a neighbour takes it too") << "0,0 39,0 45,0"
                                                                     << "0+1+2=3";
        // The pinned point lies between the two others but is left out, and they merge without it.
        QTest::newRow("the selected one never hides") << "0,0 5,5* 10,0"
                                                      << "0+2=2";
        // Only one free point remains, and one point makes no cluster.
        QTest::newRow("selected alone leaves a lone neighbour") << "0,0 5,5*"
                                                                << "";
        // The lone point is 45 px from the building's first member but 35 from the mean of all
        // three. The count adds up members, 3 + 1, and not spots.
        QTest::newRow("a building counts as one spot, all its members") << "0,0/7 10,0/7 20,0/7 45,0"
                                                                        << "0+1+2+3=4";
        // Three members within 20 px are still one spot, and a single spot is no cluster.
        QTest::newRow("a building alone stays drawn") << "0,0/7 10,0/7 20,0/7 200,0"
                                                      << "";
        // One pinned member takes the whole group out. Point 0 could otherwise merge with point 2,
        // which is just 20 px away.
        QTest::newRow("a selected member keeps its building out") << "0,0/7 10,0/7* 20,0 "
                                                                  << "";
        QTest::newRow("negative coordinates") << "-10,-10 -30,-25 -300,-300"
                                              << "0+1=2";
    }
    void clustering() {
        QFETCH(QString, points);
        QFETCH(QString, clusters);
        const Points input = parse(points);
        const PointClusters result = clusterMarkers(input.pixels, input.groups, input.pinned, kRadius);
        QCOMPARE(describe(result), clusters);
        // Each point is either alone or listed in exactly the cluster it names.
        QCOMPARE(result.clusterOf.size(), input.pixels.size());
        for (int i = 0; i < input.pixels.size(); ++i) {
            // Holds an index into the clusters, or a negative value for a point drawn alone.
            const int cluster = result.clusterOf[i];
            if (cluster >= 0)
                QVERIFY(result.clusters[cluster].members.contains(i));
            // A pinned point must stay alone, whatever surrounds it.
            if (input.pinned[i])
                QCOMPARE(cluster, -1);
        }
    }

    void weightedSpotsAndTheirMean() {
        // Each spot is a position, a weight and a pinned flag.
        const PointClusters result =
            clusterByScreenDistance({{{0, 0}, 3, false}, {{20, 0}, 1, false}}, kRadius);
        QCOMPARE(result.clusters.size(), 1);
        QCOMPARE(result.clusters[0].count, 4);
        // The mean is weighted: (0 × 3 + 20 × 1) / 4 = 5.
        QCOMPARE(result.clusters[0].pixel, QPointF(5, 0));
    }

    // Ten thousand points twice give the same clusters, and no two things
    // drawn (lone points, clusters) are closer than the radius.
    void deterministicAndNoCloseLonePairs() {
        QList<QPointF> pixels;
        // A small generator with a fixed seed gives the same points on each run. Its unsigned
        // arithmetic wraps around by definition, so the sequence does not vary between platforms.
        quint32 seed = 7;
        for (int i = 0; i < 10000; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2^24 give a value from 0 to just below 1, spread here
            // over 3000 px.
            const double x = double(seed >> 8) / double(1u << 24) * 3000;
            seed = seed * 1664525u + 1013904223u;
            pixels.append({x, double(seed >> 8) / double(1u << 24) * 2000});
        }
        const PointClusters a = clusterMarkers(pixels, {}, {}, kRadius);
        const PointClusters b = clusterMarkers(pixels, {}, {}, kRadius);
        QCOMPARE(describe(a), describe(b));
        int total = 0;
        QList<int> lone;
        for (int i = 0; i < pixels.size(); ++i)
            if (a.clusterOf[i] < 0)
                lone.append(i);
        for (const MarkerCluster& cluster : a.clusters)
            total += cluster.count;
        // Each point has to be counted once, either alone or in a cluster; a lost or doubled one
        // would change the sum.
        QCOMPARE(total + int(lone.size()), int(pixels.size()));
        QList<QPointF> drawn;
        for (int i : std::as_const(lone))
            drawn.append(pixels[i]);
        // A cluster is drawn at its own position and not at that of its first member, so this
        // position is what must keep its distance.
        for (const MarkerCluster& cluster : a.clusters)
            drawn.append(cluster.pixel);
        for (int i = 0; i < drawn.size(); ++i)
            for (int j = i + 1; j < drawn.size(); ++j)
                QVERIFY(QLineF(drawn[i], drawn[j]).length() >= kRadius);
    }

    void labels_data() {
        QTest::addColumn<QList<QRectF>>("rects");
        // The order lists indexes by priority, while the shown flags follow the order of the
        // rectangles.
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<bool>>("shown");
        const QRectF a(0, 0, 100, 16);
        QTest::newRow("apart, both drawn")
            << QList<QRectF>{a, a.translated(0, 20)} << QList<int>{0, 1} << QList<bool>{true, true};
        // Rectangle 1 is placed first, and rectangle 0 then overlaps it and is hidden.
        QTest::newRow("overlapping, the first in order wins")
            << QList<QRectF>{a, a.translated(50, 8)} << QList<int>{1, 0} << QList<bool>{false, true};
        // The second label overlaps the first and is hidden. The third, from 120 to 220, would
        // only meet the hidden one, which takes no room.
        QTest::newRow("a hidden label frees its place")
            << QList<QRectF>{a, a.translated(60, 0), a.translated(120, 0)} << QList<int>{0, 1, 2}
            << QList<bool>{true, false, true};
        QTest::newRow("the first always, even over a wide neighbour")
            << QList<QRectF>{QRectF(-500, -10, 1000, 40), a} << QList<int>{1, 0} << QList<bool>{false, true};
        // The empty rectangle is hidden although it is in the order; the third is hidden because
        // it is not in the order, despite having free space.
        QTest::newRow("not in the order, or empty: not drawn")
            << QList<QRectF>{a, QRectF(), a.translated(0, 100)} << QList<int>{0, 1}
            << QList<bool>{true, false, false};
        QTest::newRow("touching edges do not overlap")
            << QList<QRectF>{a, a.translated(100, 0)} << QList<int>{0, 1} << QList<bool>{true, true};
    }
    void labels() {
        QFETCH(QList<QRectF>, rects);
        QFETCH(QList<int>, order);
        QFETCH(QList<bool>, shown);
        QCOMPARE(placeLabels(rects, order), shown);
    }

    // The menu's sets: zones of located clients, and who serves whom once the
    // pending changes are saved.
    void zonesAndOperatorsOfTheMenu() {
        QList<Client> clients{located("a", -20.1, 57.5, "north"), located("b", -20.2, 57.6, "south"),
                              located("c", -20.3, 57.7, "north"), located("d", -20.4, 57.4)};
        // Has a zone and a machine but no coordinates, so it must be missing from all the map's
        // sets.
        Client nowhere;
        nowhere.clientId = "e";
        nowhere.zoneId = QStringLiteral("east");
        clients.append(nowhere);
        QList<Machine> machines;
        for (const QString serial : {"a1", "a2", "b1", "c1", "e1"}) {
            Machine m;
            m.serialNumber = serial;
            // The first letter of a serial is the client's id, so a1 and a2 both belong to client
            // a.
            m.clientId = serial.left(1);
            machines.append(m);
        }
        RouteModel r1;
        r1.routeId = "r1";
        r1.employeeId = QStringLiteral("op1");
        r1.machineIds = {"a1", "a2", "b1", "e1"};
        RouteModel r2;
        r2.routeId = "r2";
        r2.employeeId = QStringLiteral("op2");
        r2.machineIds = {"c1"};
        const PlanningState state(2026, 10, {{"op1", "One"}, {"op2", "Two"}}, clients, machines, {r1, r2});
        // The east zone is missing because its only client has no position, and client d adds none
        // as it has no zone.
        QCOMPARE(mapZoneIds(state), (QStringList{"north", "south"}));
        QCOMPARE(ids(locatedClientsOfZone(state, "north")), (QStringList{"a", "c"}));

        PendingChanges pending;
        // Client a's two machines now have different operators.
        pending.set("a2", "op2");
        pending.set("b1", "");
        const auto served = locatedClientsByEffectiveOperator(state, pending);
        // Client a stays through a1. Client b is gone since its only machine is no longer op1's,
        // and e has no position.
        QCOMPARE(ids(served.value("op1")), (QStringList{"a"}));
        // A client is listed for each operator who serves one of its machines, so a appears in
        // both lists.
        QCOMPARE(ids(served.value("op2")), (QStringList{"a", "c"}));
    }
};

QTEST_GUILESS_MAIN(TestMarkerClusters)
#include "test_marker_clusters.moc"
