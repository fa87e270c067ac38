/*
 * Checks the refill history helpers against fixed inputs and exact expected results, from stepping
 * between weeks to the bytes of the weekly CSV. The first three tests are table driven: a `_data`
 * slot fills rows, and the slot of the same name runs once per row, fetching its columns by name.
 * The remaining tests build their own input and share no state through the class. Grouping is
 * tested as a two-step chain, where the map built from the catalogue feeds the grouping call.
 */
#include "domain/refills/refill_history_rules.h"
#include "shared/utils/clock.h"
#include "test_env.h"

#include <QtTest>

// QtTest finds the tests through the meta-object, so they must stay private slots. Renaming a
// table-driven test means renaming its `_data` partner too, or its rows are no longer found.
class TestRefillHistoryRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this once before the first test, so the isolation is in place for all of them.
    void initTestCase() { isolateTestEnvironment("test_refill_history_rules"); }

    // ISO years have 52 or 53 weeks, so the step over New Year depends on the year. 2026 starts on
    // a Thursday and has 53: week 53 is followed by 2027 week 1. 2025 has 52, so going back from
    // 2026 week 1 gives 2025 week 52.
    void weekStepping_data() {
        QTest::addColumn<RefillWeek>("from");
        QTest::addColumn<RefillWeek>("previous");
        QTest::addColumn<RefillWeek>("next");
        QTest::newRow("mid-year") << RefillWeek{2026, 10} << RefillWeek{2026, 9} << RefillWeek{2026, 11};
        QTest::newRow("into week 53") << RefillWeek{2026, 52} << RefillWeek{2026, 51} << RefillWeek{2026, 53};
        QTest::newRow("out of week 53") << RefillWeek{2026, 53} << RefillWeek{2026, 52} << RefillWeek{2027, 1};
        QTest::newRow("back into week 53") << RefillWeek{2027, 1} << RefillWeek{2026, 53} << RefillWeek{2027, 2};
        QTest::newRow("52-week year") << RefillWeek{2026, 1} << RefillWeek{2025, 52} << RefillWeek{2026, 2};
        QTest::newRow("end of a 52-week year") << RefillWeek{2025, 52} << RefillWeek{2025, 51}
                                               << RefillWeek{2026, 1};
    }
    void weekStepping() {
        QFETCH(RefillWeek, from);
        QFETCH(RefillWeek, previous);
        QFETCH(RefillWeek, next);
        QCOMPARE(previousRefillWeek(from), previous);
        QCOMPARE(nextRefillWeek(from), next);
    }

    void ratioColours_data() {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("planned");
        QTest::addColumn<uint>("colour");
        // A zero plan gets its own colour even with 3 visits done, so the ratio 3/0 never decides
        // the result.
        QTest::newRow("nothing planned") << 3 << 0 << 0xFFEEEEEEu;
        QTest::newRow("all done") << 5 << 5 << 0xFFC8E6C9u;
        QTest::newRow("more than planned") << 6 << 5 << 0xFFC8E6C9u;
        // The half mark is inclusive: 1/2 = 0.5 gets this colour, while 2/5 = 0.4 falls to the
        // next one.
        QTest::newRow("half") << 1 << 2 << 0xFFFFE0B2u;
        QTest::newRow("below half") << 2 << 5 << 0xFFFFCDD2u;
    }
    void ratioColours() {
        QFETCH(int, done);
        QFETCH(int, planned);
        QFETCH(uint, colour);
        QCOMPARE(uint(visitRatioColor(done, planned)), colour);
    }

    // Row values must match the column types exactly, hence 3.0 rather than 3 for a double; plain
    // literals are accepted for QString columns.
    void quantities_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("shown");
        QTest::newRow("kilograms with a decimal") << "g" << 1500.0 << "1.5 kg";
        // The gram unit matches in either case, and a whole result drops its decimal: 2000 / 1000
        // is shown as 2, not 2.0.
        QTest::newRow("whole kilograms") << "G" << 2000.0 << "2 kg";
        QTest::newRow("grams") << "g" << 250.0 << "250 g";
        QTest::newRow("one decimal") << "L" << 0.75 << "0.8 L";
        QTest::newRow("empty unit") << "" << 3.0 << "3 ";
    }
    void quantities() {
        QFETCH(QString, unit);
        QFETCH(double, quantity);
        QFETCH(QString, shown);
        QCOMPARE(formatQuantity(unit, quantity), shown);
    }

    void datesAndTimes() {
        QCOMPARE(formatDateShort(QStringLiteral("2026-03-02")), QStringLiteral("02/03"));
        QCOMPARE(formatDateLong(QStringLiteral("2026-03-02")), QStringLiteral("02/03/2026"));
        QCOMPARE(formatDateLong(QStringLiteral("someday")), QStringLiteral("someday"));
        const QDateTime local(QDate(2026, 3, 2), QTime(7, 5));
        // The local time goes in as UTC text and must come back as local time, so the check holds
        // in whatever time zone the machine uses.
        QCOMPARE(formatVisitTime(local.toUTC().toString(Qt::ISODate)), QStringLiteral("07:05"));
        // Text that is not a time is cut to "later", while the shorter "9h" comes back whole.
        QCOMPARE(formatVisitTime(QStringLiteral("later today")), QStringLiteral("later"));
        QCOMPARE(formatVisitTime(QStringLiteral("9h")), QStringLiteral("9h"));
        QCOMPARE(formatVisitTime(QString()), QString());
        // Days count from 0 for Monday; 7 is already out of range and gives an empty name.
        QCOMPARE(getDayName(0), QStringLiteral("Monday"));
        QCOMPARE(getDayName(6), QStringLiteral("Sunday"));
        QCOMPARE(getDayName(7), QString());
    }

    void itemsGroupedByCategory() {
        const QList<Item> catalogue{
            {QStringLiteral("i1"), QStringLiteral("Arabica"), QStringLiteral("cat-cafe"), QStringLiteral("g"), 1, {}},
            {QStringLiteral("i2"), QStringLiteral("Cacao"), QStringLiteral("cat-choc"), QStringLiteral("g"), 1, {}},
            {QStringLiteral("i3"), QStringLiteral("Sucre"), QStringLiteral(""), QStringLiteral("g"), 1, {}},
            {QStringLiteral("i4"), QStringLiteral("Gobelet"), QStringLiteral("cat-gone"), QStringLiteral("u"), 1, {}},
            {QStringLiteral("i5"), QStringLiteral("Arabica"), QStringLiteral("cat-bio"), QStringLiteral("g"), 1, {}},
        };
        const QHash<QString, Category> categories{
            {QStringLiteral("cat-cafe"), {QStringLiteral("cat-cafe"), QStringLiteral("Café"), QStringLiteral("☕"), {}}},
            {QStringLiteral("cat-bio"), {QStringLiteral("cat-bio"), QStringLiteral("Bio"), QStringLiteral("🌱"), {}}},
            {QStringLiteral("cat-choc"), {QStringLiteral("cat-choc"), QStringLiteral("Chocolat"), QStringLiteral("🍫"), {}}},
        };
        const QHash<QString, QString> map = itemCategoryMap(catalogue);
        QCOMPARE(map.value(QStringLiteral("Arabica")), QStringLiteral("cat-bio")); // the later item wins
        QVERIFY(!map.contains(QStringLiteral("Sucre")));

        const auto item = [](const char* name) { return RefillItem{QString::fromUtf8(name), 1, QStringLiteral("g")}; };
        // Inconnu is absent from the catalogue, Gobelet points to a category missing from the
        // table, and Cacao appears twice to show that repeated items are not merged.
        const QList<RefillItemGroup> groups = groupItemsByCategory(
            {item("Inconnu"), item("Cacao"), item("Gobelet"), item("Arabica"), item("Sucre"), item("Cacao")}, map,
            categories);
        // This comparison comes first because the checks below index into the groups; a failed
        // QCOMPARE leaves the test before they run.
        QStringList order;
        for (const RefillItemGroup& g : groups)
            order.append(g.categoryId);
        // "Bio" < "Chocolat" < "cat-gone" (by id, unknown) in code-unit order; uncategorized last.
        QCOMPARE(order, (QStringList{QStringLiteral("cat-bio"), QStringLiteral("cat-choc"),
                                     QStringLiteral("cat-gone"), kUncategorizedGroup}));
        QVERIFY(!groups.at(2).category);
        QCOMPARE(groups.at(1).items.size(), 2);
        // Items keep their input order inside a group: Inconnu was passed before Sucre.
        QCOMPARE(groups.last().items.first().itemName, QStringLiteral("Inconnu"));
        QCOMPARE(groups.last().items.last().itemName, QStringLiteral("Sucre"));
    }

    void csvExport() {
        // The comma and quotes force escaping: the field is wrapped in quotes and each inner quote
        // is doubled.
        OperatorSummary op{QStringLiteral("op1"), QStringLiteral("Durand, \"Jo\""), {}};
        DaySummary day;
        day.date = QStringLiteral("2026-03-02");
        ClientVisits client{QStringLiteral("c1"), QStringLiteral("Café\nCentral"), QString(), 1, {}};
        client.visits.append({QStringLiteral("v1"), QStringLiteral("SN1"), QStringLiteral("T"), QString(),
                              QString(), {{QStringLiteral("Sucre"), 1.5, QStringLiteral("kg")}}});
        // Containers store copies, so the client must have its visits before it is put in the day,
        // and the day its clients before it is appended.
        day.clients = QList<ClientVisits>{client};
        op.days.append(day);
        DaySummary empty; // a day sent without clients adds no line
        empty.date = QStringLiteral("2026-03-03");
        op.days.append(empty);
        const QByteArray csv = refillWeekCsv({op});
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // Skips the three BOM bytes checked above. Rows end in CRLF, but the line feed inside the
        // client name is kept as is within its quotes.
        QCOMPARE(csv.mid(3), QByteArray("operator,day,client,machine,item,quantity,unit\r\n"
                                        "\"Durand, \"\"Jo\"\"\",2026-03-02,\"Caf\xC3\xA9\nCentral\",SN1,Sucre,1.5,kg\r\n"));
    }
};

// Supplies a main without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRefillHistoryRules)
#include "test_refill_history_rules.moc"
