// Rules of the catalogue panes that the widgets only draw.
#include "domain/configuration/catalogue_rules.h"
#include "domain/configuration/emoji_catalogue.h"

#include <QTest>

// Lets QVariant carry the optional, which addColumn and QFETCH rely on. It has to stand at global
// scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(std::optional<double>)

class TestCatalogueRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty optional means the text was refused, which keeps a refusal apart from a valid 0.
    // The whole text must be a finite number with a point as decimal sign: "1 000" is refused
    // rather than read as 1, and "1e999" is refused because it exceeds the range of a double.
    void conversionFactor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        QTest::newRow("point") << "1.5" << std::optional<double>(1.5);
        QTest::newRow("integer") << "500" << std::optional<double>(500);
        QTest::newRow("exponent") << "1e3" << std::optional<double>(1000);
        QTest::newRow("signed exponent") << "-2.5E-1" << std::optional<double>(-0.25);
        // Zero and negative factors are accepted here; the parser judges the notation, not whether
        // the factor makes sense.
        QTest::newRow("zero passes") << "0" << std::optional<double>(0);
        QTest::newRow("leading point") << ".5" << std::optional<double>(0.5);
        QTest::newRow("French comma") << "1,5" << std::optional<double>();
        QTest::newRow("blank") << "" << std::optional<double>();
        QTest::newRow("inner blank") << "1 000" << std::optional<double>();
        QTest::newRow("letters") << "abc" << std::optional<double>();
        QTest::newRow("infinity") << "inf" << std::optional<double>();
        QTest::newRow("overflow") << "1e999" << std::optional<double>();
    }
    void conversionFactor() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QCOMPARE(parseConversionFactor(text), value);
    }

    void factorText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1.0 << "1.0";
        QTest::newRow("pack") << 500.0 << "500.0";
        QTest::newRow("fraction") << 0.25 << "0.25";
        QTest::newRow("negative") << -3.0 << "-3.0";
    }
    void factorText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatConversionFactor(value), text);
        // The text shown must parse back to exactly the same double, so showing a factor and
        // reading it again does not alter it.
        QCOMPARE(parseConversionFactor(text), std::optional<double>(value));
    }

    // Days count from 0 for Monday to 6 for Sunday. They are sorted before their codes are joined,
    // so {4, 0, 2} becomes 0, 2, 4 and reads M-W-F.
    void visitId_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("times");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("id");
        QTest::newRow("sorted codes") << "timesPerWeek" << 3 << QList<int>{4, 0, 2} << "3xM-W-F";
        QTest::newRow("Sunday") << "timesPerWeek" << 1 << QList<int>{6} << "1xSu";
        // Neither the 3 nor the two days show up: this type has one fixed id.
        QTest::newRow("twice daily ignores days") << "twiceDaily" << 3 << QList<int>{1, 5} << "2xDaily";
        QTest::newRow("two-letter codes") << "timesPerWeek" << 2 << QList<int>{5, 3} << "2xTh-Sa";
    }
    void visitId() {
        QFETCH(QString, type);
        QFETCH(int, times);
        QFETCH(QList<int>, days);
        QFETCH(QString, id);
        QCOMPARE(generateVisitId(type, times, days), id);
    }

    // Upper case, then lower case, then accented capitals; no locale rule.
    void codeUnitOrder() {
        // By first code unit: A is 0x41, Z 0x5A, b 0x62 and É 0xC9. A locale-aware comparison
        // would put banana before Zed and Éclair between the two.
        const QList<Category> sorted = sortedByName({
            {"1", "banana", "x", {}},
            {"2", QString::fromUtf8("Éclair"), "x", {}},
            {"3", "Zed", "x", {}},
            {"4", "Apple", "x", {}},
        });
        QStringList names;
        for (const Category& category : sorted)
            names.append(category.categoryName);
        QCOMPARE(names, (QStringList{"Apple", "Zed", "banana", QString::fromUtf8("Éclair")}));
    }

    void itemGroups() {
        // Teas come first here but second in the result, as groups are ordered by category name
        // and not by input.
        const QList<Category> categories = {
            {"tea", "Teas", "T", {}},
            {"cof", "Coffees", "C", QString("binned")},
            {"empty", "Empty", "E", {}},
        };
        // Items 4, 5 and 6 drop out: no category, an empty id and an id that no category has. None
        // of them opens a group of its own.
        const QList<Item> items = {
            {"1", "b-espresso", QString("cof"), "kg", 1.0, {}},
            {"2", "A-latte", QString("cof"), "kg", 1.0, {}},
            {"3", "green", QString("tea"), "g", 1.0, {}},
            {"4", "no category", std::nullopt, "g", 1.0, {}},
            {"5", "empty category", QString(""), "g", 1.0, {}},
            {"6", "unknown", QString("ghost"), "g", 1.0, {}},
        };
        const QList<ItemGroup> groups = groupItemsByCategory(items, categories);
        QCOMPARE(groups.size(), 2); // a binned category still heads its items; empty ones give nothing
        QCOMPARE(groups.at(0).category.categoryId, QStringLiteral("cof"));
        QCOMPARE(groups.at(0).items.at(0).name, QStringLiteral("A-latte"));
        QCOMPARE(groups.at(0).items.at(1).name, QStringLiteral("b-espresso"));
        QCOMPARE(groups.at(1).items.size(), 1);
    }

    void zoneClients() {
        Client bravo;
        bravo.name = "bravo";
        bravo.zoneId = "z";
        Client alpha;
        alpha.name = "Alpha";
        alpha.zoneId = "z";
        alpha.deletedAt = "t"; // still counted under its zone
        Client other;
        other.name = "Other";
        other.zoneId = "y";
        const QList<Client> clients{bravo, alpha, other};
        QCOMPARE(clientCountForZone(clients, "z"), 2);
        // bravo comes first in the input, so Alpha in front shows that the result is sorted by
        // name.
        QCOMPARE(clientsForZone(clients, "z").at(0).name, QStringLiteral("Alpha"));
        QCOMPARE(clientCountForZone(clients, "none"), 0);
    }

    void emojiTable() {
        // Each line holds group, emoji and name, separated by tabs. The last line has no tabs and
        // is skipped without adding a group or spoiling the others.
        const EmojiCatalogue catalogue = EmojiCatalogue::parse(QString::fromUtf8(
            "Smileys & Emotion\t😀\tgrinning face\n"
            "People & Body\t👋\twaving hand\n"
            "People & Body\t👋🏻\twaving hand: light skin tone\n"
            "People & Body\t👋🏿\twaving hand: dark skin tone\n"
            "broken line\n"));
        QCOMPARE(catalogue.groups().size(), 2);
        QCOMPARE(catalogue.groups().at(1).emojis.size(), 1); // variants are reached through the tone
        // Tone 5 finds the dark variant. Tone 3 is not in the table, and the grinning face has no
        // variants at all, so both of those return the emoji they were given.
        QCOMPARE(catalogue.skinToned(QString::fromUtf8("👋"), 5), QString::fromUtf8("👋🏿"));
        QCOMPARE(catalogue.skinToned(QString::fromUtf8("👋"), 3), QString::fromUtf8("👋")); // no such variant
        QCOMPARE(catalogue.skinToned(QString::fromUtf8("😀"), 1), QString::fromUtf8("😀"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueRules)
#include "test_catalogue_rules.moc"
