// The van stock rules without widgets: the total text, how typed quantities
// are read, which icon a tab shows, when the keep-previous note shows, how
// the form is grouped, what is saved, when fields differ from a saved stock,
// when a write may start, how each operator's buffer follows its route, and
// the loading sheet's layout.
#include "domain/l10n/translations.h"
#include "domain/route_planning/week_rules.h"
#include "domain/van_stock/picklist.h"
#include "domain/van_stock/van_stock_buffers.h"
#include "domain/van_stock/van_stock_rules.h"

#include <QtTest>

namespace {

using Texts = QHash<QString, QString>;

// An empty category text leaves categoryId unset, which is how a test makes an item without a
// category. The deletion date is set only on request; without it the item counts as current.
Item item(const QString& id, const QString& name, const QString& category, const QString& unit, double factor,
          bool deleted = false) {
    Item i;
    i.itemId = id;
    i.name = name;
    if (!category.isEmpty())
        i.categoryId = category;
    i.unit = unit;
    i.conversionFactor = factor;
    if (deleted)
        i.deletedAt = QStringLiteral("2026-01-01T00:00:00Z");
    return i;
}

Category category(const QString& id, const QString& name) {
    return Category{id, name, QStringLiteral("☕"), std::nullopt};
}

// Only the id and the stock vary between tests. VanStockBuffers tells routes apart by the id, so
// buffersFollowTheRoute changes it to stand for another week although the year and week number
// here stay the same.
RouteModel route(const QString& id, QList<VanStockItem> stock) {
    RouteModel r;
    r.companyId = QStringLiteral("co");
    r.routeId = id;
    r.employeeId = QStringLiteral("op1");
    r.year = 2026;
    r.weekNumber = 51;
    r.vanStock = std::move(stock);
    return r;
}

// Reduces a group to its item names in order, so that one comparison checks both which items are
// in it and how they are sorted.
QStringList names(const StockGroup& group) {
    QStringList out;
    for (const Item& i : group.items)
        out.append(i.name);
    return out;
}

} // namespace

// The slots call the van stock functions directly with small catalogues made by item() and
// category(). Where a slot has the name of the function under test, the call needs :: because the
// member hides the free function.
class TestVanStockRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Summaries and column titles are compared as English text, so the language is set before any
    // test. picklistInFrench switches it and has to switch it back.
    void initTestCase() { installTranslations(QLocale(QStringLiteral("en"))); }

    // The total is factor times quantity: 250 g times 6 is 1500 g, shown as "1.5 kg", while 250
    // times 3 is 750 and stays in grams. Only grams change unit, in either letter case; 500 ml
    // times 4 stays "2000 ml". A zero quantity shows a dash instead of "0 g".
    void totals_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("total");
        QTest::newRow("1 kg") << "g" << 250.0 << 4.0 << "1 kg";
        QTest::newRow("750 g") << "g" << 250.0 << 3.0 << "750 g";
        QTest::newRow("1.5 kg") << "g" << 250.0 << 6.0 << "1.5 kg";
        QTest::newRow("upper-case G converts") << "G" << 500.0 << 3.0 << "1.5 kg";
        QTest::newRow("litres stay") << "L" << 1.0 << 2.5 << "2.5 L";
        QTest::newRow("millilitres never convert") << "ml" << 500.0 << 4.0 << "2000 ml";
        QTest::newRow("zero") << "g" << 250.0 << 0.0 << "-";
    }
    void totals() {
        QFETCH(QString, unit);
        QFETCH(double, factor);
        QFETCH(double, quantity);
        QFETCH(QString, total);
        QCOMPARE(formatTotal(item("i", "I", "c", unit, factor), quantity), total);
    }

    // 2. How a typed quantity is read: nothing (std::nullopt) is a text that
    // cannot be read, which Save names instead of counting it as 0.
    void parseQuantity_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("quantity");
        // An empty optional, which differs from std::optional(0.0): an empty field is a valid 0, a
        // refused text is no quantity at all.
        const std::optional<double> refused;
        QTest::newRow("en 2.5") << "en" << "2.5" << std::optional(2.5);
        QTest::newRow("en 2,5: a thousands mark or a French decimal, refused") << "en" << "2,5" << refused;
        // Under a locale's usual number rules this could be read as 1000. It is refused because a
        // wrong guess would save a quantity a thousand times off.
        QTest::newRow("en 1,000 refused, not 1 nor 1000") << "en" << "1,000" << refused;
        QTest::newRow("en empty is 0") << "en" << "" << std::optional(0.0);
        QTest::newRow("en spaces only are 0") << "en" << "   " << std::optional(0.0);
        QTest::newRow("en spaces around") << "en" << " 2.5 " << std::optional(2.5);
        QTest::newRow("en inner space") << "en" << "2 5" << refused;
        QTest::newRow("en abc") << "en" << "abc" << refused;
        QTest::newRow("en 7abc") << "en" << "7abc" << refused;
        QTest::newRow("en 1.2.3") << "en" << "1.2.3" << refused;
        QTest::newRow("en negative") << "en" << "-1" << refused;
        // Signs and exponents are refused even though a general number parser would accept them;
        // only digits and one decimal separator may remain after trimming.
        QTest::newRow("en plus sign") << "en" << "+1" << refused;
        QTest::newRow("en exponent") << "en" << "1e3" << refused;
        QTest::newRow("en inf") << "en" << "inf" << refused;
        QTest::newRow("en lone point") << "en" << "." << refused;
        QTest::newRow("en .5") << "en" << ".5" << std::optional(0.5);
        QTest::newRow("en 5.") << "en" << "5." << std::optional(5.0);
        QTest::newRow("en 0") << "en" << "0" << std::optional(0.0);
        // U+0663 is a digit in Unicode, so a check by Unicode digit class would let it through;
        // only 0 to 9 count here.
        QTest::newRow("en Arabic-Indic digit") << "en" << QString(QChar(0x0663)) << refused;
        QTest::newRow("fr 2,5") << "fr" << "2,5" << std::optional(2.5);
        // French reads both the comma and the point, because the fields are filled with a point.
        // Together in one text they are still two separators and refused.
        QTest::newRow("fr 2.5, as the fields write it") << "fr" << "2.5" << std::optional(2.5);
        QTest::newRow("fr spaces around") << "fr" << " 2,5 " << std::optional(2.5);
        QTest::newRow("fr empty is 0") << "fr" << "" << std::optional(0.0);
        QTest::newRow("fr abc") << "fr" << "abc" << refused;
        QTest::newRow("fr 1,2,3") << "fr" << "1,2,3" << refused;
        QTest::newRow("fr 2,5.1: two separators") << "fr" << "2,5.1" << refused;
        QTest::newRow("fr negative") << "fr" << "-2,5" << refused;
        QTest::newRow("fr thousands space") << "fr" << "1 000" << refused;
        // U+202F is the narrow no-break space that French number formatting puts between
        // thousands. Like the plain space, it is refused inside a number.
        QTest::newRow("fr thousands narrow space") << "fr" << QStringLiteral("1\u202F000") << refused;
        QTest::newRow("fr lone comma") << "fr" << "," << refused;
    }
    void parseQuantity() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(std::optional<double>, quantity);
        // Any language other than "fr" in a row is read as English.
        const QLocale locale(language == QLatin1String("fr") ? QLocale::French : QLocale::English);
        const std::optional<double> read = ::parseQuantity(text, locale);
        // Turns an empty result into a word, so a failure message tells a refused text from one
        // read as 0.
        const auto shown = [](std::optional<double> q) {
            return q ? QString::number(*q) : QStringLiteral("refused");
        };
        // Two optionals are equal when both are empty or both hold the same number. The exact
        // comparison of doubles works because the expected values, such as 2.5 and 0.5, have exact
        // binary forms.
        QVERIFY2(read == quantity, qPrintable(shown(read) + QStringLiteral(", expected ") + shown(quantity)));
    }

    // What a field lets through as it is typed: the same on the screen and
    // in the dialog, in both languages.
    void quantityInput() {
        // The typing filter is looser than parseQuantity, since it has to let half-typed texts
        // through: "." is accepted as the start of ".5" although it cannot be read as a quantity
        // yet. It takes no locale, so "12,5" passes in English too and is refused only when read.
        for (const char* taken : {"", "12", "12.5", "12,5", ".", ",5", "5."})
            QVERIFY2(isQuantityInput(QString::fromUtf8(taken)), taken);
        // Spaces are refused while typing, although parseQuantity ignores them around a number.
        for (const char* refused : {"1.2.3", "1,2,3", "1.2,3", "-1", "1e3", "abc", " 1", "1 000"})
            QVERIFY2(!isQuantityInput(QString::fromUtf8(refused)), refused);
        // A whole number keeps one decimal, so a filled field shows "2.0". stockDiffers must
        // therefore compare numbers, not texts.
        QCOMPARE(formatQuantity(2), QStringLiteral("2.0"));
        QCOMPARE(formatQuantity(2.5), QStringLiteral("2.5"));
    }

    void statusAndNote() {
        QCOMPARE(vanStockStatus(std::nullopt), VanStockStatus::noRoute);
        QCOMPARE(vanStockStatus(route("r", {{"a", 2}})), VanStockStatus::configured);
        // A route without stock is a state of its own, not the same as no route: the operator
        // keeps what the previous week left in the van.
        QCOMPARE(vanStockStatus(route("r", {})), VanStockStatus::keepPrevious);

        QVERIFY(showsKeepPreviousNote(route("r", {}), {}));
        // The note stays while no quantity is above zero, so 0 and -1 change nothing and 0.5 hides
        // it.
        QVERIFY(showsKeepPreviousNote(route("r", {}), {{"a", 0.0}, {"b", -1.0}}));
        QVERIFY(!showsKeepPreviousNote(route("r", {}), {{"a", 0.5}}));
        // A saved stock hides the note by itself, even when the fields hold nothing.
        QVERIFY(!showsKeepPreviousNote(route("r", {{"a", 2}}), {}));
    }

    void formGroups() {
        // The categories are deliberately not in name or id order, so the groups can be seen to
        // follow this list. c3 has no items.
        const QList<Category> categories{category("c2", "Snacks"), category("c1", "Drinks"),
                                         category("c3", "Empty")};
        const QList<Item> items{item("tea", "Tea", "c1", "g", 1),
                                item("cola", "Cola", "c1", "L", 1),
                                item("old", "Old chips", "c2", "g", 1, true),
                                item("bar", "Bar", "c2", "u", 1),
                                item("loose", "Loose", "", "u", 1),
                                item("Zed", "Zed", "c1", "u", 1)};
        // Category order; names sorted code unit by code unit; no category, no row.
        QList<StockGroup> screen = screenStockGroups(categories, items, {});
        // Two groups, not three: the category without items gets none, and "Loose" has no category
        // to appear under. "Old chips" is deleted and holds no stock, so it is missing from the
        // Snacks group.
        QCOMPARE(screen.size(), 2);
        QCOMPARE(screen[0].category.categoryId, QStringLiteral("c2"));
        QCOMPARE(names(screen[0]), QStringList{"Bar"});
        QCOMPARE(names(screen[1]), (QStringList{"Cola", "Tea", "Zed"}));
        // A deleted item shows while it still holds stock.
        screen = screenStockGroups(categories, items, {{"old", 3.0}});
        // The quantity of 3 brings the deleted item back, sorted by name among the others. Hiding
        // it would leave stock that nobody could see or clear.
        QCOMPARE(names(screen[0]), (QStringList{"Bar", "Old chips"}));
        // The dialog keeps deleted items and catalogue order.
        const QList<StockGroup> dialog = dialogStockGroups(categories, items);
        // "Old chips" comes before "Bar" because it does so in the catalogue; the dialog neither
        // sorts nor looks at quantities.
        QCOMPARE(names(dialog[0]), (QStringList{"Old chips", "Bar"}));
        QCOMPARE(names(dialog[1]), (QStringList{"Tea", "Cola", "Zed"}));
    }

    void savedStock() {
        const QList<Item> catalogue{item("a", "A", "c", "g", 1), item("b", "B", "c", "g", 1),
                                    item("c", "C", "c", "g", 1), item("d", "D", "c", "g", 1)};
        const QLocale english(QLocale::English);
        // Catalogue order, not typing order; 0 and empty are not saved; an
        // item outside the catalogue is not saved.
        StockReading reading =
            readStock(catalogue, {{"d", "4"}, {"a", "1.5"}, {"b", ""}, {"c", "0"}, {"x", "9"}}, english);
        // Of the five texts two are left: b is empty and c is 0, which both mean none, and x is
        // not in the catalogue.
        QCOMPARE(reading.stock, (QList<VanStockItem>{{"a", 1.5}, {"d", 4.0}}));
        QVERIFY(reading.unreadable.isEmpty());
        // A text that cannot be read is named with its item, never counted as 0.
        reading = readStock(catalogue, {{"d", "4"}, {"b", "abc"}, {"a", "2,5"}}, english);
        QCOMPARE(reading.unreadable.size(), 2);
        // Unreadable texts come in catalogue order too, so a is first although b was listed before
        // it. Each keeps the text as typed, which lets a message quote it.
        QCOMPARE(reading.unreadable[0].first.itemId, QStringLiteral("a"));
        QCOMPARE(reading.unreadable[0].second, QStringLiteral("2,5"));
        QCOMPARE(reading.unreadable[1].first.itemId, QStringLiteral("b"));
        // French reads the comma.
        QCOMPARE(readStock(catalogue, {{"a", "2,5"}}, QLocale(QLocale::French)).stock,
                 (QList<VanStockItem>{{"a", 2.5}}));
    }

    // 3. and 4. Whether fields differ from a saved stock.
    void stockDiffers_data() {
        // The columns are the field texts by item id, the stock last saved, and whether the two
        // count as different. Texts are read as English against a catalogue of a and b.
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QList<VanStockItem>>("saved");
        QTest::addColumn<bool>("differs");
        using Saved = QList<VanStockItem>;
        QTest::newRow("as filled") << Texts{{"a", "2.0"}} << Saved{{"a", 2.0}} << false;
        // "2" and 2.0 are the same quantity. Comparing texts would report a change that the user
        // never made.
        QTest::newRow("typed the same number otherwise") << Texts{{"a", "2"}} << Saved{{"a", 2.0}} << false;
        QTest::newRow("another quantity") << Texts{{"a", "3"}} << Saved{{"a", 2.0}} << true;
        QTest::newRow("a field emptied") << Texts{{"a", ""}} << Saved{{"a", 2.0}} << true;
        // A missing text means none, so clearing every field differs from a saved stock of 2.
        QTest::newRow("reset: no texts") << Texts{} << Saved{{"a", 2.0}} << true;
        QTest::newRow("empty and 0 mean none") << Texts{{"a", ""}, {"b", "0"}} << Saved{} << false;
        // Nothing is saved and nothing can be read, yet this is a difference: treating "." as 0
        // would hide what was typed.
        QTest::newRow("a text that cannot be read") << Texts{{"a", "."}} << Saved{} << true;
        // Neither x nor y is in the catalogue, so both the typed text and the saved entry are
        // ignored.
        QTest::newRow("outside the catalogue does not count") << Texts{{"x", "5"}} << Saved{{"y", 1.0}} << false;
    }
    void stockDiffers() {
        QFETCH(Texts, texts);
        QFETCH(QList<VanStockItem>, saved);
        QFETCH(bool, differs);
        const QList<Item> catalogue{item("a", "A", "c", "g", 1), item("b", "B", "c", "g", 1)};
        QCOMPARE(::stockDiffers(catalogue, texts, saved, QLocale(QLocale::English)), differs);
    }

    // 5. When a van stock write may start.
    void mayWrite_data() {
        // Weeks are given as offsets because the rule depends on the current week; fixed dates
        // would turn into past weeks as time goes by.
        QTest::addColumn<int>("weekOffset"); // the shown week, from the current one; 99: none shown
        QTest::addColumn<int>("selectedOffset");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("may");
        QTest::newRow("current week, idle") << 0 << 0 << false << false << true;
        QTest::newRow("a later week") << 1 << 1 << false << false << true;
        QTest::newRow("no week shown") << 99 << 0 << false << false << false;
        QTest::newRow("past week") << -1 << -1 << false << false << false;
        QTest::newRow("loading") << 0 << 0 << true << false << false;
        QTest::newRow("another write runs") << 0 << 0 << false << true << false;
        // The shown and the selected week must be the same. Otherwise the write would go to a week
        // other than the one selected. The next row checks the same with a past selection.
        QTest::newRow("selected week failed to load: the earlier one shows") << 0 << 1 << false << false << false;
        QTest::newRow("selected the past, current still shown") << 0 << -1 << false << false << false;
    }
    void mayWrite() {
        QFETCH(int, weekOffset);
        QFETCH(int, selectedOffset);
        QFETCH(bool, loading);
        QFETCH(bool, busy);
        QFETCH(bool, may);
        // Moves from the current week one step at a time with the week rules, so an offset is also
        // right across a year's end. At most one of the two loops runs, depending on the sign.
        const auto offset = [](int by) {
            PlanningWeek week = currentWeek();
            for (; by > 0; --by)
                week = nextWeek(week);
            for (; by < 0; ++by)
                week = previousWeek(week);
            return week;
        };
        std::optional<PlanningState> state;
        // For 99 the state stays empty, which stands for no week shown. Otherwise the lists are
        // left empty, so only the week of the state is set.
        if (weekOffset != 99) {
            const PlanningWeek shown = offset(weekOffset);
            state.emplace(shown.year, shown.weekNumber, QList<Operator>{}, QList<Client>{}, QList<Machine>{},
                          QList<RouteModel>{});
        }
        const PlanningWeek selected = offset(selectedOffset);
        QCOMPARE(mayWriteVanStock(state, selected, loading, busy), may);
    }

    // 4. How each operator's fields follow the route's saved stock.
    void buffersFollowTheRoute() {
        const QList<Item> catalogue{item("a", "A", "c", "g", 1), item("b", "B", "c", "g", 1)};
        VanStockBuffers buffers{QLocale(QLocale::English)};
        // sync returns true when the fields must be redrawn. The first call creates the buffer and
        // fills it from the saved stock, so there are no edits yet.
        QVERIFY(buffers.sync("op1", route("r1", {{"a", 2.0}}), catalogue));
        QCOMPARE(buffers.text("op1", "a"), QStringLiteral("2.0"));
        QVERIFY(!buffers.hasEdits("op1", catalogue));
        // The same route, unchanged: nothing to redraw.
        QVERIFY(!buffers.sync("op1", route("r1", {{"a", 2.0}}), catalogue));
        // Saved elsewhere, no edits here: the fields take the newer stock.
        QVERIFY(buffers.sync("op1", route("r1", {{"a", 5.0}}), catalogue));
        QCOMPARE(buffers.text("op1", "a"), QStringLiteral("5.0"));
        // Edits are kept whatever the server now holds.
        buffers.setText("op1", "b", QStringLiteral("3"));
        QVERIFY(buffers.hasEdits("op1", catalogue));
        // The server's 6.0 is not taken over while b is edited, and a keeps 5.0 as well: the
        // fields are kept or replaced together, not item by item.
        QVERIFY(!buffers.sync("op1", route("r1", {{"a", 6.0}}), catalogue));
        QCOMPARE(buffers.text("op1", "a"), QStringLiteral("5.0"));
        QCOMPARE(buffers.text("op1", "b"), QStringLiteral("3"));
        // Once saved, the edits are what the fields were filled from; the
        // texts stay as typed.
        QVERIFY(!buffers.sync("op1", route("r1", {{"a", 5.0}, {"b", 3.0}}), catalogue));
        // The route now holds a 5 and b 3, equal in number to the texts "5.0" and "3", so nothing
        // counts as edited any more. The text "3" is not rewritten as "3.0", which would change a
        // field under the user's hands.
        QVERIFY(!buffers.hasEdits("op1", catalogue));
        QCOMPARE(buffers.text("op1", "b"), QStringLiteral("3"));
        // A text that cannot be read counts as 0 in the quantities, and as an edit.
        buffers.setText("op1", "a", QStringLiteral("abc"));
        // quantity() has to return some number, so an unreadable text gives 0 here. The edit check
        // still reports it, so the text is not taken for a cleared field.
        QCOMPARE(buffers.quantity("op1", "a"), 0.0);
        QVERIFY(buffers.hasEdits("op1", catalogue));
        // Another route (another week) fills the fields afresh.
        QVERIFY(buffers.sync("op1", route("r2", {{"b", 5.0}}), catalogue));
        // The new route has no stock of a, so its field is empty. The unread "abc" is dropped with
        // the old route: edits are kept only as long as the route id stays the same.
        QCOMPARE(buffers.text("op1", "a"), QString());
        QCOMPARE(buffers.quantity("op1", "b"), 5.0);
        // Reset clears the texts but keeps the route and the stock they are compared with. That is
        // why the buffer then counts as edited: r2 still has 5 of b saved and the fields hold
        // none.
        buffers.reset("op1");
        QVERIFY(buffers.edits("op1").isEmpty());
        QVERIFY(buffers.hasEdits("op1", catalogue));
        QCOMPARE(buffers.routeOf("op1"), QStringLiteral("r2"));
        // No route, no buffer.
        QVERIFY(buffers.sync("op1", std::nullopt, catalogue));
        QCOMPARE(buffers.routeOf("op1"), QString());
    }

    void picklistLayout() {
        const QList<Category> categories{category("c1", "Drinks"), category("c2", "Snacks")};
        // Tea stands before Cola here, so the sheet's order by name can be told apart from
        // catalogue order.
        const QList<Item> items{item("tea", "Tea", "c1", "g", 250), item("bar", "Bar", "c2", "u", 1),
                                item("cola", "Cola", "c1", "L", 1)};
        const Operator ana{QStringLiteral("op1"), QStringLiteral("Ana")};
        const Operator ben{QStringLiteral("op2"), QStringLiteral("Ben")};
        const PicklistDocument document = buildPicklist(
            2027, 1, {{ana, {{"tea", 4.0}, {"cola", 2.0}, {"bar", 0.0}}}, {ben, {}}}, categories, items);
        // Every operator gets a page, also Ben, who has no stock.
        QCOMPARE(document.pages.size(), 2);
        const PicklistPage& first = document.pages[0];
        QCOMPARE(first.operatorName, QStringLiteral("Ana"));
        // ISO week 1 is the week that contains 4 January. In 2027 that day is a Monday, so the
        // week starts there, and 1 to 3 January belong to 2026-W53.
        QCOMPARE(first.week, QStringLiteral("Week 2027-W01 (4 Jan - 10 Jan)"));
        // Ana has three entries, but the bar has quantity 0 and is not counted. For the same
        // reason the Snacks group is left out below.
        QCOMPARE(first.summary, QStringLiteral("2 items to load"));
        QCOMPARE(first.groups.size(), 1);
        QCOMPARE(first.groups[0].category, QStringLiteral("Drinks"));
        // The lines are sorted by name within the group. Each holds name, quantity, unit and
        // total: 4 times 250 g is 1000 g, shown as "1 kg", and 2 times 1 L stays "2 L".
        QCOMPARE(first.groups[0].lines,
                 (QList<PicklistLine>{{"Cola", "2.0", "L", "2 L"}, {"Tea", "4.0", "g", "1 kg"}}));
        QVERIFY(document.pages[1].groups.isEmpty());
        // An empty page has a summary of its own instead of a count of 0, since an empty stock
        // means that the previous one is kept.
        QCOMPARE(document.pages[1].summary,
                 QStringLiteral("Nothing to load: the operator keeps the stock from the previous week."));
        QCOMPARE(document.columns, (QStringList{"Ingredient", "Quantity", "Unit", "Total"}));
    }

    void picklistInFrench() {
        // Replaces the translations for the whole process, not just for this test.
        installTranslations(QLocale(QStringLiteral("fr")));
        const Operator ana{QStringLiteral("op1"), QStringLiteral("Ana")};
        const PicklistDocument document =
            buildPicklist(2027, 1, {{ana, {{"tea", 4.0}}}}, {category("c1", "Boissons")},
                          {item("tea", "Thé", "c1", "g", 250)});
        // One item takes the singular form; the plural is covered in picklistLayout.
        QCOMPARE(document.pages[0].summary, QStringLiteral("1 article à charger"));
        QCOMPARE(document.title, QStringLiteral("Liste de chargement du van"));
        // Puts English back for whatever runs later. The same stock is then built once more to
        // show that the texts follow the language installed at the time of the call, and that
        // English has its own singular.
        installTranslations(QLocale(QStringLiteral("en")));
        QCOMPARE(buildPicklist(2027, 1, {{ana, {{"tea", 4.0}}}}, {category("c1", "D")},
                               {item("tea", "Tea", "c1", "g", 250)})
                     .pages[0]
                     .summary,
                 QStringLiteral("1 item to load"));
    }
};

// These rules need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestVanStockRules)
#include "test_van_stock_rules.moc"
