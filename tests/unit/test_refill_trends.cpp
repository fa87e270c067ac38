// The rules of the refill trends: the weeks of a range, the counts taken from
// a stored week's text, and the three aggregations with their tables.
#include "domain/json/decoding_error.h"
#include "domain/json/json_text_writer.h"
#include "domain/l10n/translations.h"
#include "domain/refills/refill_history_rules.h"
#include "domain/refills/refill_trend_tables.h"
#include "domain/refills/refill_trends.h"
#include "domain/refills/refill_week_tally.h"
#include "test_env.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

using Tallies = QHash<IsoWeek, WeekTally>;

QList<IsoWeek> weeksOf(std::initializer_list<IsoWeek> weeks) {
    return QList<IsoWeek>(weeks);
}

// Serialises through the record's own writer, so tallyStoredWeek is tested on the text that a
// DailySummaryResponse really produces.
QByteArray stored(const DailySummaryResponse& week) {
    JsonTextWriter out;
    week.writeJson(out);
    return out.take();
}

// Every item carries the same 1 and g, so the refills expected in tallyOfAStoredWeek follow from
// how often a name occurs.
MachineVisit visit(std::initializer_list<const char*> items) {
    MachineVisit v;
    for (const char* name : items)
        v.items.append({QString::fromUtf8(name), 1, QStringLiteral("g")});
    return v;
}

// std::nullopt stands for a day without a client list, an empty QList for a list with no clients.
// A bare {} as the last argument also means std::nullopt, because it default-constructs the
// optional.
DaySummary day(int planned, int visited, std::optional<QList<ClientVisits>> clients) {
    DaySummary d;
    d.plannedMachines = planned;
    d.visitedMachines = visited;
    d.clients = std::move(clients);
    return d;
}

// Builds a tally directly, without going through text, so the aggregation tests do not depend on
// parsing. Within each operator entry the visited count comes before the planned count, the
// reverse of the arguments of day().
WeekTally tally(QList<OperatorWeekTally> operators, QHash<QString, int> items) {
    return WeekTally{std::move(operators), std::move(items)};
}

Category category(const char* id, const char* name) {
    return Category{QString::fromLatin1(id), QString::fromUtf8(name), QStringLiteral("☕"), std::nullopt};
}

// Two kinds of item have no usable category: "Old stock" points to cat-gone, which kCategories
// does not hold, and names such as "Mystery" are not listed here at all. Adding either one would
// change the _uncategorized counts expected below.
const QHash<QString, QString> kItemCategories{
    {QStringLiteral("Arabica"), QStringLiteral("cat-c")},
    {QStringLiteral("Robusta"), QStringLiteral("cat-c")},
    {QStringLiteral("Sugar"), QStringLiteral("cat-s")},
    {QStringLiteral("Old stock"), QStringLiteral("cat-gone")},
};
const QHash<QString, Category> kCategories{
    {QStringLiteral("cat-c"), category("cat-c", "Coffee")},
    {QStringLiteral("cat-s"), category("cat-s", "Sweet")},
};

} // namespace

// Qt Test runs each slot once per row of the _data slot of the same name. Several slots share
// their name with the function they test, so the calls inside need a leading :: to reach the free
// function instead of the member.
class TestRefillTrends : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_refill_trends");
        // The language is fixed because tables() compares translated column titles such as "Week"
        // and "Uncategorized".
        installTranslations(QLocale(QStringLiteral("en")));
    }

    void rangeWeeks_data() {
        QTest::addColumn<IsoWeek>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<IsoWeek>("first");
        QTest::addColumn<IsoWeek>("last");
        // Refers to 2026-W53 alone, the one week 53 that these ranges can meet.
        QTest::addColumn<bool>("holdsWeek53");
        // 2026 has 53 weeks, 2025 and 2027 52.
        QTest::newRow("into a 53-week year") << IsoWeek{2027, 2} << 12 << IsoWeek{2026, 43} << IsoWeek{2027, 1}
                                             << true;
        // Counting back three weeks from 2027-W01 gives W53, W52 and W51 of 2026; the current week
        // itself is not one of them.
        QTest::newRow("ends on week 53") << IsoWeek{2027, 1} << 3 << IsoWeek{2026, 51} << IsoWeek{2026, 53}
                                         << true;
        // Four weeks of 2026 (W4 to W1) and eight of 2025 (W52 to W45) make up the 12.
        QTest::newRow("into a 52-week year") << IsoWeek{2026, 5} << 12 << IsoWeek{2025, 45} << IsoWeek{2026, 4}
                                             << false;
        // Nine weeks of 2027 and 43 of 2026 (W11 to W53) make 52. Because of week 53 the range
        // starts at W11, not at W10, the number of the current week.
        QTest::newRow("a year back over week 53") << IsoWeek{2027, 10} << 52 << IsoWeek{2026, 11}
                                                  << IsoWeek{2027, 9} << true;
        QTest::newRow("within one year") << IsoWeek{2026, 30} << 26 << IsoWeek{2026, 4} << IsoWeek{2026, 29}
                                         << false;
    }
    void rangeWeeks() {
        QFETCH(IsoWeek, current);
        QFETCH(int, count);
        QFETCH(IsoWeek, first);
        QFETCH(IsoWeek, last);
        QFETCH(bool, holdsWeek53);
        const QList<IsoWeek> weeks = trendRangeBefore(current, count);
        // The size is compared first: a failed QCOMPARE leaves the slot, so first() and last() are
        // not reached on an empty list.
        QCOMPARE(weeks.size(), count);
        QCOMPARE(weeks.first(), first);
        QCOMPARE(weeks.last(), last);
        // Each week must be followed by its direct successor. A gap or a repeat in the middle
        // would not show in the size and the two ends.
        for (qsizetype i = 1; i < weeks.size(); ++i)
            QCOMPARE(weeks[i - 1].addWeeks(1), weeks[i]);
        QCOMPARE(weeks.contains(IsoWeek{2026, 53}), holdsWeek53);
        QVERIFY(!weeks.contains(current));
    }

    // The counts straight from the text are those of the record it holds.
    void tallyOfAStoredWeek() {
        // Arabica is in both visits and Sugar in one, which gives the expected refills of 2 and 1.
        ClientVisits cafe{QStringLiteral("c1"), QStringLiteral("Café"), {}, 2,
                          {visit({"Arabica", "Sugar"}), visit({"Arabica"})}};
        DailySummaryResponse week;
        week.year = 2026;
        week.weekNumber = 10;
        // The three days cover a client list with visits, no list, and a day with nothing planned.
        // A day without a list must still add its machine counts.
        OperatorSummary anna{QStringLiteral("op-a"), QStringLiteral("Anna"),
                             {day(5, 2, QList<ClientVisits>{cafe}), day(3, 3, std::nullopt), day(0, 0, {})}};
        OperatorSummary bob{QStringLiteral("op-b"), QStringLiteral("Bob"), {day(1, 1, QList<ClientVisits>{})}};
        // Listed twice in one week: counted as one operator.
        OperatorSummary annaAgain{QStringLiteral("op-a"), QStringLiteral("Anna"), {day(1, 0, std::nullopt)}};
        week.operators = {anna, bob, annaAgain};

        const WeekTally counted = tallyStoredWeek(stored(week));
        // Anna's visited count is 2 + 3 + 0 from her first entry plus 0 from the second, 5 in all;
        // her planned count is 5 + 3 + 0 + 1 = 9. Operators stay in the order in which they first
        // appear.
        QCOMPARE(counted.operators,
                 (QList<OperatorWeekTally>{{QStringLiteral("op-a"), QStringLiteral("Anna"), 5, 9},
                                           {QStringLiteral("op-b"), QStringLiteral("Bob"), 1, 1}}));
        QCOMPARE(counted.itemRefills, (QHash<QString, int>{{QStringLiteral("Arabica"), 2}, {QStringLiteral("Sugar"), 1}}));
        // The server's own text, keys in another order and nulls for absent lists.
        const QByteArray wire = R"({"operators":[{"days":[{"clients":null,"visited_machines":2,
            "planned_machines":4}],"operator_name":"Cy","operator_id":"op-c"}],"week_number":3,"year":2026})";
        // Here the operator's id and name come after the days, so the counts must not depend on
        // the id being read first.
        QCOMPARE(tallyStoredWeek(wire).operators,
                 (QList<OperatorWeekTally>{{QStringLiteral("op-c"), QStringLiteral("Cy"), 2, 4}}));
        // A missing operators key is an empty week, whereas operators of the wrong type are
        // refused in the rows below.
        QCOMPARE(tallyStoredWeek(R"({"year":2026})"), WeekTally{});
    }

    // Each row must be refused as a whole: skipping the bad value would give a tally that looks
    // valid but counts too little.
    void tallyRefusesWhatIsNotAWeek_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not JSON") << QByteArray("{\"operators\":[");
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("operators not a list") << QByteArray(R"({"operators":{}})");
        // A number inside quotes is not converted, and in the next row 1.5 is not cut down to 1.
        QTest::newRow("a count as text") << QByteArray(R"({"operators":[{"days":[{"planned_machines":"5"}]}]})");
        QTest::newRow("a fractional count") << QByteArray(R"({"operators":[{"days":[{"visited_machines":1.5}]}]})");
        QTest::newRow("an item name as number")
            << QByteArray(R"({"operators":[{"days":[{"clients":[{"visits":[{"items":[{"item_name":3}]}]}]}]}]})");
    }
    void tallyRefusesWhatIsNotAWeek() {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(DecodingError, tallyStoredWeek(text));
    }

    void refillsByCategory_data() {
        QTest::addColumn<Tallies>("tallies");
        QTest::addColumn<QStringList>("categories"); // "id: counts per week"
        const IsoWeek w52{2026, 52}, w53{2026, 53}, w1{2027, 1};
        QTest::newRow("empty store") << Tallies{} << QStringList{};
        // In week 52 Arabica 3 and Robusta 1 add up to 4 for cat-c. In week 1 Mystery 1 and Old
        // stock 2 add up to 3 uncategorized. Coffee comes before Sweet although its total is
        // smaller, so the order does not go by size.
        QTest::newRow("several categories over the year's end")
            << Tallies{
                   {w52, tally({}, {{"Arabica", 3}, {"Robusta", 1}, {"Sugar", 2}})},
                   {w1, tally({}, {{"Sugar", 4}, {"Mystery", 1}, {"Old stock", 2}})},
               }
            // Week 53 is not stored: zero everywhere. Unknown item and gone
            // category are the one uncategorized stack, after the named ones.
            << QStringList{"cat-c: 4 0 0", "cat-s: 2 0 4", "_uncategorized: 0 0 3"};
        // The Arabica of week 51 leaves no trace: a category without refills in the range gets no
        // entry at all, not a row of zeros.
        QTest::newRow("a week outside the range is not counted")
            << Tallies{{IsoWeek{2026, 51}, tally({}, {{"Arabica", 9}})},
                                         {w53, tally({}, {{"Sugar", 1}})}}
            << QStringList{"cat-s: 0 1 0"};
    }
    void refillsByCategory() {
        // The alias is needed here: the comma in QHash<IsoWeek, WeekTally> would split the macro's
        // argument in two.
        QFETCH(Tallies, tallies);
        QFETCH(QStringList, categories);
        const QList<IsoWeek> weeks = weeksOf({{2026, 52}, {2026, 53}, {2027, 1}});
        QStringList shown;
        // Each trend is flattened to one string with a count per week of the range, so one
        // comparison covers the order of the categories, the counts and the zero weeks.
        for (const CategoryTrend& trend : ::refillsByCategory(weeks, tallies, kItemCategories, kCategories)) {
            QStringList counts;
            for (int count : trend.refills)
                counts.append(QString::number(count));
            shown.append(trend.categoryId + QStringLiteral(": ") + counts.join(QLatin1Char(' ')));
            // Only the uncategorized entry lacks a Category; every other one must carry it.
            QCOMPARE(trend.category.has_value(), trend.categoryId != kUncategorizedGroup);
        }
        QCOMPARE(shown, categories);
    }

    void visitsByOperator() {
        const QList<IsoWeek> weeks = weeksOf({{2026, 10}, {2026, 11}, {2026, 12}});
        const QHash<IsoWeek, WeekTally> tallies{
            {IsoWeek{2026, 10}, tally({{"op-z", "Zoe", 4, 5}, {"op-b", "Bob", 1, 2}}, {})},
            // Bob renamed himself; a second operator named Zoe sorts by id.
            {IsoWeek{2026, 12}, tally({{"op-b", "Bobby", 3, 3}, {"op-a", "Zoe", 0, 1}}, {})},
        };
        const QList<OperatorTrend> operators = ::visitsByOperator(weeks, tallies);
        // Week 11 has no tally and still takes a place as 0 in every list. Bobby is the name from
        // the latest week, while his counts from week 10 stay with op-b. The first list holds
        // visited machines, the second planned ones.
        QCOMPARE(operators,
                 (QList<OperatorTrend>{{"op-b", "Bobby", {1, 0, 3}, {2, 0, 3}},
                                       {"op-a", "Zoe", {0, 0, 0}, {0, 0, 1}},
                                       {"op-z", "Zoe", {4, 0, 0}, {5, 0, 0}}}));
        // Adds the operators week by week: 4 + 1 = 5 visited and 5 + 2 = 7 planned in week 10. The
        // sum has neither id nor name.
        QCOMPARE(allOperators(operators, weeks.size()), (OperatorTrend{{}, {}, {5, 0, 3}, {7, 0, 4}}));
        QVERIFY(::visitsByOperator(weeks, {}).isEmpty());
    }

    void mostRefilledItems_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("items");
        // Arabica, Cups and Milk all total 4, so the two remaining places go to the first two
        // names and Milk drops out.
        QTest::newRow("top 3: a tie at the cut goes by name") << 3 << QStringList{"Sugar 7", "Arabica 4", "Cups 4"};
        QTest::newRow("top 2: the tie is cut by name") << 2 << QStringList{"Sugar 7", "Arabica 4"};
        // Asking for more than there are returns the five refilled items, without padding.
        QTest::newRow("more asked than refilled")
            << 10 << QStringList{"Sugar 7", "Arabica 4", "Cups 4", "Milk 4", "Tea 1"};
        QTest::newRow("none asked") << 0 << QStringList{};
    }
    void mostRefilledItems() {
        QFETCH(int, count);
        QFETCH(QStringList, items);
        // Week 12 is stored but outside this range, so its 50 refills of Tea must not count.
        // Inside it Sugar is 3 + 4 = 7 and Cups 1 + 3 = 4.
        const QList<IsoWeek> weeks = weeksOf({{2026, 10}, {2026, 11}});
        // Summed over the weeks; the order the store gave them in plays no part.
        const QHash<IsoWeek, WeekTally> tallies{
            {IsoWeek{2026, 10}, tally({}, {{"Milk", 4}, {"Sugar", 3}, {"Cups", 1}, {"Tea", 1}})},
            {IsoWeek{2026, 11}, tally({}, {{"Cups", 3}, {"Sugar", 4}, {"Arabica", 4}})},
            {IsoWeek{2026, 12}, tally({}, {{"Tea", 50}})},
        };
        QStringList shown;
        for (const ItemRefills& item : ::mostRefilledItems(weeks, tallies, count))
            shown.append(item.itemName + QLatin1Char(' ') + QString::number(item.refills));
        QCOMPARE(shown, items);
    }

    // What the charts and their tables draw.
    void tables() {
        const QList<IsoWeek> weeks = weeksOf({{2026, 53}, {2027, 1}});
        const QHash<IsoWeek, WeekTally> tallies{
            {IsoWeek{2027, 1}, tally({{"op-a", "Anna", 3, 4}, {"op-b", "Bob", 1, 1}},
                                     {{"Arabica", 2}, {"Sugar", 1}, {"Mystery", 1}})},
        };
        const RefillTrends trends = refillTrends(weeks, tallies, kItemCategories, kCategories);
        QCOMPARE(trends.storedWeeks, 1);
        QVERIFY(!trends.isEmpty());
        // Emptiness depends on the stored weeks, not on the range, which still has two weeks here.
        QVERIFY(refillTrends(weeks, {}, kItemCategories, kCategories).isEmpty());

        const TrendTable categories = categoryTable(trends);
        // The first title heads the row labels, so there is one title more than there are cells in
        // a row.
        QCOMPARE(categories.columns, (QStringList{"Week", "Coffee", "Sweet", "Uncategorized"}));
        QCOMPARE(categories.rowLabels, (QStringList{"2026-W53", "2027-W01"}));
        // Axis labels drop the year and the leading zero that the row labels keep.
        QCOMPARE(categories.axisLabels, (QStringList{"W53", "W1"}));
        QCOMPARE(categories.cells, (QList<QList<int>>{{0, 0, 0}, {2, 1, 1}}));
        // 2026-W53 is not stored: no count, not zero refills.
        QCOMPARE(trends.stored, (QList<bool>{false, true}));
        QCOMPARE(categories.known, (QList<bool>{false, true}));
        QCOMPARE(operatorTable(trends, std::nullopt).known, (QList<bool>{false, true}));

        // Without an operator id the cells are the sums over all operators: 3 + 1 = 4 visited and
        // 4 + 1 = 5 planned.
        QCOMPARE(operatorTable(trends, std::nullopt).cells, (QList<QList<int>>{{0, 0}, {4, 5}}));
        QCOMPARE(operatorTable(trends, QStringLiteral("op-b")).columns, (QStringList{"Week", "Visited", "Planned"}));
        QCOMPARE(operatorTable(trends, QStringLiteral("op-b")).cells, (QList<QList<int>>{{0, 0}, {1, 1}}));
        // An id that no week holds gives zeros in a table of the usual shape, not an error or a
        // shorter table.
        QCOMPARE(operatorTable(trends, QStringLiteral("op-gone")).cells, (QList<QList<int>>{{0, 0}, {0, 0}}));

        const TrendTable items = topItemsTable(trends);
        QCOMPARE(items.columns, (QStringList{"Item", "Refills"}));
        // In this table a row is an item, not a week. Mystery and Sugar tie at 1 and go by name.
        QCOMPARE(items.rowLabels, (QStringList{"Arabica", "Mystery", "Sugar"}));
        QCOMPARE(items.cells, (QList<QList<int>>{{2}, {1}, {1}}));
        // The rows are items that were counted, so each is known even though one week of the range
        // is not stored.
        QCOMPARE(items.known, (QList<bool>{true, true, true}));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included after it because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRefillTrends)
#include "test_refill_trends.moc"
