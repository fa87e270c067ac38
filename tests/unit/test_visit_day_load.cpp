// Visits per operator and weekday, from the clients' visit frequencies and
// the week as the screen shows it.

#include "domain/route_planning/visit_day_load.h"

#include <QtTest>

namespace {

const IsoWeek week{2027, 10};

VisitDefinition weekly(const QString& id, QList<int> days) {
    return VisitDefinition{id, QStringLiteral("timesPerWeek"), int(days.size()), days, std::nullopt};
}
VisitDefinition twiceDaily(const QString& id, QList<int> days) {
    return VisitDefinition{id, QStringLiteral("twiceDaily"), std::nullopt, days, std::nullopt};
}

// Clients a (M-W-F), b (twice a day, Tu), c (M-W-F, split between op1 and
// op2), none (no frequency), odd (a frequency whose days do not add up),
// ghost (a frequency nobody defined), idle (M-W-F, nobody serves it), and
// empty (M-W-F, no machine). op3 serves nothing.
PlanningState week10() {
    QList<Client> clients;
    QList<Machine> machines;
    auto add = [&](const QString& id, const QString& visit, int count) {
        Client c;
        c.clientId = id;
        c.name = id;
        if (!visit.isEmpty())
            c.visitId = visit;
        clients.append(c);
        for (int m = 1; m <= count; ++m) {
            Machine machine;
            machine.serialNumber = QStringLiteral("%1%2").arg(id).arg(m);
            machine.clientId = id;
            machines.append(machine);
        }
    };
    add("a", "mwf", 1);
    add("b", "tue2", 1);
    add("c", "mwf", 2);
    add("none", {}, 1);
    add("odd", "odd", 1);
    add("ghost", "ghost", 1);
    add("idle", "mwf", 1);
    add("empty", "mwf", 0);
    RouteModel r1;
    r1.routeId = "r1";
    r1.employeeId = "op1";
    r1.year = week.year;
    r1.weekNumber = week.weekNumber;
    r1.machineIds = {"a1", "b1", "c1", "none1"};
    RouteModel r2 = r1;
    r2.routeId = "r2";
    r2.employeeId = "op2";
    r2.machineIds = {"c2"};
    return PlanningState(week.year, week.weekNumber,
                         {Operator{"op1", "One"}, Operator{"op2", "Two"}, Operator{"op3", "Three"}}, clients, machines,
                         {r1, r2});
}

const QList<VisitDefinition> definitions = {
    weekly("mwf", {0, 2, 4}), twiceDaily("tue2", {1}),
    VisitDefinition{"odd", "timesPerWeek", 3, {0, 1}, std::nullopt}};

using Days = std::array<int, 7>;
using Marks = std::array<bool, 7>;

} // namespace

Q_DECLARE_METATYPE(Days)
Q_DECLARE_METATYPE(Marks)

class TestVisitDayLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void visitsPerOperatorAndDay_data() {
        QTest::addColumn<QStringList>("pending"); // "serial=operator"
        QTest::addColumn<QString>("operatorId");
        QTest::addColumn<Days>("visits");
        QTest::addColumn<int>("busiest");
        QTest::addColumn<Marks>("heavy");
        // a and c on M-W-F, b twice on Tuesday: 2 0 2 0 2 plus 2 on Tuesday.
        QTest::newRow("saved week, op1") << QStringList{} << "op1" << Days{2, 2, 2, 0, 2, 0, 0} << 0
                                         << Marks{true, true, true, false, true, false, false};
        // The split client counts for its second operator too.
        QTest::newRow("split client, op2") << QStringList{} << "op2" << Days{1, 0, 1, 0, 1, 0, 0} << 0
                                           << Marks{true, false, true, false, true, false, false};
        QTest::newRow("nobody's") << QStringList{} << "op3" << Days{} << -1 << Marks{};
        // Pending: b's machine goes to op3, idle's to op2.
        QTest::newRow("pending, op3") << QStringList{"b1=op3"} << "op3" << Days{0, 2, 0, 0, 0, 0, 0} << 1
                                      << Marks{false, true, false, false, false, false, false};
        QTest::newRow("pending, op1") << QStringList{"b1=op3"} << "op1" << Days{2, 0, 2, 0, 2, 0, 0} << 0
                                      << Marks{true, false, true, false, true, false, false};
        QTest::newRow("pending, op2") << QStringList{"idle1=op2"} << "op2" << Days{2, 0, 2, 0, 2, 0, 0} << 0
                                      << Marks{true, false, true, false, true, false, false};
        // c's second machine to nobody: c is op1's alone.
        QTest::newRow("pending to nobody") << QStringList{"c2="} << "op2" << Days{} << -1 << Marks{};
    }
    void visitsPerOperatorAndDay() {
        QFETCH(QStringList, pending);
        QFETCH(QString, operatorId);
        QFETCH(Days, visits);
        QFETCH(int, busiest);
        QFETCH(Marks, heavy);
        PendingChanges changes;
        for (const QString& entry : pending)
            changes.set(entry.section('=', 0, 0), entry.section('=', 1), week);
        const VisitDayLoad load = computeVisitDayLoad(week10(), changes, definitions);
        QCOMPARE(load.operators.size(), 3);
        const auto op = std::find_if(load.operators.cbegin(), load.operators.cend(),
                                     [&](const OperatorDayLoad& o) { return o.operatorId == operatorId; });
        QVERIFY(op != load.operators.cend());
        QCOMPARE(op->visits, visits);
        QCOMPARE(op->busiestDay, busiest);
        QCOMPARE(op->heavy, heavy);
    }

    // A week leaning on one day: only days above 1.5 times the daily average are heavy.
    void heavyDaysAreWellAboveAverage() {
        QList<Client> clients;
        QList<Machine> machines;
        RouteModel r;
        r.routeId = "r";
        r.employeeId = "op1";
        const QList<QPair<QString, QList<int>>> visits = {
            {"x", {0}}, {"y", {0}}, {"z", {0, 1}}, {"u", {2, 3, 4}}, {"v", {5}}};
        QList<VisitDefinition> defs;
        for (const auto& [id, days] : visits) {
            Client c;
            c.clientId = id;
            c.visitId = id;
            clients.append(c);
            Machine m;
            m.serialNumber = id + "1";
            m.clientId = id;
            machines.append(m);
            r.machineIds.append(m.serialNumber);
            defs.append(weekly(id, days));
        }
        const PlanningState state(2027, 10, {Operator{"op1", "One"}}, clients, machines, {r});
        // 3 1 1 1 1 1 0: 8 visits, daily average 8/7; Monday (3) is above 12/7, the others not.
        const OperatorDayLoad load = computeVisitDayLoad(state, {}, defs).operators.first();
        QCOMPARE(load.visits, (Days{3, 1, 1, 1, 1, 1, 0}));
        QCOMPARE(load.total(), 8);
        QCOMPARE(load.busiestDay, 0);
        QCOMPARE(load.heavy, (Marks{true, false, false, false, false, false, false}));
    }

    void clientsWhoseVisitsCannotBeCounted() {
        const VisitDayLoad load = computeVisitDayLoad(week10(), {}, definitions);
        QCOMPARE(load.withoutFrequency, (QList<ClientWithoutFrequency>{{"none", VisitFrequencyProblem::missing},
                                                                       {"odd", VisitFrequencyProblem::unreadable},
                                                                       {"ghost", VisitFrequencyProblem::unreadable}}));
    }
};

QTEST_MAIN(TestVisitDayLoad)
#include "test_visit_day_load.moc"
