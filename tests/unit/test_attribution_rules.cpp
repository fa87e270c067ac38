// The attribution table's rows and indicators, and the undo steps over the
// pending changes, without any widget.

#include "domain/route_planning/attribution_rows.h"
#include "domain/route_planning/pending_changes_history.h"

#include <QtTest>

namespace {

Client client(const QString& id, bool located = true, bool deleted = false) {
    Client c;
    c.clientId = id;
    c.name = id;
    if (located) {
        c.latitude = 46.5;
        c.longitude = 6.6;
    }
    if (deleted)
        c.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return c;
}

Machine machine(const QString& serial, const QString& clientId, bool deleted = false) {
    Machine m;
    m.serialNumber = serial;
    m.clientId = clientId;
    if (deleted)
        m.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return m;
}

RouteModel route(const QString& id, const QString& op, QStringList machines) {
    RouteModel r;
    r.companyId = QStringLiteral("co");
    r.routeId = id;
    r.employeeId = op;
    r.year = 2026;
    r.weekNumber = 50;
    r.machineIds = std::move(machines);
    return r;
}

QList<Operator> operators(int n) {
    QList<Operator> result;
    for (int i = 1; i <= n; ++i)
        result.append(Operator{QStringLiteral("op%1").arg(i), QStringLiteral("Op %1").arg(i)});
    return result;
}

// c1 has A (op1) and B (op2); c2 has C (op1); c3 has nothing; c4 has D, unassigned.
PlanningState planned() {
    return PlanningState(2026, 50, operators(2),
                         {client(QStringLiteral("c1")), client(QStringLiteral("c2"), false),
                          client(QStringLiteral("c3")), client(QStringLiteral("c4"))},
                         {machine(QStringLiteral("A"), QStringLiteral("c1")),
                          machine(QStringLiteral("B"), QStringLiteral("c1")),
                          machine(QStringLiteral("C"), QStringLiteral("c2")),
                          machine(QStringLiteral("D"), QStringLiteral("c4"))},
                         {route(QStringLiteral("r1"), QStringLiteral("op1"), {"A", "C"}),
                          route(QStringLiteral("r2"), QStringLiteral("op2"), {"B"})});
}

// The week of planned().
const IsoWeek w50{2026, 50};

PendingChanges pending(std::initializer_list<std::pair<const char*, const char*>> entries, IsoWeek week = w50) {
    PendingChanges result;
    for (const auto& [serial, op] : entries)
        result.set(QString::fromLatin1(serial), QString::fromLatin1(op), week);
    return result;
}

} // namespace

class TestAttributionRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsThroughPendingChanges() {
        const PlanningState state = planned();
        QList<AttributionRow> rows = attributionRows(state, {});
        QCOMPARE(rows.size(), 4);
        QVERIFY(rows[0].multiOperator);
        QCOMPARE(rows[0].counts, (QList<int>{1, 1}));
        QVERIFY(!rows[0].pending[0] && !rows[0].pending[1]);
        QVERIFY(rows[1].withoutCoordinates);
        QVERIFY(rows[2].unassigned); // no machine at all
        QVERIFY(rows[3].unassigned);

        // B pending to nobody: one operator left, no star.
        rows = attributionRows(state, pending({{"B", ""}}));
        QVERIFY(!rows[0].multiOperator);
        QVERIFY(!rows[0].unassigned);
        QCOMPARE(rows[0].counts, (QList<int>{1, 0}));

        // C, the only machine of c2, pending to nobody: c2 unassigned and counted.
        rows = attributionRows(state, pending({{"C", ""}}));
        QVERIFY(rows[1].unassigned);

        // D pending to op1: the op1 cell of c4 is pending, op2's is not.
        rows = attributionRows(state, pending({{"D", "op1"}}));
        QCOMPARE(rows[3].counts, (QList<int>{1, 0}));
        QVERIFY(rows[3].pending[0]);
        QVERIFY(!rows[3].pending[1]);
        QVERIFY(!rows[3].unassigned);
    }

    void creationModeLeavesDeletedOut() {
        const PlanningState state(2026, 50, operators(1),
                                  {client(QStringLiteral("c1")), client(QStringLiteral("gone"), true, true)},
                                  {machine(QStringLiteral("A"), QStringLiteral("c1")),
                                   machine(QStringLiteral("X"), QStringLiteral("c1"), true)},
                                  {});
        const QList<AttributionRow> rows = attributionRows(state, {});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].client.clientId, QStringLiteral("c1"));
        QCOMPARE(indicatorMachineTotal(state), 1);
        // Once the week has routes, deleted records count again.
        const PlanningState planned =
            state.copyWith({route(QStringLiteral("r1"), QStringLiteral("op1"), {"A"})});
        QCOMPARE(attributionRows(planned, {}).size(), 2);
        QCOMPARE(indicatorMachineTotal(planned), 2);
    }

    void indicatorTexts_data() {
        QTest::addColumn<int>("operatorCount");
        QTest::addColumn<int>("machineCount");
        QTest::addColumn<QString>("average");
        QTest::newRow("two operators, seven machines") << 2 << 7 << "moy. 3.5/op.";
        QTest::newRow("no operator") << 0 << 7 << "moy. 0/op.";
        QTest::newRow("three operators, one machine") << 3 << 1 << "moy. 0.3/op.";
        QTest::newRow("exact") << 2 << 4 << "moy. 2.0/op.";
    }

    void indicatorTexts() {
        QFETCH(int, operatorCount);
        QFETCH(int, machineCount);
        QFETCH(QString, average);
        QList<Machine> machines;
        for (int i = 0; i < machineCount; ++i)
            machines.append(machine(QStringLiteral("m%1").arg(i), QStringLiteral("c1")));
        const PlanningState state(2026, 50, operators(operatorCount), {client(QStringLiteral("c1"))},
                                  machines, {});
        QCOMPARE(averagePerOperatorText(state), average);
    }

    void unassignedTexts() {
        QCOMPARE(unassignedText(0), QStringLiteral("tout assigné"));
        QCOMPARE(unassignedText(1), QStringLiteral("1 non assignée"));
        QCOMPARE(unassignedText(2), QStringLiteral("2 non assignées"));
    }

    void undoRedoSequences() {
        PendingChangesHistory history;
        QVERIFY(!history.canUndo() && !history.canRedo());
        history.assign({"A", "B"}, "op1", w50);
        history.assign({"A"}, "op2", w50);
        QCOMPARE(history.current(), pending({{"A", "op2"}, {"B", "op1"}}));
        // A change that changes nothing is no step.
        history.assign({"A"}, "op2", w50);
        history.undo();
        QCOMPARE(history.current(), pending({{"A", "op1"}, {"B", "op1"}}));
        history.undo();
        QVERIFY(history.current().isEmpty());
        QVERIFY(!history.canUndo());
        history.undo(); // nothing left: harmless
        QVERIFY(history.current().isEmpty());
        history.redo();
        history.redo();
        QCOMPARE(history.current(), pending({{"A", "op2"}, {"B", "op1"}}));
        QVERIFY(!history.canRedo());

        // A new change after an undo drops what could be redone.
        history.undo();
        history.assign({"C"}, "", w50);
        QVERIFY(!history.canRedo());
        QCOMPARE(history.current(), pending({{"A", "op1"}, {"B", "op1"}, {"C", ""}}));
        // Undo restores the order the machines were first touched in.
        history.undo();
        QCOMPARE(history.current().serialNumbers(), (QList<QString>{"A", "B"}));

        // A week change forgets the steps and keeps the changes; a save clears both.
        history.forgetSteps();
        QVERIFY(!history.canUndo() && !history.canRedo());
        QCOMPARE(history.current().size(), 2);
        history.clear();
        QVERIFY(history.current().isEmpty());
    }

    void digitAssignsEveryMachineOfTheClient() {
        const PlanningState state = planned();
        PendingChangesHistory history;
        history.record(
            withClientAssigned(state, history.current(), QStringLiteral("c1"), QStringLiteral("op2")));
        QCOMPARE(history.current(), pending({{"A", "op2"}, {"B", "op2"}}));
        const AttributionRow row = attributionRow(state, history.current(), state.clients().first());
        QCOMPARE(row.counts, (QList<int>{0, 2}));
        QVERIFY(!row.multiOperator);
        // 0: to nobody, as one more step.
        history.record(withClientAssigned(state, history.current(), QStringLiteral("c1"), QString()));
        QCOMPARE(history.current(), pending({{"A", ""}, {"B", ""}}));
        history.undo();
        QCOMPARE(history.current(), pending({{"A", "op2"}, {"B", "op2"}}));
        // A client without machines makes no step.
        history.record(
            withClientAssigned(state, history.current(), QStringLiteral("c3"), QStringLiteral("op1")));
        QVERIFY(history.canRedo());
    }

    // A digit sends only what the assignment dialog would let the user select:
    // a machine in the bin that a route still holds stays where it is.
    void digitSkipsMachinesInTheBin() {
        const PlanningState state(2026, 50, operators(2), {client(QStringLiteral("c1"))},
                                  {machine(QStringLiteral("A"), QStringLiteral("c1")),
                                   machine(QStringLiteral("X"), QStringLiteral("c1"), true)},
                                  {route(QStringLiteral("r1"), QStringLiteral("op1"), {"A", "X"})});
        QCOMPARE(withClientAssigned(state, {}, QStringLiteral("c1"), QStringLiteral("op2")),
                 pending({{"A", "op2"}}));
        QCOMPARE(withClientAssigned(state, {}, QStringLiteral("c1"), QString()), pending({{"A", ""}}));
    }

    // Pending changes remember their week; a save leaves what changed meanwhile.
    void pendingChangesKnowTheirWeekAndWhatWasSaved() {
        const IsoWeek w51{2026, 51};
        PendingChanges changes = pending({{"A", "op1"}, {"B", "op2"}});
        changes.set(QStringLiteral("C"), QStringLiteral("op1"), w51);
        changes.set(QStringLiteral("A"), QStringLiteral("op1"), w50);
        QCOMPARE(changes.weeksMadeOn(), (QList<IsoWeek>{w50, w51}));

        // Sent A:op1, B:op2; meanwhile B went to op1 and D was assigned.
        const PendingChanges sent = pending({{"A", "op1"}, {"B", "op2"}});
        PendingChangesHistory history;
        history.record(pending({{"A", "op1"}, {"B", "op1"}, {"D", ""}}));
        history.keepUnsaved(sent);
        QCOMPARE(history.current(), pending({{"B", "op1"}, {"D", ""}}));
        QVERIFY(!history.canUndo());
        history.keepUnsaved(history.current());
        QVERIFY(history.current().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAttributionRules)
#include "test_attribution_rules.moc"
