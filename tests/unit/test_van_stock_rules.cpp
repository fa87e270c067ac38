// The van stock rules without widgets: the total text, how typed quantities
// are read, which icon a tab shows, when the keep-previous note shows, how
// the form is grouped, what is saved, how each operator's buffer follows its
// route, and the loading sheet's layout.
#include "domain/l10n/translations.h"
#include "domain/van_stock/picklist.h"
#include "domain/van_stock/van_stock_buffers.h"
#include "domain/van_stock/van_stock_rules.h"

#include <QtTest>

namespace {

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

QStringList names(const StockGroup& group) {
    QStringList out;
    for (const Item& i : group.items)
        out.append(i.name);
    return out;
}

} // namespace

class TestVanStockRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installTranslations(QLocale(QStringLiteral("en"))); }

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

    void quantityTexts() {
        QCOMPARE(parseQuantity(QStringLiteral("abc")), 0.0);
        QCOMPARE(parseQuantity(QStringLiteral("")), 0.0);
        QCOMPARE(parseQuantity(QStringLiteral(" 2.5 ")), 2.5);
        // A comma is no decimal separator, nor a thousands one.
        QCOMPARE(parseQuantity(QStringLiteral("1,5")), 0.0);
        QCOMPARE(parseQuantity(QStringLiteral("inf")), 0.0);
        QCOMPARE(formatQuantity(2), QStringLiteral("2.0"));
        QCOMPARE(formatQuantity(2.5), QStringLiteral("2.5"));
        QVERIFY(isDigitsQuantity(QStringLiteral("12.5")));
        QVERIFY(isDigitsQuantity(QString()));
        QVERIFY(!isDigitsQuantity(QStringLiteral("1.2.3")));
        QVERIFY(!isDigitsQuantity(QStringLiteral("-1")));
        QVERIFY(!isDigitsQuantity(QStringLiteral("1e3")));
    }

    void statusAndNote() {
        QCOMPARE(vanStockStatus(std::nullopt), VanStockStatus::noRoute);
        QCOMPARE(vanStockStatus(route("r", {{"a", 2}})), VanStockStatus::configured);
        QCOMPARE(vanStockStatus(route("r", {})), VanStockStatus::keepPrevious);

        QVERIFY(showsKeepPreviousNote(route("r", {}), {}));
        QVERIFY(showsKeepPreviousNote(route("r", {}), {{"a", 0.0}, {"b", -1.0}}));
        QVERIFY(!showsKeepPreviousNote(route("r", {}), {{"a", 0.5}}));
        QVERIFY(!showsKeepPreviousNote(route("r", {{"a", 2}}), {}));
    }

    void formGroups() {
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
        QCOMPARE(screen.size(), 2);
        QCOMPARE(screen[0].category.categoryId, QStringLiteral("c2"));
        QCOMPARE(names(screen[0]), QStringList{"Bar"});
        QCOMPARE(names(screen[1]), (QStringList{"Cola", "Tea", "Zed"}));
        // A deleted item shows while it still holds stock.
        screen = screenStockGroups(categories, items, {{"old", 3.0}});
        QCOMPARE(names(screen[0]), (QStringList{"Bar", "Old chips"}));
        // The dialog keeps deleted items and catalogue order.
        const QList<StockGroup> dialog = dialogStockGroups(categories, items);
        QCOMPARE(names(dialog[0]), (QStringList{"Old chips", "Bar"}));
        QCOMPARE(names(dialog[1]), (QStringList{"Tea", "Cola", "Zed"}));
    }

    void savedStock() {
        const QList<Item> catalogue{item("a", "A", "c", "g", 1), item("b", "B", "c", "g", 1),
                                    item("c", "C", "c", "g", 1), item("d", "D", "c", "g", 1)};
        // Catalogue order, not typing order; "abc", 0 and negatives are not saved.
        const QList<VanStockItem> stock =
            stockFromTexts(catalogue, {{"d", "4"}, {"a", "1.5"}, {"b", "abc"}, {"c", "0"}, {"x", "9"}});
        QCOMPARE(stock, (QList<VanStockItem>{{"a", 1.5}, {"d", 4.0}}));
    }

    void buffersFollowTheRoute() {
        VanStockBuffers buffers;
        QVERIFY(buffers.bind("op1", route("r1", {{"a", 2.0}})));
        QCOMPARE(buffers.text("op1", "a"), QStringLiteral("2.0"));
        buffers.setText("op1", "a", QStringLiteral("abc"));
        buffers.setText("op1", "b", QStringLiteral("3"));
        QCOMPARE(buffers.quantity("op1", "a"), 0.0);
        // The same route reloaded (after a save) keeps what was typed.
        QVERIFY(!buffers.bind("op1", route("r1", {})));
        QCOMPARE(buffers.text("op1", "a"), QStringLiteral("abc"));
        QCOMPARE(buffers.quantity("op1", "b"), 3.0);
        // Another route (another week) fills the buffer from its saved stock.
        QVERIFY(buffers.bind("op1", route("r2", {{"b", 5.0}})));
        QCOMPARE(buffers.text("op1", "a"), QString());
        QCOMPARE(buffers.quantity("op1", "b"), 5.0);
        buffers.reset("op1");
        QVERIFY(buffers.edits("op1").isEmpty());
        QCOMPARE(buffers.routeOf("op1"), QStringLiteral("r2"));
        // No route, no buffer.
        QVERIFY(buffers.bind("op1", std::nullopt));
        QCOMPARE(buffers.routeOf("op1"), QString());
    }

    void picklistLayout() {
        const QList<Category> categories{category("c1", "Drinks"), category("c2", "Snacks")};
        const QList<Item> items{item("tea", "Tea", "c1", "g", 250), item("bar", "Bar", "c2", "u", 1),
                                item("cola", "Cola", "c1", "L", 1)};
        const Operator ana{QStringLiteral("op1"), QStringLiteral("Ana")};
        const Operator ben{QStringLiteral("op2"), QStringLiteral("Ben")};
        const PicklistDocument document = buildPicklist(
            2027, 1, {{ana, {{"tea", 4.0}, {"cola", 2.0}, {"bar", 0.0}}}, {ben, {}}}, categories, items);
        QCOMPARE(document.pages.size(), 2);
        const PicklistPage& first = document.pages[0];
        QCOMPARE(first.operatorName, QStringLiteral("Ana"));
        QCOMPARE(first.week, QStringLiteral("Week 2027-W01 (4 Jan - 10 Jan)"));
        QCOMPARE(first.summary, QStringLiteral("2 items to load"));
        QCOMPARE(first.groups.size(), 1);
        QCOMPARE(first.groups[0].category, QStringLiteral("Drinks"));
        QCOMPARE(first.groups[0].lines,
                 (QList<PicklistLine>{{"Cola", "2.0", "L", "2 L"}, {"Tea", "4.0", "g", "1 kg"}}));
        QVERIFY(document.pages[1].groups.isEmpty());
        QCOMPARE(document.pages[1].summary,
                 QStringLiteral("Nothing to load: the operator keeps the stock from the previous week."));
        QCOMPARE(document.columns, (QStringList{"Ingredient", "Quantity", "Unit", "Total"}));
    }

    void picklistInFrench() {
        installTranslations(QLocale(QStringLiteral("fr")));
        const Operator ana{QStringLiteral("op1"), QStringLiteral("Ana")};
        const PicklistDocument document =
            buildPicklist(2027, 1, {{ana, {{"tea", 4.0}}}}, {category("c1", "Boissons")},
                          {item("tea", "Thé", "c1", "g", 250)});
        QCOMPARE(document.pages[0].summary, QStringLiteral("1 article à charger"));
        QCOMPARE(document.title, QStringLiteral("Liste de chargement du van"));
        installTranslations(QLocale(QStringLiteral("en")));
        QCOMPARE(buildPicklist(2027, 1, {{ana, {{"tea", 4.0}}}}, {category("c1", "D")},
                               {item("tea", "Tea", "c1", "g", 250)})
                     .pages[0]
                     .summary,
                 QStringLiteral("1 item to load"));
    }
};

QTEST_GUILESS_MAIN(TestVanStockRules)
#include "test_van_stock_rules.moc"
