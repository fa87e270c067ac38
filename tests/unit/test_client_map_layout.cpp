/*
 * Checks how a week's clients become markers on a map: which ones are close enough to share a
 * circle, how they are spread around it, what the map is centred on, who passes an operator filter
 * and which colour each marker gets. The geometry is tested on short hand-made client lists. The
 * filter, colour and drawing tests share week(), whose list orders the expected colours and marker
 * indices rely on. The last test restyles an existing drawing in place and compares it with a new
 * one, but only where keepsPlaces() says that the markers can stay where they are.
 */
#include "domain/route_planning/client_map_layout.h"
#include "domain/route_planning/operator_colors.h"

#include <QtTest>
#include <cmath>

namespace {

// The machine count is given by hand and not derived from Machine records, so a caller that adds
// machines must keep the two in line. The name is the id in capitals, which lets a test tell a
// label made from the name from one made from the id.
Client located(const QString& id, double lat, double lng, int machineCount = 0) {
    Client c;
    c.clientId = id;
    c.name = id.toUpper();
    c.latitude = lat;
    c.longitude = lng;
    c.machineCount = machineCount;
    return c;
}

Machine machine(const QString& serial, const QString& clientId) {
    Machine m;
    m.serialNumber = serial;
    m.clientId = clientId;
    return m;
}

// The year and week match those of week(). The operator of a machine follows from its serial being
// listed here.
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

// Keeps the order of the list, so comparing the result checks the order of the clients as well as
// who is there.
QStringList ids(const QList<Client>& clients) {
    QStringList out;
    for (const Client& c : clients)
        out.append(c.clientId);
    return out;
}

// An absolute tolerance, because QCOMPARE on doubles is relative and is of little use around zero,
// where some of the expected offsets lie. 1e-12 is far below the 0.0003 degrees of an offset and
// well above the rounding error of a coordinate.
bool near(double a, double b) {
    return std::abs(a - b) < 1e-12;
}

// Operators op1, op2, op3. Client "one" has m1 saved with op1; "split" has s1
// with op1 and s2 with op2; "bare" has no machines; "idle" has i1 with nobody;
// "nowhere" has no coordinates.
PlanningState week() {
    // The order decides the colours: op1 takes the first entry of operatorColors() and op2 the
    // second.
    const QList<Operator> ops{{QStringLiteral("op1"), QStringLiteral("Ana")},
                              {QStringLiteral("op2"), QStringLiteral("Ben")},
                              {QStringLiteral("op3"), QStringLiteral("Chloé")}};
    // Has a latitude but no longitude, so half a position must count as none.
    Client nowhere;
    nowhere.clientId = QStringLiteral("nowhere");
    nowhere.latitude = 1.0;
    // The markers come out in this order without "nowhere": "one" is marker 0, "split" 1, "bare" 2
    // and "idle" 3. The closest two lie 0.05 degrees apart, a hundred times the grouping
    // threshold, so no circle forms here.
    const QList<Client> clients{located(QStringLiteral("one"), -20.10, 57.50, 1),
                                located(QStringLiteral("split"), -20.20, 57.60, 2), nowhere,
                                located(QStringLiteral("bare"), -20.30, 57.40),
                                located(QStringLiteral("idle"), -20.15, 57.45, 1)};
    // "i1" is on neither route below, which makes "idle" a client with a machine but no operator.
    // "s1" comes before "s2", and that decides the colour of "split" when no filter is set.
    const QList<Machine> machines{machine(QStringLiteral("m1"), QStringLiteral("one")),
                                  machine(QStringLiteral("s1"), QStringLiteral("split")),
                                  machine(QStringLiteral("s2"), QStringLiteral("split")),
                                  machine(QStringLiteral("i1"), QStringLiteral("idle"))};
    const QList<RouteModel> routes{route(QStringLiteral("r1"), QStringLiteral("op1"), {"m1", "s1"}),
                                   route(QStringLiteral("r2"), QStringLiteral("op2"), {"s2"})};
    return PlanningState(2026, 10, ops, clients, machines, routes);
}

} // namespace

class TestClientMapLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoClientsCloseOnBothAxesAreOneSpreadGroup() {
        // The two differ by 0.0004 degrees on each axis, just under the threshold of 0.0005.
        const QList<Client> pair{located("a", 10.0, 20.0), located("b", 10.0004, 20.0004)};
        const auto groups = groupClientsByLocation(pair);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(ids(groups[0]), QStringList({"a", "b"}));
        // The offset of 0.0003 degrees is added to each client's own position and not to the
        // centre of the group, so "a" goes from 10.0 to 9.9997 and "b" from 10.0004 to 10.0007.
        const QList<GeoCoordinate> spread = calculateCircularOffsets(groups[0]);
        // θ = −π/2 puts the first straight south, θ = π/2 the second straight north.
        QVERIFY(near(spread[0].latitude, 10.0 - 0.0003) && near(spread[0].longitude, 20.0));
        QVERIFY(near(spread[1].latitude, 10.0004 + 0.0003) && near(spread[1].longitude, 20.0004));
        // One circle at the midpoint of their own positions.
        PlanningState state(2026, 10, {}, pair, {}, {});
        // No operators or machines are needed: without a filter, a position is enough to be drawn.
        const ClientMapLayout layout = buildMarkersAndGroups(state, {}, {}, {});
        QCOMPARE(layout.groups.size(), 1);
        QVERIFY(near(layout.groups[0].center.latitude, 10.0002));
        QVERIFY(near(layout.groups[0].center.longitude, 20.0002));
        // The marker sits at the spread position, while the circle's centre comes from the
        // positions before spreading.
        QCOMPARE(layout.markers[1].position, spread[1]);
    }

    void clientsAtTheThresholdStayApart() {
        // The comparison is strict: a difference of 0.0005 already separates two clients, even on
        // the same longitude.
        const auto groups = groupClientsByLocation({located("a", 10.0, 20.0), located("b", 10.0005, 20.0)});
        QCOMPARE(groups.size(), 2);
        // A group of one is not spread, so a lone client stays exactly where it is.
        const QList<GeoCoordinate> single = calculateCircularOffsets(groups[1]);
        QCOMPARE(single.size(), 1);
        QVERIFY(near(single[0].latitude, 10.0005) && near(single[0].longitude, 20.0));
    }

    void membersAreComparedWithTheOpeningClientOnly() {
        const auto groups = groupClientsByLocation(
            {located("a", 0.0, 5.0), located("b", 0.0004, 5.0), located("c", 0.0008, 5.0)});
        // "c" is 0.0004 from "b" but 0.0008 from "a", who opened the group. Comparing with any
        // member would let a row of clients chain into one endless group.
        QCOMPARE(groups.size(), 2);
        QCOMPARE(ids(groups[0]), QStringList({"a", "b"}));
        QCOMPARE(ids(groups[1]), QStringList({"c"}));
    }

    void aLaterOpenerTakesEarlierFreeClientsInOrder() {
        // Groups keep the candidate order of their members, whatever lies between them.
        const auto groups = groupClientsByLocation(
            {located("a", 0, 0), located("c", 1, 1), located("b", 0.0001, 0), located("d", 1.0001, 1)});
        // "a" opens the first group, passes over "c" and still takes "b" behind it. "c" is free
        // when its turn comes and takes "d".
        QCOMPARE(groups.size(), 2);
        QCOMPARE(ids(groups[0]), QStringList({"a", "b"}));
        QCOMPARE(ids(groups[1]), QStringList({"c", "d"}));
        // Three members sit a third of a turn apart, the first one south.
        const QList<GeoCoordinate> three =
            calculateCircularOffsets({located("x", 0, 0), located("y", 0, 0), located("z", 0, 0)});
        // The angles are -90, 30 and 150 degrees, with the sine going to the latitude and the
        // cosine to the longitude. "y" therefore moves about 0.00026 east and "z" 0.00015 north.
        QVERIFY(near(three[0].latitude, -0.0003));
        QVERIFY(near(three[1].longitude, 0.0003 * std::cos(2 * M_PI / 3 - M_PI / 2)));
        QVERIFY(near(three[2].latitude, 0.0003 * std::sin(4 * M_PI / 3 - M_PI / 2)));
    }

    // The rule as stated, one comparison per pair, against a crowded street
    // where groups chain and overlap.
    void groupingMatchesTheRuleOnACrowdedArea() {
        QList<Client> crowd;
        quint32 seed = 7;
        const auto next = [&seed] {
            // The product is meant to overflow: unsigned arithmetic wraps at 2^32, which serves as
            // the modulus of this small generator.
            seed = seed * 1664525u + 1013904223u;
            // Drops the low 8 bits, which repeat with short periods in such a generator, and
            // divides the other 24 by 2^24. The result is at least 0 and always below 1.
            return double(seed >> 8) / double(1u << 24);
        };
        // The square is 0.004 degrees wide, eight thresholds each way, so 400 clients are sure to
        // crowd each other.
        for (int i = 0; i < 400; ++i)
            crowd.append(located(QString::number(i), -20.16 + next() * 0.004, 57.49 + next() * 0.004));
        QList<QStringList> expected;
        QList<bool> taken(crowd.size(), false);
        for (qsizetype i = 0; i < crowd.size(); ++i) {
            if (taken[i])
                continue;
            QStringList group;
            // Starting at zero is harmless: by now each client before i is taken, either by an
            // earlier opener or by itself. The opener differs from itself by zero, so it joins its
            // own group in its proper place.
            for (qsizetype j = 0; j < crowd.size(); ++j) {
                if (!taken[j] && std::abs(*crowd[j].latitude - *crowd[i].latitude) < 0.0005 &&
                    std::abs(*crowd[j].longitude - *crowd[i].longitude) < 0.0005) {
                    taken[j] = true;
                    group.append(crowd[j].clientId);
                }
            }
            expected.append(group);
        }
        QList<QStringList> actual;
        for (const QList<Client>& group : groupClientsByLocation(crowd))
            actual.append(ids(group));
        QVERIFY(expected.size() < 300); // the area is crowded enough to group
        // Nested lists are compared, so the order of the groups and of the members must match too,
        // not just who is with whom.
        QCOMPARE(actual, expected);
    }

    void centerAndBounds() {
        // No clients means no average to take, so a fixed centre stands in.
        QCOMPARE(calculateCenter({}), kDefaultMapCenter);
        const GeoCoordinate center = calculateCenter({located("a", 10, 20), located("b", 12, 26)});
        QVERIFY(near(center.latitude, 11) && near(center.longitude, 23));

        // One client: its position widened by 0.005 degrees each way.
        const GeoBounds one = calculateBounds({located("a", 48.8566, 2.3522)});
        QVERIFY(near(one.south, 48.8516) && near(one.north, 48.8616));
        QVERIFY(near(one.west, 2.3472) && near(one.east, 2.3572));

        // 10 % of a large span; the floor of 0.005 on a thin one.
        const GeoBounds wide = calculateBounds({located("a", 10, 20), located("b", 12, 20.01)});
        // Each axis is padded by its own span. The latitudes span 2 degrees and get 0.2 on each
        // side; the longitudes span 0.01, of which a tenth is 0.001, so the floor of 0.005 applies
        // and gives 19.995 to 20.015.
        QVERIFY(near(wide.south, 9.8) && near(wide.north, 12.2));
        QVERIFY(near(wide.west, 19.995) && near(wide.east, 20.015));
    }

    void candidatesFollowTheOperatorFilter() {
        const PlanningState state = week();
        // Without a filter, clients with no machine or no operator are drawn as well; "nowhere" is
        // missing for want of a longitude.
        QCOMPARE(ids(mapCandidates(state, {}, {})), QStringList({"one", "split", "bare", "idle"}));
        // One machine with the operator is enough: "split" passes through "s2" although "s1" is
        // with op1.
        QCOMPARE(ids(mapCandidates(state, {}, "op2")), QStringList({"split"}));
        // Pending moves count: m1 pending to op2 leaves op1 with "split" only.
        PendingChanges pending;
        pending.set(QStringLiteral("m1"), QStringLiteral("op2"));
        QCOMPARE(ids(mapCandidates(state, pending, "op1")), QStringList({"split"}));
        // "one" now comes first because the clients keep the order of the state, not the order in
        // which they reached the operator.
        QCOMPARE(ids(mapCandidates(state, pending, "op2")), QStringList({"one", "split"}));
    }

    void markerColours_data() {
        // An empty pendingSerial means no pending change at all, while a serial with an empty
        // pendingOperator means a change to nobody. An empty filter means that all operators are
        // shown.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("pendingSerial");
        QTest::addColumn<QString>("pendingOperator");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QColor>("expected");
        const QColor blue = operatorColors()[0];
        const QColor green = operatorColors()[1];
        QTest::newRow("saved op1, no filter: op1's colour") << "one"
                                                            << ""
                                                            << ""
                                                            << "" << blue;
        QTest::newRow("pending op2 over saved op1: op2's colour") << "one"
                                                                  << "m1"
                                                                  << "op2"
                                                                  << "" << green;
        // "s1" is with op1 and "s2" with op2; the first one gives the client its colour.
        QTest::newRow("first machine decides without a filter") << "split"
                                                                << ""
                                                                << ""
                                                                << "" << blue;
        QTest::newRow("no machines: red") << "bare"
                                          << ""
                                          << ""
                                          << "" << unassignedMarkerColor();
        QTest::newRow("machines without operator: red") << "idle"
                                                        << ""
                                                        << ""
                                                        << "" << unassignedMarkerColor();
        QTest::newRow("pending to nobody: red") << "one"
                                                << "m1"
                                                << ""
                                                << "" << unassignedMarkerColor();
        // An operator missing from the list is not the same as nobody: the machine is still
        // assigned, so the marker turns grey and not red.
        QTest::newRow("unknown operator: grey") << "one"
                                                << "m1"
                                                << "ghost"
                                                << "" << unknownOperatorColor();
        // Under a filter the colour no longer tells which operator it is, just whether the
        // filtered one is among the client's operators.
        QTest::newRow("filter among its operators: green") << "split"
                                                           << ""
                                                           << ""
                                                           << "op2" << assignedMarkerColor();
        // mapCandidates() leaves this client out under op3, so the colour is reached here by
        // asking clientMarkerColor() directly and not through the layout loop of the test. The
        // same goes for "idle" under op1 below.
        QTest::newRow("filter not among them: orange") << "one"
                                                       << ""
                                                       << ""
                                                       << "op3" << otherOperatorMarkerColor();
        QTest::newRow("filter, nobody: red") << "idle"
                                             << ""
                                             << ""
                                             << "op1" << unassignedMarkerColor();
    }
    void markerColours() {
        QFETCH(QString, client);
        QFETCH(QString, pendingSerial);
        QFETCH(QString, pendingOperator);
        QFETCH(QString, filter);
        QFETCH(QColor, expected);
        const PlanningState state = week();
        PendingChanges pending;
        // A row without a serial must leave the pending changes empty, not hold an entry for a
        // machine with no name.
        if (!pendingSerial.isEmpty())
            pending.set(pendingSerial, pendingOperator);
        // The client column has to name a client of week(), because the iterator is used without
        // comparing it to the end.
        const auto found = std::find_if(state.clients().cbegin(), state.clients().cend(),
                                        [&](const Client& c) { return c.clientId == client; });
        QCOMPARE(clientMarkerColor(state, pending, *found, filter), expected);
        // Every marker of the layout reads the same, whether a pending change
        // touches its client or the snapshot's index answers for it.
        for (const ClientMapMarker& marker : buildMarkersAndGroups(state, pending, {}, filter).markers)
            QCOMPARE(marker.color, clientMarkerColor(state, pending, marker.client, filter));
    }

    void pendingMoveRecoloursAndHidesUnderTheOldOperator() {
        const PlanningState state = week();
        PendingChanges pending;
        pending.set(QStringLiteral("m1"), QStringLiteral("op2"));
        const ClientMapLayout open = buildMarkersAndGroups(state, pending, {}, {});
        QCOMPARE(open.markers[0].client.clientId, QStringLiteral("one"));
        QCOMPARE(open.markers[0].color, operatorColors()[1]);
        // "m1" was the one machine that op1 had at "one", so the pending move takes the client off
        // op1's map before anything is saved.
        const ClientMapLayout filtered = buildMarkersAndGroups(state, pending, {}, QStringLiteral("op1"));
        for (const ClientMapMarker& marker : filtered.markers)
            QVERIFY(marker.client.clientId != QLatin1String("one"));
    }

    void markersCarryLabelSelectionAndStar() {
        const ClientMapLayout layout = buildMarkersAndGroups(week(), {}, QStringLiteral("split"), {});
        // Four markers for five clients: "nowhere" cannot be drawn.
        QCOMPARE(layout.markers.size(), 4);
        // The label is the client's name followed by its machineCount in brackets.
        QCOMPARE(layout.markers[1].label, QStringLiteral("SPLIT (2)"));
        QVERIFY(layout.markers[1].selected && !layout.markers[0].selected);
        QVERIFY(layout.markers[1].multiOperator && !layout.markers[0].multiOperator);
        // A marker standing alone makes no entry here; groups holds the circles of clients that
        // were spread.
        QVERIFY(layout.groups.isEmpty());
    }

    // A drawing brought up to date by restyling reads as one built afresh,
    // whatever moved between the two: pending changes made, changed or taken
    // back, another client selected, on a split client or a shared serial, or
    // the week reloaded after a save. A reload that moves or renames a
    // client, or a filter with other pending changes, lays out anew.
    void restylingGivesWhatAFreshBuildGives_data() {
        QTest::addColumn<QStringList>("before"); // serial=operator pairs
        QTest::addColumn<QString>("selectedBefore");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("next"); // 0 the same snapshot, 1 reloaded after a save, 2 reloaded, a client moved
        QTest::addColumn<bool>("keeps");
        const QStringList none;
        const QStringList moved{"m1=op2"};
        QTest::newRow("a first assignment") << none << "" << moved << "" << "" << 0 << true;
        QTest::newRow("an assignment taken back") << moved << "" << none << "" << "" << 0 << true;
        QTest::newRow("assigned again elsewhere")
            << QStringList{"i1=op1"} << "" << QStringList{"i1=op3"} << "" << "" << 0 << true;
        // Both machines of "split" end with op1, so restyling has to remove the star as well as
        // set the colour.
        QTest::newRow("a split client made whole") << none << "" << QStringList{"s2=op1"} << "" << "" << 0 << true;
        QTest::newRow("another client selected") << moved << "one" << moved << "split" << "" << 0 << true;
        QTest::newRow("selection cleared") << none << "split" << none << "" << "" << 0 << true;
        // "one" is hidden from op1 before and after, since the pending changes are the same, so
        // the markers stay put. The newly selected "idle" has no marker under this filter, and
        // restyling has to cope with that.
        QTest::newRow("under a filter, a selection")
            << QStringList{"m1=op3"} << "" << QStringList{"m1=op3"} << "idle" << "op1" << 0 << true;
        // The assignment takes "one" away from op1, so the drawing needs one marker less, which a
        // restyling cannot give.
        QTest::newRow("under a filter, an assignment moves clients")
            << none << "" << QStringList{"m1=op3"} << "" << "op1" << 0 << false;
        // The pending change is gone, but the reloaded routes now say the same, so "one" keeps
        // op2's colour from another source.
        QTest::newRow("saved and reloaded") << moved << "one" << none << "one" << "" << 1 << true;
        QTest::newRow("reloaded under a filter") << none << "" << none << "" << "op1" << 1 << false;
        QTest::newRow("reloaded with a client moved") << none << "" << none << "" << "" << 2 << false;
    }
    void restylingGivesWhatAFreshBuildGives() {
        QFETCH(QStringList, before);
        QFETCH(QString, selectedBefore);
        QFETCH(QStringList, after);
        QFETCH(QString, selectedAfter);
        QFETCH(QString, filter);
        QFETCH(int, next);
        QFETCH(bool, keeps);
        // Splits "m1=op2" at the equals sign into the serial and the operator.
        const auto changes = [](const QStringList& pairs) {
            PendingChanges pending;
            for (const QString& pair : pairs)
                pending.set(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
            return pending;
        };
        const PlanningState state = week();
        PlanningState later = state;
        if (next == 1) {
            // The server's week after saving m1 to op2: new records, the same clients.
            const PlanningState reloaded = week();
            // Index 0 is op1's route and index 1 op2's, in the order week() lists them. Taking
            // "m1" off the first before adding it to the second keeps it on a single route.
            QList<RouteModel> routes = reloaded.routes();
            routes[0].machineIds.removeAll(QStringLiteral("m1"));
            routes[1].machineIds.append(QStringLiteral("m1"));
            later = reloaded.copyWith(routes);
        } else if (next == 2) {
            QList<Client> clients = state.clients();
            // 0.01 degrees is a visible move. The rest of the snapshot is passed on unchanged, so
            // the position alone must make keepsPlaces() refuse.
            clients[0].latitude = *clients[0].latitude + 0.01;
            later = PlanningState(2026, 10, state.operators(), clients, state.machines(), state.routes());
        }
        const ClientMapInputs was{state, changes(before), selectedBefore, filter};
        const ClientMapInputs now{later, changes(after), selectedAfter, filter};
        QCOMPARE(keepsPlaces(was, now), keeps);
        // Restyling relies on the markers staying where they are, so the rows that refuse end here
        // and restyleMarkers() is not called for them.
        if (!keeps)
            return;
        // Drawn from the old snapshot, then changed in place by the next call, which is told both
        // what the drawing was made from and what it should show now.
        ClientMapLayout restyled = buildMarkersAndGroups(state, was.pending, selectedBefore, filter);
        restyleMarkers(restyled, was, now);
        const ClientMapLayout fresh = buildMarkersAndGroups(later, now.pending, selectedAfter, filter);
        QCOMPARE(restyled.markers.size(), fresh.markers.size());
        // Markers are compared index by index, so a restyled drawing also has to keep the order of
        // a fresh one.
        for (qsizetype i = 0; i < fresh.markers.size(); ++i) {
            QCOMPARE(restyled.markers[i].client.clientId, fresh.markers[i].client.clientId);
            QCOMPARE(restyled.markers[i].color, fresh.markers[i].color);
            QCOMPARE(restyled.markers[i].selected, fresh.markers[i].selected);
            QCOMPARE(restyled.markers[i].multiOperator, fresh.markers[i].multiOperator);
        }
    }
};

// No GUI application is started: the colours are plain QColor values, which do not need one.
QTEST_GUILESS_MAIN(TestClientMapLayout)
#include "test_client_map_layout.moc"
