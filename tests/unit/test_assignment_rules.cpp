// The rules behind the workload bar, the panel of clients without
// coordinates and the machine assignment dialog, without any widget.
#include "domain/route_planning/effective_assignment.h"
#include "domain/route_planning/machine_assignment.h"
#include "domain/route_planning/operator_workload.h"
#include "domain/route_planning/unlocated_clients.h"

#include <QRandomGenerator>
#include <QtTest>

// Checks the planning rules on small weeks held in memory. Builder functions make clients,
// machines and routes, a PlanningState joins them into one week, and PendingChanges lays unsaved
// moves over its saved routes. The workload figures are tested twice: against rows worked out by
// hand, and against a plain walk over random weeks. The later tests open a MachineAssignment on
// one client and drive its selection and taps, which change the model's own counts. Each test
// builds its own state, so they can run in any order.
Q_DECLARE_METATYPE(PendingChanges)
Q_DECLARE_METATYPE(PlanningState)

namespace {

// The default coordinates make a client located, so tests that need an unlocated one pass
// std::nullopt for one or both. The name repeats the id.
Client client(const QString& id, std::optional<double> lat = 1.0, std::optional<double> lng = 2.0,
              bool deleted = false) {
    Client c;
    c.clientId = id;
    c.name = id;
    c.latitude = lat;
    c.longitude = lng;
    if (deleted)
        c.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return c;
}

// The client id is set even when an empty string is passed, which leaves an optional holding "". A
// test that needs a machine with no client must reset clientId afterwards.
Machine machine(const QString& serial, const QString& clientId,
                std::optional<QString> location = std::nullopt, bool deleted = false) {
    Machine m;
    m.serialNumber = serial;
    m.clientId = clientId;
    m.locationId = std::move(location);
    if (deleted)
        m.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return m;
}

// Year and week match the 2026 and 10 given to every PlanningState in these tests. Passing
// std::nullopt as the operator makes a route that nobody drives.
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

// The order matters: the expected workload lists below name op1, op2, op3 in this order, including
// operators with nothing to do.
const QList<Operator> kOperators{{"op1", "Ana"}, {"op2", "Ben"}, {"op3", "Chloé"}};

// An empty operator string is a real entry meaning "move to nobody", which differs from having no
// entry for that serial.
PendingChanges pendingOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
    PendingChanges pending;
    for (const auto& [serial, op] : entries)
        pending.set(QString::fromUtf8(serial), QString::fromUtf8(op));
    return pending;
}

// Client A: a1, a2 (op1's route), a3 (deleted, in no route). Client B: b1
// (op2's route), b2 (nobody). A route of an operator who is not loaded
// holds x1.
PlanningState plannedWeek() {
    // The operator "gone" is not in kOperators, so x1 is held by a route yet counts in no
    // operator's workload. It is still not free: the dialog test for client B expects only b2 to
    // start selected.
    return PlanningState(2026, 10, kOperators, {client("A"), client("B")},
                         {machine("a1", "A"), machine("a2", "A"), machine("a3", "A", std::nullopt, true),
                          machine("b1", "B"), machine("b2", "B"), machine("x1", "B")},
                         {route("r1", QStringLiteral("op1"), {"A"}, {"a1", "a2"}),
                          route("r2", QStringLiteral("op2"), {"B"}, {"b1"}),
                          route("r9", QStringLiteral("gone"), {"B"}, {"x1"})});
}

// Counts as "machines/clients/pending" per operator, in operator order.
QStringList summary(const QList<OperatorWorkload>& workloads) {
    // Turning the counts into text lets one QCOMPARE check order, counts and mark together. An
    // operator with two machines of two clients, one of them moved by a pending change, reads "op2
    // 2/2 pending".
    QStringList out;
    for (const OperatorWorkload& w : workloads)
        out.append(QStringLiteral("%1 %2/%3%4")
                       .arg(w.operatorId)
                       .arg(w.machineCount)
                       .arg(w.clientCount)
                       .arg(w.hasPending ? QStringLiteral(" pending") : QString()));
    return out;
}

// The workloads and the unassigned total by a walk over every machine record
// of the week: what the tallied counts must always agree with.
QStringList walkedWorkloads(const PlanningState& state, const PendingChanges& pending) {
    // Slow on purpose in shape: every operator looks at every machine record, with no shared
    // tally, so a mistake in the tallied counts is not repeated here.
    QList<OperatorWorkload> workloads;
    const QList<Operator>& operators = state.operators();
    for (qsizetype i = 0; i < operators.size(); ++i) {
        const Operator& op = operators[i];
        OperatorWorkload workload{op.employeeId};
        // Stays true only for the first entry with this operator id. A later entry with the same
        // id skips every machine and ends at 0/0, so no machine is counted twice when op1 is
        // listed twice.
        bool first = true;
        for (qsizetype j = 0; j < i; ++j)
            first = first && operators[j].employeeId != op.employeeId;
        QSet<QString> clients;
        for (const Machine& m : state.machines()) {
            // Deleted machines are left out in creation mode only. In a week that already has
            // routes they still count for whoever holds them.
            if (!first || (state.isCreationMode() && m.isDeleted()))
                continue;
            // A pending entry wins over the saved route even when it is empty. With a1 pending to
            // "", value_or yields "" rather than op1, which matches no loaded operator, so op1
            // drops from 2 machines to 1.
            const std::optional<QString> pendingOperator = pending.value(m.serialNumber);
            if (pendingOperator.value_or(state.routeOperatorOf(m.serialNumber).value_or(QString())) !=
                op.employeeId)
                continue;
            // Counts records, not serials: two records sharing a serial add 2. Clients go through
            // a set, so two machines of client A add only one client.
            ++workload.machineCount;
            if (m.clientId)
                clients.insert(*m.clientId);
            // Reached only for machines that count for this operator, so a move marks the operator
            // who receives the machine and not the one who loses it. The entry's presence is
            // enough, even if it names the same operator as the route.
            workload.hasPending = workload.hasPending || pendingOperator;
        }
        workload.clientCount = int(clients.size());
        workloads.append(workload);
    }
    return summary(workloads);
}

// Relies on the state for which serials count, and adds one for each serial that has no effective
// operator once pending changes are applied.
int walkedUnassigned(const PlanningState& state, const PendingChanges& pending) {
    int count = 0;
    for (const QString& serial : state.countedMachineSerials())
        count += getEffectiveOperator(state, pending, serial) ? 0 : 1;
    return count;
}

// A small week of random shape: serials shared by two records, deleted
// machines, machines without client, routes of unknown operators, without
// operator or holding unknown serials, and an operator id listed twice.
PlanningState randomWeek(QRandomGenerator& random) {
    // The upper bound of bounded() is exclusive, so the index is in range as long as the list is
    // not empty.
    const auto pick = [&](const QStringList& from) { return from.at(random.bounded(int(from.size()))); };
    const QStringList serials{"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7"};
    const QStringList clients{"A", "B", "C", ""};
    QList<Machine> machines;
    // Gives 1 to 11 machines drawn from eight serials, so a week with nine or more must contain a
    // repeated serial. About one machine in five is deleted.
    for (int i = 0, n = random.bounded(1, 12); i < n; ++i) {
        Machine m = machine(pick(serials), pick(clients), std::nullopt, random.bounded(5) == 0);
        // The "" in the client list stands for no client. It has to be reset here because
        // machine() always stores a value.
        if (m.clientId->isEmpty())
            m.clientId.reset();
        machines.append(m);
    }
    // An empty operator id and a missing one are separate cases, and "ghost" is an id that no
    // loaded operator has.
    const QList<std::optional<QString>> operators{QStringLiteral("op1"), QStringLiteral("op2"),
                                                  QStringLiteral("op3"), QStringLiteral("ghost"),
                                                  QString(), std::nullopt};
    QList<RouteModel> routes;
    // Draws 0 to 3 routes. The same serial may land in several of them, and "zz" belongs to no
    // machine, so a route can hold a serial the week does not know.
    for (int r = 0, n = random.bounded(4); r < n; ++r) {
        QStringList held;
        for (const QString& serial : serials + QStringList{"zz"})
            if (random.bounded(3) == 0)
                held.append(serial);
        routes.append(route(QStringLiteral("r%1").arg(r), operators.at(random.bounded(int(operators.size()))),
                            {}, held));
    }
    // Inserted right after the first op1, this gives two neighbouring entries with one id and
    // different names.
    QList<Operator> loaded = kOperators;
    loaded.insert(1, {"op1", "Ana again"});
    return PlanningState(2026, 10, loaded, {client("A"), client("B"), client("C")}, machines, routes);
}

// Makes 0 to 6 changes. A serial can be drawn more than once, "zz" names no machine, and "" moves
// a machine to nobody.
PendingChanges randomPending(QRandomGenerator& random) {
    const QStringList serials{"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "zz"};
    const QStringList operators{"op1", "op2", "op3", "ghost", ""};
    PendingChanges pending;
    for (int i = 0, n = random.bounded(7); i < n; ++i)
        pending.set(serials.at(random.bounded(int(serials.size()))),
                    operators.at(random.bounded(int(operators.size()))));
    return pending;
}

// Keeps the list order, so comparing the result also checks how the rows are sorted.
QStringList serials(const QList<Machine>& machines) {
    QStringList out;
    for (const Machine& m : machines)
        out.append(m.serialNumber);
    return out;
}

} // namespace

class TestAssignmentRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workloads_data() {
        QTest::addColumn<PlanningState>("state");
        QTest::addColumn<PendingChanges>("pending");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("saved routes; unknown operator and idle operator")
            << plannedWeek() << PendingChanges() << QStringList{"op1 2/1", "op2 1/1", "op3 0/0"};
        // Client A stays at 1 for op1 because a2 is still there. Nobody is marked pending, since
        // the changed machine now counts for no operator.
        QTest::newRow("pending to nobody counts for nobody")
            << plannedWeek() << pendingOf({{"a1", ""}}) << QStringList{"op1 1/1", "op2 1/1", "op3 0/0"};
        // op2 has b1 of client B and gains a1 of client A, hence 2 machines and 2 clients.
        QTest::newRow("pending move counts for the new operator only")
            << plannedWeek() << pendingOf({{"a1", "op2"}})
            << QStringList{"op1 1/1", "op2 2/2 pending", "op3 0/0"};
        QTest::newRow("pending to the same operator still marks it")
            << plannedWeek() << pendingOf({{"a2", "op1"}})
            << QStringList{"op1 2/1 pending", "op2 1/1", "op3 0/0"};
        QTest::newRow("pending to an operator not loaded counts for nobody")
            << plannedWeek() << pendingOf({{"b2", "ghost"}}) << QStringList{"op1 2/1", "op2 1/1", "op3 0/0"};
        // plannedWeek has routes, so the deleted a3 is counted once a pending change gives it to
        // op3.
        QTest::newRow("deleted machine counts outside creation mode")
            << plannedWeek() << pendingOf({{"a3", "op3"}})
            << QStringList{"op1 2/1", "op2 1/1", "op3 1/1 pending"};
        // Built without routes, which is the state these tests expect to be in creation mode. Both
        // machines go to op3 below, but only a1 is counted.
        const PlanningState creation(2026, 10, kOperators, {client("A")},
                                     {machine("a1", "A"), machine("a3", "A", std::nullopt, true)}, {});
        QTest::newRow("creation mode skips deleted machines")
            << creation << pendingOf({{"a1", "op3"}, {"a3", "op3"}})
            << QStringList{"op1 0/0", "op2 0/0", "op3 1/1 pending"};
        // The machine "lone" is in no route and has an empty client id, so it must not show up in
        // any operator's counts.
        const PlanningState twoOfOne(2026, 10, kOperators, {client("A")},
                                     {machine("a1", "A"), machine("a2", "A"), machine("lone", QString())},
                                     {route("r1", QStringLiteral("op1"), {"A"}, {"a1", "a2"})});
        QTest::newRow("two machines of one client give 2 machines, 1 client")
            << twoOfOne << PendingChanges() << QStringList{"op1 2/1", "op2 0/0", "op3 0/0"};
    }
    void workloads() {
        QFETCH(PlanningState, state);
        QFETCH(PendingChanges, pending);
        QFETCH(QStringList, expected);
        QCOMPARE(summary(computeEffectiveWorkloads(state, pending)), expected);
    }

    // The fixed seed produces the same 2000 weeks on every run, so the week number in a failure
    // message can be reached again. Week and pending changes draw from one generator in turn:
    // adding or removing a draw in either builder changes all the weeks after it.
    void tallyAgreesWithAWalkOverEveryMachine() {
        QRandomGenerator random(2027);
        for (int i = 0; i < 2000; ++i) {
            const PlanningState state = randomWeek(random);
            const PendingChanges pending = randomPending(random);
            const QByteArray where = QByteArray("week number ") + QByteArray::number(i);
            QVERIFY2(summary(computeEffectiveWorkloads(state, pending)) == walkedWorkloads(state, pending),
                     where.constData());
            QVERIFY2(getEffectiveUnassignedCount(state, pending) == walkedUnassigned(state, pending),
                     where.constData());
        }
    }

    // The reset is needed because machine() leaves an empty client id set. The machine still
    // counts for op2 while the client count stays at 0.
    void workloadMachineWithoutClientCountsNoClient() {
        Machine loose = machine("m", QString());
        loose.clientId.reset();
        const PlanningState state(2026, 10, kOperators, {}, {loose},
                                  {route("r", QStringLiteral("op2"), {}, {"m"})});
        QCOMPARE(summary(computeEffectiveWorkloads(state, {})),
                 (QStringList{"op1 0/0", "op2 1/0", "op3 0/0"}));
    }

    void unlocated() {
        // Latitude without longitude is unlocated; routed clients are not tinted,
        // even when the route no longer holds any of their machines.
        const PlanningState state(
            2026, 10, kOperators,
            {client("located"), client("half", 1.0, std::nullopt), client("none", std::nullopt, std::nullopt),
             client("gone", std::nullopt, std::nullopt, true)},
            {machine("h1", "half")}, {route("r1", QStringLiteral("op1"), {"half"}, {})});
        const QList<UnlocatedClient> list = unlocatedClients(state);
        // A failed QCOMPARE leaves the test function, so a shorter list never reaches the indexing
        // below.
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].client.clientId, QStringLiteral("half"));
        QVERIFY(!list[0].unrouted);
        QCOMPARE(list[1].client.clientId, QStringLiteral("none"));
        QVERIFY(list[1].unrouted);
        QCOMPARE(list[2].client.clientId, QStringLiteral("gone"));

        // In creation mode deleted clients leave the panel; with coordinates set the client leaves too.
        Client fixed = client("half");
        // There are no routes here, so the deleted "gone" is dropped, while the same kind of
        // client was listed in the routed week above.
        const PlanningState creation(2026, 10, kOperators,
                                     {fixed, client("gone", std::nullopt, std::nullopt, true)}, {}, {});
        QVERIFY(unlocatedClients(creation).isEmpty());
    }

    void dialogOpening_data() {
        QTest::addColumn<PlanningState>("state");
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("all machines held: nothing selected")
            << plannedWeek() << "A" << QStringList{"a1", "a2", "a3"} << QStringList{};
        // x1 is held by the route of an operator who is not loaded, and that is enough to keep it
        // out of the opening selection.
        QTest::newRow("unheld live machine starts selected")
            << plannedWeek() << "B" << QStringList{"b1", "b2", "x1"} << QStringList{"b2"};
        // m2 and m4 have no location and keep their given order, then m3 at "A" comes before m1 at
        // "B". Nothing is held, so all four live machines start selected.
        const PlanningState byLocation(2026, 10, kOperators, {client("A")},
                                       {machine("m1", "A", QStringLiteral("B")), machine("m2", "A"),
                                        machine("m3", "A", QStringLiteral("A")), machine("m4", "A"),
                                        machine("d", "A", std::nullopt, true)},
                                       {});
        QTest::newRow("no location first, then by location; creation mode drops deleted")
            << byLocation << "A" << QStringList{"m2", "m4", "m3", "m1"}
            << QStringList{"m2", "m4", "m3", "m1"};
    }
    void dialogOpening() {
        QFETCH(PlanningState, state);
        QFETCH(QString, clientId);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, selected);
        const MachineAssignment model(client(clientId), state);
        QCOMPARE(serials(model.machines()), rows);
        QCOMPARE(model.selectedMachineIds(), selected);
        // The operator tiles can be tapped exactly when something is selected.
        QCOMPARE(model.tilesEnabled(), !selected.isEmpty());
    }

    void tapMovesSelectionToTheOperator() {
        MachineAssignment model(client("A"), plannedWeek());
        QCOMPARE(model.countFor("op1"), 2);
        QCOMPARE(model.availableCount(), 1); // the deleted a3
        QVERIFY(!model.tap("op2"));          // nothing selected: nothing reported

        // setSelected reports whether the selection changed, so selecting a1 a second time gives
        // false. a2 is chosen before a1 to show that the tap reports selection order, not row
        // order.
        QVERIFY(model.setSelected("a2", true));
        QVERIFY(model.setSelected("a1", true));
        QVERIFY(!model.setSelected("a1", true));
        const auto assignment = model.tap("op2");
        QVERIFY(assignment);
        QCOMPARE(*assignment, (MachineAssignment::Assignment{{"a2", "a1"}, "op2"})); // selection order
        // The tap updates the model itself: op1 goes from 2 to 0 and op2 from 0 to 2, with no new
        // PlanningState. It also empties the selection, so a second tap needs a new one.
        QCOMPARE(model.countFor("op1"), 0);
        QCOMPARE(model.countFor("op2"), 2);
        QCOMPARE(model.operatorOf("a1").value_or(QString()), QStringLiteral("op2"));
        QVERIFY(model.selectedMachineIds().isEmpty());
        QVERIFY(!model.tilesEnabled());

        // Needed before the next line, which dereferences the result of tap() directly: with
        // nothing selected that result would be empty. Afterwards a1 joins the deleted a3, making
        // 2 available.
        model.setSelected("a1", true);
        QCOMPARE(model.tap(QString())->operatorId, QString()); // "Available" reports ""
        QVERIFY(!model.operatorOf("a1"));
        QCOMPARE(model.availableCount(), 2);
    }

    void selectionRules() {
        MachineAssignment model(client("A"), plannedWeek());
        QVERIFY(!model.isSelectable("a3"));
        QVERIFY(!model.setSelected("a3", true));
        QVERIFY(!model.setSelected("b1", true)); // not this client's

        model.selectAll();
        QCOMPARE(model.selectedMachineIds(), (QStringList{"a1", "a2"})); // never the deleted a3

        // selectAll left a1 and a2 selected. Removing a1 makes the tap free only a2, so the two
        // machines then differ in who holds them.
        model.setSelected("a1", false);
        model.tap(QString()); // a2 to nobody
        model.setSelected("a1", true);
        model.selectUnassigned(); // replaces the selection: a1 is held by op1
        QCOMPARE(model.selectedMachineIds(), (QStringList{"a2"}));
        model.clearSelection();
        QVERIFY(model.selectedMachineIds().isEmpty());
    }

    // The title prefers a pending serial over the current one. The location text uses the client's
    // name for the site, falls back to the raw location id when the client does not list it, and
    // is empty for a machine without a client or without a location.
    void rowTexts() {
        Client a = client("A");
        a.locations.append(
            {QStringLiteral("site:A:hall"), QStringLiteral("A"), QStringLiteral("Hall"), std::nullopt});
        Machine renamed = machine("old-1", "A", QStringLiteral("site:A:hall"));
        renamed.pendingSerial = QStringLiteral("new-1");
        Machine unknownSite = machine("m2", "A", QStringLiteral("site:A:roof"));
        Machine foreign = machine("m3", "Z", QStringLiteral("site:Z:1"));
        Machine noClient = machine("m4", QString(), QStringLiteral("site:?"));
        noClient.clientId.reset();
        const MachineAssignment model(a,
                                      PlanningState(2026, 10, kOperators, {a}, {renamed, unknownSite}, {}));

        QVERIFY(MachineAssignment::hasPendingSerial(renamed));
        QCOMPARE(MachineAssignment::machineTitle(renamed), QStringLiteral("new-1"));
        QCOMPARE(MachineAssignment::machineTitle(unknownSite), QStringLiteral("m2"));
        QCOMPARE(model.locationText(renamed).value_or(QString()), QStringLiteral("Hall"));
        QCOMPARE(model.locationText(unknownSite).value_or(QString()), QStringLiteral("site:A:roof"));
        QCOMPARE(model.locationText(foreign).value_or(QString()), QStringLiteral("site:Z:1"));
        QVERIFY(!model.locationText(noClient));
        QVERIFY(!model.locationText(machine("m5", "A")));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAssignmentRules)
#include "test_assignment_rules.moc"
