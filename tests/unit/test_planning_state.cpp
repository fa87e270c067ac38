/*
 * Checks the rules of weekly route planning: what PlanningState derives from its routes, and how
 * unsaved PendingChanges override them. Most cases start from plannedWeek(), a small week with one
 * machine held by two routes, a deleted machine, a client without machines and a route without
 * operator. The functions under test take the state and the pending changes side by side, so one
 * saved week serves many what-if cases. Coverage and creation mode are checked with binned
 * records, which count in some rules and not in others.
 */
#include "domain/route_planning/effective_assignment.h"
#include "domain/route_planning/operator_colors.h"
#include "domain/route_planning/planning_coverage.h"
#include "domain/route_planning/planning_state.h"
#include "shared/utils/clock.h"

#include <QtTest>

// Needed so that PendingChanges can be a QtTest data column.
Q_DECLARE_METATYPE(PendingChanges)

namespace {

// Both coordinates are set by default; passing nullopt for either makes a client that cannot be
// placed on a map.
Client client(const QString& id, std::optional<double> lat = 1.0, std::optional<double> lng = 2.0) {
    Client c;
    c.clientId = id;
    c.name = id;
    c.latitude = lat;
    c.longitude = lng;
    return c;
}

// A machine counts as deleted once deletedAt is set; the date itself does not matter here.
Machine machine(const QString& serial, const QString& clientId, bool deleted = false) {
    Machine m;
    m.serialNumber = serial;
    m.clientId = clientId;
    if (deleted)
        m.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return m;
}

// Year and week are the ones plannedWeek() uses. Without an operator the route still holds its
// clients and machines.
RouteModel route(const QString& id, std::optional<QString> op, QStringList clients, QStringList machines) {
    RouteModel r;
    r.companyId = QStringLiteral("co");
    r.routeId = id;
    r.employeeId = std::move(op);
    r.year = 2026;
    r.weekNumber = 10;
    r.clientIds = std::move(clients);
    r.machineIds = std::move(machines);
    return r;
}

// Ids run from op0 to op(n-1), in list order, which the colour test relies on.
QList<Operator> operators(int n) {
    QList<Operator> list;
    for (int i = 0; i < n; ++i)
        list.append({QStringLiteral("op%1").arg(i), QStringLiteral("Operator %1").arg(i)});
    return list;
}

// Entries are applied in order through set(). An empty operator string means unassign, not no
// change.
PendingChanges pendingOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
    PendingChanges pending;
    for (const auto& [serial, op] : entries)
        pending.set(QString::fromUtf8(serial), QString::fromUtf8(op));
    return pending;
}

// Client A: machines a1, a2, a3 (a3 deleted). Client B: b1. Client C: none.
// Routes: op0 holds a1 and b1, op1 holds a1 (later, loses) and a2; an
// operator-less route holds "ghost", a serial no machine has.
PlanningState plannedWeek() {
    return PlanningState(
        2026, 10, operators(3), {client("A"), client("B"), client("C", 1.0, std::nullopt)},
        {machine("a1", "A"), machine("a2", "A"), machine("a3", "A", true), machine("b1", "B")},
        {route("r0", QStringLiteral("op0"), {"A", "B"}, {"a1", "b1"}),
         route("r1", QStringLiteral("op1"), {"A", "B"}, {"a1", "a2"}),
         route("r2", std::nullopt, {"X"}, {"ghost"})});
}

} // namespace

class TestPlanningState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Undoes Clock::fix after each test, even a failed one, so that a fixed date cannot leak into
    // the next.
    void cleanup() { Clock::reset(); }

    void derivedValues() {
        const PlanningState state = plannedWeek();
        QVERIFY(state.hasExistingRoutes());
        QVERIFY(!state.isCreationMode());
        // a1 sits in two routes but counts once, and "ghost" counts although no machine has that
        // serial.
        QCOMPARE(state.assignedMachineIds(), (QSet<QString>{"a1", "a2", "b1", "ghost"}));
        QCOMPARE(state.assignedMachinesCount(), 4);
        // A, B and X. The ids come from the routes, so X counts without a client record.
        QCOMPARE(state.assignedClientsCount(), 3);
        // The operator-less route adds nobody.
        QCOMPARE(state.assignedOperatorIds(), (QSet<QString>{"op0", "op1"}));
        // C has a latitude but no longitude; both are needed to count as having coordinates.
        QCOMPARE(state.clientsWithCoords().size(), 2);
        QCOMPARE(state.clientsWithoutCoords().size(), 1);
        QCOMPARE(state.clientsWithoutCoords().first().clientId, "C");
        QCOMPARE(state.getRouteForOperator("op1")->routeId, "r1");
        // op2 is in the operator list but has no route.
        QVERIFY(!state.getRouteForOperator("op2"));

        // An empty route list replaces the three routes; year and clients carry over. The source
        // state keeps its own routes, as the last check shows.
        const PlanningState empty = state.copyWith({});
        QVERIFY(empty.isCreationMode());
        QCOMPARE(
            empty.assignedMachinesCount() + empty.assignedClientsCount() + empty.assignedOperatorsCount(), 0);
        QCOMPARE(empty.year(), 2026);
        QCOMPARE(empty.clients().size(), 3);
        QCOMPARE(state.routes().size(), 3);
    }

    void pastWeekFollowsClock() {
        // Monday of ISO week 1 of 2027. 2026 has 53 ISO weeks, so its week 53 has just ended, and
        // the current week is not past. Comparing week numbers without the year would get this
        // wrong.
        Clock::fix(QDateTime(QDate(2027, 1, 4), QTime(9, 0)));
        QVERIFY(PlanningState(2026, 53, {}, {}, {}, {}).isPastWeek());
        QVERIFY(!PlanningState(2027, 1, {}, {}, {}, {}).isPastWeek());
    }

    void operatorColours() {
        const QList<Operator> ops = operators(16);
        QCOMPARE(operatorColors().size(), 15);
        QCOMPARE(operatorColor(ops, "op0"), QColor(0x21, 0x96, 0xF3));
        // Colours go by position in the list and wrap around: index 15 with 15 colours is index 0
        // again.
        QCOMPARE(operatorColor(ops, "op15"), operatorColor(ops, "op0"));
        QCOMPARE(operatorColor(ops, "op14"), QColor(0x79, 0x55, 0x48));
        // An id that is not in the list gets a neutral grey.
        QCOMPARE(operatorColor(ops, "nobody"), QColor(0x9E, 0x9E, 0x9E));
    }

    void pendingChangesKeepFirstOrder() {
        PendingChanges pending;
        pending.set("m2", "op1");
        pending.set("m1", "");
        // Setting a known serial again replaces the value but keeps its place, so m2 stays ahead
        // of m1.
        pending.set("m2", "op0");
        QCOMPARE(pending.serialNumbers(), (QList<QString>{"m2", "m1"}));
        QCOMPARE(pending.value("m2"), std::optional<QString>("op0"));
        // An empty string is a stored value (unassign), distinct from nullopt for a serial that
        // has no pending change.
        QCOMPARE(pending.value("m1"), std::optional<QString>(""));
        QVERIFY(!pending.value("m3"));
        QVERIFY(pending.remove("m2"));
        // After a removal the serial counts as new and goes to the end.
        pending.set("m2", "op1");
        QCOMPARE(pending.entries().last().serialNumber, "m2");
        QCOMPARE(pending.size(), 2);
    }

    void effectiveOperator_data() {
        QTest::addColumn<PendingChanges>("pending");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<std::optional<QString>>("expected");
        const PendingChanges none;
        // a1 is in r0 and r1; the earlier route in the list decides, hence op0.
        QTest::newRow("first route wins") << none << "a1" << std::optional<QString>("op0");
        QTest::newRow("second route") << none << "a2" << std::optional<QString>("op1");
        QTest::newRow("in no route") << none << "a3" << std::optional<QString>();
        // Being in a route is not enough: without an operator the machine counts as unassigned.
        QTest::newRow("route without operator") << none << "ghost" << std::optional<QString>();
        QTest::newRow("pending reassigns")
            << pendingOf({{"a1", "op2"}}) << "a1" << std::optional<QString>("op2");
        // The empty value must hide the saved op0 and come out as nullopt, not as an empty
        // operator id.
        QTest::newRow("pending empty unassigns")
            << pendingOf({{"a1", ""}}) << "a1" << std::optional<QString>();
        QTest::newRow("pending assigns")
            << pendingOf({{"a3", "op1"}}) << "a3" << std::optional<QString>("op1");
    }
    void effectiveOperator() {
        QFETCH(PendingChanges, pending);
        QFETCH(QString, serial);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(getEffectiveOperator(plannedWeek(), pending, serial), expected);
    }

    void clientRules_data() {
        QTest::addColumn<PendingChanges>("pending");
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QList<int>>("countsPerOperator"); // op0, op1, op2
        QTest::addColumn<QList<bool>>("pendingPerOperator");
        QTest::addColumn<bool>("unassigned");
        QTest::addColumn<bool>("multi");
        const PendingChanges none;
        // a1 counts for op0, a2 for op1, and a3 for nobody. Two operators at one client make it
        // multi-operator.
        QTest::newRow("A as saved") << none << "A" << QList<int>{1, 1, 0} << QList<bool>{false, false, false}
                                    << false << true;
        // Moving a1 leaves op0 with nothing and op1 with a1 and a2, so the client has one operator
        // again.
        QTest::newRow("A gathered on op1") << pendingOf({{"a1", "op1"}}) << "A" << QList<int>{0, 2, 0}
                                           << QList<bool>{false, true, false} << false << false;
        // Unassigning marks no operator as pending: the flag belongs to the operator who receives
        // a machine, not the one who loses it.
        QTest::newRow("A emptied") << pendingOf({{"a1", ""}, {"a2", ""}}) << "A" << QList<int>{0, 0, 0}
                                   << QList<bool>{false, false, false} << true << false;
        // a2 stays with op1 as saved and deleted a3 goes to op2. In a week with routes, a deleted
        // machine still counts.
        QTest::newRow("A one left, deleted gets op2")
            << pendingOf({{"a1", ""}, {"a3", "op2"}}) << "A" << QList<int>{0, 1, 1}
            << QList<bool>{false, false, true} << false << true;
        QTest::newRow("pending of another client ignored")
            << pendingOf({{"b1", "op2"}}) << "A" << QList<int>{1, 1, 0} << QList<bool>{false, false, false}
            << false << true;
        QTest::newRow("B reassigned") << pendingOf({{"b1", "op2"}}) << "B" << QList<int>{0, 0, 1}
                                      << QList<bool>{false, false, true} << false << false;
        // No machines means unassigned, whatever is pending for other clients.
        QTest::newRow("C has no machines") << pendingOf({{"a1", "op2"}}) << "C" << QList<int>{0, 0, 0}
                                           << QList<bool>{false, false, false} << true << false;
    }
    void clientRules() {
        QFETCH(PendingChanges, pending);
        QFETCH(QString, clientId);
        QFETCH(QList<int>, countsPerOperator);
        QFETCH(QList<bool>, pendingPerOperator);
        QFETCH(bool, unassigned);
        QFETCH(bool, multi);
        const PlanningState state = plannedWeek();
        for (int i = 0; i < 3; ++i) {
            const QString op = QStringLiteral("op%1").arg(i);
            QCOMPARE(getEffectiveMachineCount(state, pending, clientId, op), countsPerOperator[i]);
            QCOMPARE(hasPendingForOperator(state, pending, clientId, op), pendingPerOperator[i]);
        }
        QCOMPARE(isClientUnassignedEffective(state, pending, clientId), unassigned);
        QCOMPARE(isClientMultiOperatorEffective(state, pending, clientId), multi);
    }

    // The dashboard's cards count what is not in the bin, on both sides of
    // the slash, so a fully planned week reads n/n.
    void coverageLeavesOutTheBin() {
        // Three live clients (c1, c2, c4) and two live machines (m1, m3) give the totals 3 and 2
        // in every case below.
        Client binned = client(QStringLiteral("c3"));
        binned.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
        const QList<Client> clients{client(QStringLiteral("c1")), client(QStringLiteral("c2")), binned,
                                    client(QStringLiteral("c4"))};
        const QList<Machine> machines{machine(QStringLiteral("m1"), QStringLiteral("c1")),
                                      machine(QStringLiteral("m2"), QStringLiteral("c3"), true),
                                      machine(QStringLiteral("m3"), QStringLiteral("c2")),
                                      machine(QStringLiteral("m4"), QStringLiteral("c2"), true)};
        // Coverages are written as {planned, total}.
        struct Case {
            const char* name;
            QList<RouteModel> routes;
            PlanningCoverage clients;
            PlanningCoverage machines;
        };
        const QList<Case> cases{
            {"no route", {}, {0, 3}, {0, 2}},
            {"a live client and machine", {route("r1", "op0", {"c1"}, {"m1"})}, {1, 3}, {1, 2}},
            {"binned ones held by a route are not planned ones",
             {route("r1", "op0", {"c1", "c3"}, {"m1", "m2"})}, {1, 3}, {1, 2}},
            {"every live one planned reads n/n",
             {route("r1", "op0", {"c1", "c2", "c3"}, {"m1", "m2", "m3", "m4"}), route("r2", "op1", {"c4"}, {})},
             {3, 3}, {2, 2}},
            {"an id no record has is not counted", {route("r1", "op0", {"gone"}, {"m-gone"})}, {0, 3}, {0, 2}},
        };
        for (const Case& c : cases) {
            const PlanningState state(2026, 10, operators(2), clients, machines, c.routes);
            // QVERIFY2 instead of QCOMPARE, so that a failure prints the name of the case.
            QVERIFY2(clientCoverage(state) == c.clients, c.name);
            QVERIFY2(machineCoverage(state) == c.machines, c.name);
        }
    }

    void deletedMachinesOnlyLeftOutInCreationMode() {
        const PlanningState planned = plannedWeek();
        const PlanningState creation = planned.copyWith({});
        // With routes the deleted a3 stays visible, as a saved route may still hold it; without
        // routes it is left out.
        QCOMPARE(getClientMachineIds(planned, "A"), (QSet<QString>{"a1", "a2", "a3"}));
        QCOMPARE(getClientMachineIds(creation, "A"), (QSet<QString>{"a1", "a2"}));

        // Planned: a3 is the only machine without an operator.
        QCOMPARE(getEffectiveUnassignedCount(planned, {}), 1);
        // a3 gains an operator and b1 loses one, so the count stays 1.
        QCOMPARE(getEffectiveUnassignedCount(planned, pendingOf({{"a3", "op0"}, {"b1", ""}})), 1);
        // a1, b1 and a3 have no operator; only a2 keeps one.
        QCOMPARE(getEffectiveUnassignedCount(planned, pendingOf({{"a1", ""}, {"b1", ""}})), 3);
        // Creation mode: three live machines, none assigned until pending says so.
        QCOMPARE(getEffectiveUnassignedCount(creation, {}), 3);
        // Only a1 lowers the count from 3 to 2. The change for a3 has no effect, because deleted
        // machines are not counted here.
        QCOMPARE(getEffectiveUnassignedCount(creation, pendingOf({{"a1", "op0"}, {"a3", "op0"}})), 2);
        QVERIFY(isClientUnassignedEffective(creation, {}, "A"));
    }
};

QTEST_GUILESS_MAIN(TestPlanningState)
#include "test_planning_state.moc"
