// The planning assistant as plain functions: what it keeps, where it sends a
// new client, the balance it holds, that it answers the same twice, and how
// close the fast answer comes to the exact one.

#include "domain/route_planning/assignment_exact.h"
#include "domain/route_planning/assignment_heuristic.h"
#include "domain/route_planning/attribution_suggestion.h"
#include "domain/route_planning/effective_assignment.h"
#include "domain/route_planning/operator_workload.h"
#include "domain/route_planning/suggestion_problem.h"
#include "run_task.h"

#include <QtTest>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// The two weeks are neighbours: state() plans week 10 and the routes of served() carry week 9. The
// week number also ends up in the route id, so op1 gets "r-op1-10" this week and "r-op1-9" last
// week.
const IsoWeek thisWeek{2027, 10};
const IsoWeek lastWeek{2027, 9};

// A week described in kilometres east and north of one town.
class Week {
public:
    // Operators are numbered from one, so code that counts towns or operators from zero has to add
    // one before it names them.
    explicit Week(int operators) {
        for (int i = 1; i <= operators; ++i)
            m_operators.append(Operator{QStringLiteral("op%1").arg(i), QStringLiteral("Op %1").arg(i)});
    }

    // Adds a client and its machines and returns the week for chaining. It has to run before any
    // route names the client, because route() collects serials from the machines known at that
    // moment. Serials follow the pattern "split-m1", which the tests spell out by hand.
    Week& client(const QString& id, double east, double north, int machines = 1, const QString& zone = {}) {
        Client c;
        c.clientId = id;
        c.name = id;
        // A NaN east leaves both coordinates unset, which is how unlocated() makes a client
        // without a position. North is not looked at.
        if (std::isfinite(east)) {
            c.latitude = -20.2 + north / 111.2;
            // A degree of longitude shrinks with the cosine of the latitude. At 20.2 degrees it
            // spans about 111.2 * 0.938 = 104.4 km, so 5 km east adds about 0.048 degrees; without
            // the cosine, east-west distances would come out some 6 % short.
            c.longitude = 57.5 + east / (111.2 * std::cos(20.2 * std::numbers::pi / 180));
        }
        if (!zone.isEmpty())
            c.zoneId = zone;
        // The count is stored on the client as well as following from its machine records, so it
        // must equal the number of machines appended below.
        c.machineCount = machines;
        m_clients.append(c);
        for (int m = 1; m <= machines; ++m) {
            Machine machine;
            machine.serialNumber = QStringLiteral("%1-m%2").arg(id).arg(m);
            machine.clientId = id;
            m_machines.append(machine);
        }
        return *this;
    }
    Week& unlocated(const QString& id, int machines, const QString& zone) {
        return client(id, NAN, NAN, machines, zone);
    }
    // Every machine of the clients on the operator's route, this week or last.
    Week& serves(const QString& op, const QStringList& clients) { return route(m_routes, op, clients, thisWeek); }
    // Each call appends a route of its own, so a second call for the same operator adds to what
    // the first one gave it and replaces nothing.
    Week& served(const QString& op, const QStringList& clients) { return route(m_previous, op, clients, lastWeek); }
    // Last week's routes again this week.
    Week& copyLastWeek() {
        // The loop variable is a copy, so last week's routes keep their id and week and can still
        // be handed over as the previous plan. Routes added by served() after this call are not
        // carried over, and neither are clients added later: they start this week with nobody.
        for (RouteModel r : m_previous) {
            r.routeId += QStringLiteral("-copy");
            r.year = thisWeek.year;
            r.weekNumber = thisWeek.weekNumber;
            m_routes.append(r);
        }
        return *this;
    }

    PlanningState state() const {
        return PlanningState(thisWeek.year, thisWeek.weekNumber, m_operators, m_clients, m_machines, m_routes);
    }
    // Last week's routes travel beside the state, not inside it, so a week without copyLastWeek()
    // or serves() looks unplanned while its history is still there to follow.
    SuggestionInput input(SuggestionScope scope = SuggestionScope::unassignedClients,
                          PendingChanges pending = {}) const {
        SuggestionInput in{state(), std::move(pending), m_previous, {}};
        in.options.scope = scope;
        return in;
    }

private:
    // Builds the route from the clients' machines as they stand now. A client id not added yet
    // would land in clientIds but bring no machine, and the client would then count as unserved.
    Week& route(QList<RouteModel>& routes, const QString& op, const QStringList& clients, IsoWeek week) {
        RouteModel r;
        r.companyId = QStringLiteral("co");
        r.routeId = QStringLiteral("r-%1-%2").arg(op).arg(week.weekNumber);
        r.employeeId = op;
        r.year = week.year;
        r.weekNumber = week.weekNumber;
        for (const QString& id : clients) {
            r.clientIds.append(id);
            for (const Machine& m : m_machines)
                if (m.clientId == id)
                    r.machineIds.append(m.serialNumber);
        }
        routes.append(r);
        return *this;
    }

    QList<Operator> m_operators;
    QList<Client> m_clients;
    QList<Machine> m_machines;
    QList<RouteModel> m_routes;
    QList<RouteModel> m_previous;
};

// Two neighbourhoods 10 km apart: op1 serves the west, op2 the east.
Week twoNeighbourhoods() {
    // The western clients run from (-5, 0) to (-3.8, 0.8) km and the eastern ones from (5, 0) to
    // (6.2, 0.8), with one machine each. Last week is therefore balanced at five machines per
    // operator, and this week stays empty until copyLastWeek() is called.
    Week week(2);
    QStringList west, east;
    for (int i = 0; i < 5; ++i) {
        week.client(QStringLiteral("w%1").arg(i), -5 + 0.3 * i, 0.2 * i);
        week.client(QStringLiteral("e%1").arg(i), 5 + 0.3 * i, 0.2 * i);
        west << QStringLiteral("w%1").arg(i);
        east << QStringLiteral("e%1").arg(i);
    }
    week.served(QStringLiteral("op1"), west).served(QStringLiteral("op2"), east);
    return week;
}

// The operator each machine of the client ends with.
QSet<QString> operatorsOf(const SuggestionInput& in, const AttributionSuggestion& s, const QString& clientId) {
    // A machine without an effective operator adds "nobody", so a client that is half assigned
    // yields two entries and cannot pass for one that is wholly with one operator.
    QSet<QString> ops;
    for (const QString& serial : in.state.machineSerialsOfClient(clientId))
        ops.insert(getEffectiveOperator(in.state, s.pending, serial).value_or(QStringLiteral("nobody")));
    return ops;
}

// A random week: `clients` clients with 1 to 4 machines around `operators`
// towns, last week planned by town with some clients left out of it.
Week randomWeek(int operators, int clients, unsigned seed) {
    // The generator is seeded from the argument, so the same seed gives the same week again within
    // one build, and a failing row can be run again.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> spread(-4, 4);
    std::uniform_int_distribution<int> machines(1, 4);
    std::uniform_int_distribution<int> town(0, operators - 1);
    Week week(operators);
    QList<QStringList> servedBy(operators);
    for (int c = 0; c < clients; ++c) {
        const int t = town(rng);
        const QString id = QStringLiteral("c%1").arg(c);
        // Towns stand on a grid 12 km apart, four to a row: town 5 lies at (12, 12). With a spread
        // of at most 4 km either way, clients of neighbouring towns stay about 4 km or more apart.
        week.client(id, 12 * (t % 4) + spread(rng), 12 * (t / 4) + spread(rng), machines(rng));
        // Every ninth client has no operator last week and so has to be placed afresh. Of the
        // others, every fifth goes to the next town's operator, which leaves the old plan
        // something to improve: client 5 in town 2 is served by op4. The remainder wraps the last
        // town round to op1.
        if (c % 9 != 0)
            servedBy[(t + (c % 5 == 0 ? 1 : 0)) % operators].append(id);
    }
    // The routes are made once all clients exist, since route() looks up their machines.
    for (int o = 0; o < operators; ++o)
        week.served(QStringLiteral("op%1").arg(o + 1), servedBy[o]);
    return week;
}

} // namespace

class TestAttributionSuggestion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lastWeeksPlanAgainChangesNothing_data() {
        QTest::addColumn<int>("scope");
        QTest::newRow("unassigned clients") << int(SuggestionScope::unassignedClients);
        QTest::newRow("whole week") << int(SuggestionScope::wholeWeek);
    }
    void lastWeeksPlanAgainChangesNothing() {
        QFETCH(int, scope);
        // With last week copied nobody is unassigned, and the load is already five to five with
        // each neighbourhood whole. Neither scope has anything to gain, so any change in the
        // answer would be needless churn.
        const SuggestionInput in = twoNeighbourhoods().copyLastWeek().input(SuggestionScope(scope));
        const AttributionSuggestion s = suggestAttribution(in);
        QVERIFY(s.pending.isEmpty());
        QCOMPARE(s.summary.clientsMoved, 0);
        QCOMPARE(s.summary.clientsAssigned, 0);
        QCOMPARE(s.summary.before, s.summary.after);
        QCOMPARE(s.summary.distanceAfterKm, s.summary.distanceBeforeKm);
        QVERIFY(s.unplaced.isEmpty());
    }

    // An unplanned week: every client goes back to last week's operator.
    void emptyWeekGetsLastWeeksPlan() {
        const SuggestionInput in = twoNeighbourhoods().input();
        const AttributionSuggestion s = suggestAttribution(in);
        // All ten clients start with nobody, so they count as assigned and none as moved.
        QCOMPARE(s.summary.clientsAssigned, 10);
        QCOMPARE(s.summary.clientsMoved, 0);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(operatorsOf(in, s, QStringLiteral("w%1").arg(i)), QSet<QString>{"op1"});
            QCOMPARE(operatorsOf(in, s, QStringLiteral("e%1").arg(i)), QSet<QString>{"op2"});
        }
        QCOMPARE(s.summary.after, (MachineSpread{5, 5}));
        QVERIFY(s.summary.exact);
    }

    // No plan to start from: each neighbourhood still goes to one operator.
    void plannedFromNothingStaysCompact() {
        Week week(2);
        for (int i = 0; i < 5; ++i)
            week.client(QStringLiteral("w%1").arg(i), -5 + 0.3 * i, 0.2 * i)
                .client(QStringLiteral("e%1").arg(i), 5 + 0.3 * i, 0.2 * i);
        const SuggestionInput in = week.input();
        const AttributionSuggestion s = suggestAttribution(in);
        QSet<QString> west, east;
        for (int i = 0; i < 5; ++i) {
            west += operatorsOf(in, s, QStringLiteral("w%1").arg(i));
            east += operatorsOf(in, s, QStringLiteral("e%1").arg(i));
        }
        // Nothing in the input favours op1 for the west or for the east, so the test asks for one
        // operator per side and two different ones, not for a given pairing.
        QCOMPARE(west.size(), 1);
        QCOMPARE(east.size(), 1);
        QVERIFY(west != east);
    }

    void newClientGoesToTheNeighbours_data() {
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<int>("extraWest"); // clients op1 already serves beyond the five
        QTest::addColumn<QString>("expected");
        // With five machines each, the new client makes it six to five whichever operator takes
        // it, so the distance decides.
        QTest::newRow("room next door") << QStringList{} << 0 << "op1";
        // Two more clients in the west put op1 at seven against five. Taking the new one too would
        // make it eight to five, so the balance sends it across to op2, about 10 km away.
        QTest::newRow("next door full") << QStringList{} << 2 << "op2";
        QTest::newRow("next door left out") << QStringList{"op1"} << 0 << "op2";
    }
    void newClientGoesToTheNeighbours() {
        QFETCH(QStringList, leftOut);
        QFETCH(int, extraWest);
        QFETCH(QString, expected);
        Week week = twoNeighbourhoods();
        QStringList extra;
        for (int i = 0; i < extraWest; ++i) {
            week.client(QStringLiteral("x%1").arg(i), -4.8, 1 + 0.1 * i);
            extra << QStringLiteral("x%1").arg(i);
        }
        // The order matters: the extra clients join op1's week before it is copied, and "new" is
        // added after the copy, which leaves it as the one client without an operator.
        week.served(QStringLiteral("op1"), extra).copyLastWeek();
        week.client(QStringLiteral("new"), -4.6, 0.4);
        SuggestionInput in = week.input();
        in.options.leftOut = QSet<QString>(leftOut.begin(), leftOut.end());
        const AttributionSuggestion s = suggestAttribution(in);
        QCOMPARE(operatorsOf(in, s, QStringLiteral("new")), QSet<QString>{expected});
        // One pending entry means that nobody else was touched. That holds for the row leaving op1
        // out too: op1 gets nothing new but keeps the clients it has.
        QCOMPARE(s.pending.size(), 1);
        QCOMPARE(s.summary.clientsAssigned, 1);
    }

    // Without coordinates a client follows its zone, or is listed with why not.
    void clientsWithoutCoordinates() {
        Week week = twoNeighbourhoods();
        week.unlocated(QStringLiteral("zoned"), 1, QStringLiteral("zone-east"));
        week.unlocated(QStringLiteral("nowhere"), 1, {});
        week.unlocated(QStringLiteral("lonely"), 1, QStringLiteral("zone-far"));
        week.unlocated(QStringLiteral("regular"), 2, {});
        // This located client is what ties "zone-east" to op2, who served it last week; "zoned"
        // follows it there. No other client lies in "zone-far", so "lonely" has nothing to follow.
        week.client(QStringLiteral("e-zone"), 5.5, 0.5, 1, QStringLiteral("zone-east"));
        week.served(QStringLiteral("op2"), {"e-zone"}).served(QStringLiteral("op1"), {"regular"});
        const SuggestionInput in = week.input();
        const AttributionSuggestion s = suggestAttribution(in);
        QCOMPARE(operatorsOf(in, s, QStringLiteral("zoned")), QSet<QString>{"op2"});
        // Neither coordinates nor a zone, yet placed: last week's operator is enough.
        QCOMPARE(operatorsOf(in, s, QStringLiteral("regular")), QSet<QString>{"op1"});
        QCOMPARE(s.unplaced, (QList<UnplacedClient>{{"nowhere", UnplacedReason::noCoordinatesNoZone},
                                                    {"lonely", UnplacedReason::noCoordinatesZoneUnserved}}));
        QCOMPARE(operatorsOf(in, s, QStringLiteral("nowhere")), QSet<QString>{"nobody"});
    }

    // Changes made by hand stay as they were, split clients stay split, and
    // a client's machines go to one operator.
    void keepsWhatItShouldKeep() {
        Week week = twoNeighbourhoods();
        week.client(QStringLiteral("split"), 0, 0, 3).client(QStringLiteral("hand"), -5, 0.1, 2);
        week.client(QStringLiteral("whole"), 4.9, 0.3, 3);
        week.copyLastWeek();
        PlanningState base = week.state();
        // split: m1 with op1, m2 with op2, m3 nobody.
        QList<RouteModel> routes = base.routes();
        // The routes stand in the order twoNeighbourhoods() made them, so index 0 is op1's and
        // index 1 is op2's.
        routes[0].machineIds.append(QStringLiteral("split-m1"));
        routes[1].machineIds.append(QStringLiteral("split-m2"));
        PendingChanges hand;
        // The hand-made change goes against the map on purpose: the client lies in op1's west, so
        // a suggestion that weighed it again would be tempted to send it back.
        hand.set(QStringLiteral("hand-m1"), QStringLiteral("op2"), thisWeek);
        SuggestionInput in = week.input(SuggestionScope::wholeWeek, hand);
        // input() rebuilds the state from the week, which knows nothing of the split routes, so
        // the state has to be replaced afterwards.
        in.state = base.copyWith(routes);
        const AttributionSuggestion s = suggestAttribution(in);
        QCOMPARE(s.pending.serialNumbers().first(), QStringLiteral("hand-m1"));
        QCOMPARE(s.pending.value(QStringLiteral("hand-m1")), QStringLiteral("op2"));
        // The client's other machine has no operator, and it still gets no suggestion once one
        // machine was decided by hand.
        QVERIFY(!s.pending.contains(QStringLiteral("hand-m2")));
        // "nobody" is missing from the set, so the third machine joined one of the two operators
        // already there.
        QCOMPARE(operatorsOf(in, s, QStringLiteral("split")), (QSet<QString>{"op1", "op2"}));
        QVERIFY(!s.pending.contains(QStringLiteral("split-m1")) && !s.pending.contains(QStringLiteral("split-m2")));
        QVERIFY(s.pending.contains(QStringLiteral("split-m3")));
        QCOMPARE(operatorsOf(in, s, QStringLiteral("whole")).size(), 1);
    }

    // Every operator within 10 % of its target, shares included.
    void balanceWithinBound_data() {
        QTest::addColumn<int>("scope");
        QTest::addColumn<double>("firstShare");
        QTest::newRow("equal, whole week") << int(SuggestionScope::wholeWeek) << 1.0;
        QTest::newRow("equal, empty week") << int(SuggestionScope::unassignedClients) << 1.0;
        QTest::newRow("op1 twice, whole week") << int(SuggestionScope::wholeWeek) << 2.0;
        QTest::newRow("op1 half, empty week") << int(SuggestionScope::unassignedClients) << 0.5;
    }
    void balanceWithinBound() {
        QFETCH(int, scope);
        QFETCH(double, firstShare);
        Week week = randomWeek(6, 240, 7);
        if (scope == int(SuggestionScope::wholeWeek))
            week.copyLastWeek();
        SuggestionInput in = week.input(SuggestionScope(scope));
        in.options.shares.insert(QStringLiteral("op1"), firstShare);
        // The heuristic is named so that the bound is checked on the fast answer.
        const AttributionSuggestion s = suggestAttribution(in, SuggestionSolver::heuristic);
        int total = 0;
        const QList<OperatorWorkload> loads = computeEffectiveWorkloads(in.state, s.pending);
        for (const OperatorWorkload& w : loads)
            total += w.machineCount;
        QCOMPARE(total, in.state.machines().size());
        // Five operators count one share each and op1 counts firstShare. With 600 machines and a
        // share of 2, the sum is 7: op1 aims at about 171 machines and the others at about 86,
        // each with a tenth of leeway.
        const double shares = 5 + firstShare;
        for (const OperatorWorkload& w : loads) {
            const double target = total * in.options.shareOf(w.operatorId) / shares;
            QVERIFY2(std::abs(w.machineCount - target) <= 0.1 * target,
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(w.operatorId).arg(w.machineCount).arg(target)));
        }
    }

    void sameInputSameAnswer() {
        const SuggestionInput in = randomWeek(8, 400, 11).copyLastWeek().input(SuggestionScope::wholeWeek);
        const AttributionSuggestion first = suggestAttribution(in, SuggestionSolver::heuristic);
        const AttributionSuggestion again = suggestAttribution(in, SuggestionSolver::heuristic);
        // Two empty answers would be equal as well and prove nothing.
        QVERIFY(!first.pending.isEmpty());
        QCOMPARE(again.pending, first.pending);
        QCOMPARE(again.pending.entries().first().serialNumber, first.pending.entries().first().serialNumber);
        // The background call names no solver, so its answers are compared with each other and not
        // with the heuristic ones above.
        const AttributionSuggestion elsewhere = runTask(suggestAttributionInBackground(in));
        const AttributionSuggestion elsewhereAgain = runTask(suggestAttributionInBackground(in));
        QCOMPARE(elsewhereAgain.pending, elsewhere.pending);
        QCOMPARE(elsewhere.objective, elsewhereAgain.objective);
    }

    // The fast answer against the solver's proven optimum on small weeks.
    void heuristicCloseToOptimum_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("scope");
        for (unsigned seed : {1u, 2u, 3u, 4u}) {
            QTest::addRow("seed %u whole week", seed) << seed << int(SuggestionScope::wholeWeek);
            QTest::addRow("seed %u empty week", seed) << seed << int(SuggestionScope::unassignedClients);
        }
    }
    void heuristicCloseToOptimum() {
        QFETCH(unsigned, seed);
        QFETCH(int, scope);
        Week week = randomWeek(5, 60, seed);
        if (scope == int(SuggestionScope::wholeWeek))
            week.copyLastWeek();
        // The problem is built once and given to both solvers, so that their objectives can be
        // compared.
        const SuggestionProblem problem = buildSuggestionProblem(week.input(SuggestionScope(scope)));
        const Assignment fast = solveHeuristically(problem.problem);
        const std::optional<ExactAssignment> exact = solveExactly(problem.problem, 30);
        // Without a proven optimum the ratio below would measure the distance to just another
        // guess.
        QVERIFY(exact && exact->provenOptimal);
        const double ratio = objectiveValue(problem.problem, fast) / exact->objective;
        // The fast answer cannot beat a proven optimum, so a ratio under 1 would mean that the two
        // disagree about the objective; 1e-9 allows for rounding. Above, 5 % is accepted.
        QVERIFY2(ratio >= 1 - 1e-9 && ratio <= 1.05, qPrintable(QString::number(ratio)));
        QCOMPARE(totalBandExcess(problem.problem, fast), totalBandExcess(problem.problem, exact->assignment));
    }

    // The balance outweighs everything else: an assignment one machine
    // nearer its bands beats any cheaper one.
    void bandExcessOutweighsDistance() {
        AssignmentProblem p;
        // Both items cost 0 with the first operator and 100 with the second, so by cost alone both
        // would go to the first.
        p.items = {{1, {0, 100}}, {1, {0, 100}}};
        p.operators = {{0, 1, 1, true}, {0, 1, 1, true}};
        p.balanceWeight = p.lexicographicBalanceWeight();
        QVERIFY(objectiveValue(p, {0, 1}) < objectiveValue(p, {0, 0}));
        const Assignment fast = solveHeuristically(p);
        QCOMPARE(totalBandExcess(p, fast), 0);
        const std::optional<ExactAssignment> exact = solveExactly(p, 5);
        QVERIFY(exact);
        // One item has to go to the second operator, whichever it is, and that costs 100. With no
        // band excess left, the balance weight adds nothing.
        QCOMPARE(exact->objective, 100.0);
    }
};

QTEST_MAIN(TestAttributionSuggestion)
#include "test_attribution_suggestion.moc"
