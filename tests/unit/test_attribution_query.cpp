// Finding a client among thousands in the attribution table, choosing the
// operator columns, and the names and initials that tell forty operators
// apart, without any widget.

#include "domain/route_planning/attribution_query.h"
#include "domain/route_planning/unlocated_clients.h"

#include <QtTest>

namespace {

// Checks the attribution table's logic on one fixed week of four clients, three operators and two
// routes. Rows are built from the week and its pending changes, each row gets a search text, and
// the query then yields the row indexes to show, in order. The column tests use the same data to
// decide which operators appear, for a zone or a picked list. Names, initials and the chip strip
// are tested on plain values. The builders leave unset what a test does not need, such as the zone
// of a client given an empty one.
Client client(const QString& id, const QString& name, const QString& address, const QString& zone,
              int machineCount = 0) {
    Client c;
    c.clientId = id;
    c.name = name;
    c.address = address;
    if (!zone.isEmpty())
        c.zoneId = zone;
    c.machineCount = machineCount;
    return c;
}

Machine machine(const QString& serial, const QString& clientId) {
    Machine m;
    m.serialNumber = serial;
    m.clientId = clientId;
    return m;
}

// Only machineIds is filled, not the route's client list, so the expected results rest on which
// machines a route holds. Year and week match the 2026 and 50 used for the states.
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

// Chosen for the searches below: "Éric" must be found without its accent, and "Ana" is a one-word
// name without the letter e.
const QList<Operator> kOperators{{QStringLiteral("op1"), QStringLiteral("Sophie Doobu")},
                                 {QStringLiteral("op2"), QStringLiteral("Éric Lefèvre")},
                                 {QStringLiteral("op3"), QStringLiteral("Ana")}};

// Café du Léman (north, A+B op1), Boulangerie (south, C op2, D unassigned),
// Zénith (north, nothing), Atelier (south, E op1).
PlanningState week() {
    // The machine count given to each client must be kept in step with the machines listed: 2 for
    // c1, 2 for c2, none for c3, 1 for c4. D is in no route, which makes c2 the only client with
    // an unassigned machine.
    return PlanningState(
        2026, 50, kOperators,
        {client("c1", "Café du Léman", "1 quai du Mont-Blanc", "north", 2),
         client("c2", "Boulangerie", "12 rue de l'Église", "south", 2), client("c3", "Zénith", "3 place", "north", 0),
         client("c4", "Atelier", "4 chemin des Crêtes", "south", 1)},
        {machine("A", "c1"), machine("B", "c1"), machine("C", "c2"), machine("D", "c2"), machine("E", "c4")},
        {route("r1", "op1", {"A", "B", "E"}), route("r2", "op2", {"C"})});
}

QStringList namesInOrder(const PlanningState& state, const AttributionQuery& query,
                         const PendingChanges& pending = {}) {
    // The texts are built in the same order as the rows, because both lists are read by the same
    // index. The order function returns indexes into rows, and a client filtered out simply has no
    // index there.
    const QList<AttributionRow> rows = attributionRows(state, pending);
    QList<QString> texts;
    for (const AttributionRow& row : rows)
        texts.append(attributionSearchText(row.client));
    QStringList names;
    for (const int i : attributionOrder(rows, texts, state.operators(), query))
        names.append(rows.at(i).client.name);
    return names;
}

} // namespace

class TestAttributionQuery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsFoundAndSorted_data() {
        QTest::addColumn<AttributionQuery>("query");
        QTest::addColumn<QStringList>("names");
        // Leaves the sort key at its default, so these rows test filtering alone and expect
        // clients in the order of the week.
        const auto q = [](QString search, QString zone = {}, bool unassigned = false) {
            AttributionQuery query;
            query.search = search;
            query.zoneId = zone;
            query.unassignedOnly = unassigned;
            return query;
        };
        QTest::newRow("nothing asked: client order")
            << q({}) << QStringList{"Café du Léman", "Boulangerie", "Zénith", "Atelier"};
        QTest::newRow("name without accents, any case") << q("LEMAN") << QStringList{"Café du Léman"};
        QTest::newRow("part of an address") << q("eglise") << QStringList{"Boulangerie"};
        QTest::newRow("blank search is no search")
            << q("  ") << QStringList{"Café du Léman", "Boulangerie", "Zénith", "Atelier"};
        QTest::newRow("no match") << q("xyz") << QStringList{};
        QTest::newRow("zone") << q({}, "north") << QStringList{"Café du Léman", "Zénith"};
        // All four clients contain an "e" once accents are ignored, so it is the zone that removes
        // Café du Léman and Zénith.
        QTest::newRow("search within a zone") << q("e", "south") << QStringList{"Boulangerie", "Atelier"};
        // Zénith has no machine at all: nothing left to plan there.
        QTest::newRow("unassigned machines only") << q({}, {}, true) << QStringList{"Boulangerie"};

        AttributionQuery byName;
        byName.sortKey = AttributionQuery::SortKey::client;
        QTest::newRow("by client, accents ignored")
            << byName << QStringList{"Atelier", "Boulangerie", "Café du Léman", "Zénith"};
        // Each row keeps its own copy of the query, so the object can be changed and reused
        // without affecting the row added before.
        byName.descending = true;
        QTest::newRow("by client, descending")
            << byName << QStringList{"Zénith", "Café du Léman", "Boulangerie", "Atelier"};
        // Café du Léman and Boulangerie both have 2 machines and stay in client order although the
        // sort is descending. Reversing an ascending result would swap them.
        AttributionQuery byMachines;
        byMachines.sortKey = AttributionQuery::SortKey::machines;
        byMachines.descending = true;
        QTest::newRow("by machines, ties in client order")
            << byMachines << QStringList{"Café du Léman", "Boulangerie", "Atelier", "Zénith"};
        AttributionQuery byOperator;
        // op1 holds A and B at Café du Léman and E at Atelier, which gives counts of 2 and 1. The
        // other two clients have 0 and keep client order.
        byOperator.sortKey = AttributionQuery::SortKey::operatorCount;
        byOperator.sortOperatorId = QStringLiteral("op1");
        byOperator.descending = true;
        QTest::newRow("by one operator's count")
            << byOperator << QStringList{"Café du Léman", "Atelier", "Boulangerie", "Zénith"};
        // Descending is still set from above, yet the rows stay in client order: an unknown
        // operator turns the sort off instead of reversing it.
        byOperator.sortOperatorId = QStringLiteral("gone");
        QTest::newRow("an operator no longer loaded sorts nothing")
            << byOperator << QStringList{"Café du Léman", "Boulangerie", "Zénith", "Atelier"};
    }
    void rowsFoundAndSorted() {
        QFETCH(AttributionQuery, query);
        QFETCH(QStringList, names);
        QCOMPARE(namesInOrder(week(), query), names);
    }

    // "Unassigned only" looks through the pending changes.
    void unassignedOnlyCountsPendingChanges() {
        // The two changes swap the answer of the saved week. D goes to op3, so Boulangerie has
        // nothing left to assign, and E goes to nobody, so Atelier appears.
        AttributionQuery query;
        query.unassignedOnly = true;
        PendingChanges pending;
        pending.set(QStringLiteral("D"), QStringLiteral("op3"));
        pending.set(QStringLiteral("E"), QString());
        QCOMPARE(namesInOrder(week(), query, pending), QStringList{"Atelier"});
    }

    void operatorColumns_data() {
        QTest::addColumn<OperatorColumnChoice>("choice");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all") << OperatorColumnChoice{} << QStringList{"op1", "op2", "op3"};
        OperatorColumnChoice zone;
        zone.kind = OperatorColumnChoice::Kind::zone;
        zone.zoneId = QStringLiteral("north");
        // In the north only c1 has machines, and both are op1's. The south has C with op2 and E
        // with op1, shown in operator order.
        QTest::newRow("those serving the zone") << zone << QStringList{"op1"};
        zone.zoneId = QStringLiteral("south");
        QTest::newRow("another zone") << zone << QStringList{"op1", "op2"};
        // A zone without any serving operator falls back to every column, so the table is not left
        // without operators.
        zone.zoneId = QStringLiteral("nowhere");
        QTest::newRow("a zone nobody serves shows all") << zone << QStringList{"op1", "op2", "op3"};
        OperatorColumnChoice picked;
        picked.kind = OperatorColumnChoice::Kind::picked;
        picked.picked = {QStringLiteral("op3"), QStringLiteral("op1"), QStringLiteral("left")};
        QTest::newRow("picked, in operator order, gone ones dropped") << picked << QStringList{"op1", "op3"};
    }
    void operatorColumns() {
        QFETCH(OperatorColumnChoice, choice);
        QFETCH(QStringList, shown);
        QStringList ids;
        for (const Operator& op : shownOperators(week(), {}, choice))
            ids.append(op.employeeId);
        QCOMPARE(ids, shown);
    }

    // In creation mode the table leaves binned machines out, and so do the
    // zone's columns: a pending change on one shows no column.
    void zoneColumnsLeaveBinnedMachinesOutInCreationMode() {
        Machine binned = machine(QStringLiteral("F"), QStringLiteral("c1"));
        binned.deletedAt = QStringLiteral("2026-12-01T09:00:00Z");
        // Passing no routes puts the state in creation mode. Both machines belong to c1 in the
        // north, so only the deletion of F can keep op3 out.
        const PlanningState creation(2026, 50, kOperators, week().clients(),
                                     {machine(QStringLiteral("A"), QStringLiteral("c1")), binned}, {});
        PendingChanges pending;
        pending.set(QStringLiteral("A"), QStringLiteral("op2"));
        pending.set(QStringLiteral("F"), QStringLiteral("op3"));
        OperatorColumnChoice zone;
        zone.kind = OperatorColumnChoice::Kind::zone;
        zone.zoneId = QStringLiteral("north");
        const QList<Operator> shown = shownOperators(creation, pending, zone);
        // Checked before first(), which needs a list that is not empty.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().employeeId, QStringLiteral("op2"));
    }

    void operatorNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("twoLines");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words") << "Sophie Doobu" << "Sophie\nDoobu" << "SD";
        // The first cut would give lines of 4 and 20 characters, the second 10 and 14, so the more
        // even one is used. Initials come from the first and last words; the middle word and the
        // part after the hyphen add none.
        QTest::newRow("three words, cut near the middle")
            << "Anne Marie Lefèvre-Dupont" << "Anne Marie\nLefèvre-Dupont" << "AL";
        QTest::newRow("one word stays whole") << "Ana" << "Ana" << "A";
        // Outer spaces are dropped and inner runs count as one break. The name keeps its lower
        // case, while the initials are raised, accent included.
        QTest::newRow("spaces around") << "  éric   martin " << "éric\nmartin" << "ÉM";
        QTest::newRow("empty") << "" << "" << "";
    }
    void operatorNames() {
        QFETCH(QString, name);
        QFETCH(QString, twoLines);
        QFETCH(QString, initials);
        QCOMPARE(twoLineName(name), twoLines);
        QCOMPARE(operatorInitials(name), initials);
    }

    // The search ignores case and accents and matches anywhere in the name, so "E" finds Sophie as
    // well as Éric. An empty search keeps everyone.
    void operatorsFoundByName() {
        const auto ids = [](const QList<Operator>& ops) {
            QStringList result;
            for (const Operator& op : ops)
                result.append(op.employeeId);
            return result;
        };
        QCOMPARE(ids(operatorsMatching(kOperators, QStringLiteral("eric"))), QStringList{"op2"});
        QCOMPARE(ids(operatorsMatching(kOperators, QStringLiteral("E"))), (QStringList{"op1", "op2"}));
        // Those already serving the client first, each group in operator order.
        QCOMPARE(ids(operatorsMatching(kOperators, {}, {QStringLiteral("op3"), QStringLiteral("op2")})),
                 (QStringList{"op2", "op3", "op1"}));
    }

    void unlocatedStripCollapsesPastTwoRows_data() {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("moreThanTwo");
        QTest::newRow("none") << QList<int>{} << false;
        QTest::newRow("one row") << QList<int>{100, 100, 100} << false;
        // Two chips take 200 + 6 + 200 = 406 px and a third would need 612, so a 450 px row holds
        // two. The fifth chip below does not fit either, at 406 + 6 + 100 = 512, and opens a third
        // row.
        QTest::newRow("exactly two rows") << QList<int>{200, 200, 200, 200} << false;
        QTest::newRow("a third row") << QList<int>{200, 200, 200, 200, 100} << true;
        // Parentheses make a list of 779 equal widths; braces would make a list of two numbers.
        // Three 120 px chips fit in a row at 372 px, so this takes 260 rows.
        QTest::newRow("779 chips") << QList<int>(779, 120) << true;
    }
    void unlocatedStripCollapsesPastTwoRows() {
        QFETCH(QList<int>, widths);
        QFETCH(bool, moreThanTwo);
        // 450 px hold two 200 px chips with their 6 px spacing.
        QCOMPARE(chipsTakeMoreThanTwoRows(widths, 450, 6), moreThanTwo);
    }
};

// Needs only a QCoreApplication, since chip widths are passed in as numbers and nothing is drawn.
QTEST_GUILESS_MAIN(TestAttributionQuery)
#include "test_attribution_query.moc"
