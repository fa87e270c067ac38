// How a typed text meets a record's name in the searchable drop-downs.
#include "shared/utils/search_text.h"

#include <QtTest>

class TestSearchText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matches_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain start") << "Boulangerie Martin" << "boul" << true;
        QTest::newRow("inside the name") << "Boulangerie Martin" << "gerie ma" << true;
        QTest::newRow("case of the name") << "HÔTEL DU LAC" << "hotel" << true;
        QTest::newRow("case of the typed text") << "Hôtel du lac" << "LAC" << true;
        QTest::newRow("accent typed, none in the name") << "Cafe de Paris" << "café" << true;
        QTest::newRow("accent in the name, none typed") << "Café de Paris" << "cafe" << true;
        QTest::newRow("another accent on the same letter") << "Crème" << "crême" << true;
        QTest::newRow("upper-case accent") << "ÉTAGE 2" << "etage" << true;
        QTest::newRow("cedilla") << "Garçon" << "garcon" << true;
        // Here the accent is a separate character after a plain e, while the typed text has one
        // combined letter; both must fold to the same.
        QTest::newRow("decomposed accent in the name") << QStringLiteral("Cafe\u0301") << "café" << true;
        // One character folds to two letters, so the folded name can be longer than the original
        // and positions in the two do not correspond.
        QTest::newRow("ligature") << "Cœur de ville" << "coeur" << true;
        QTest::newRow("ligature typed") << "Coeur de ville" << "cœur" << true;
        QTest::newRow("other script keeps its letters") << "Ωmega" << "ωme" << true;
        QTest::newRow("empty text matches all") << "Anything" << "" << true;
        // The letters m, r and t do stand in "Martin" in this order, but not side by side: only an
        // unbroken run counts.
        QTest::newRow("letters out of order") << "Martin" << "mrt" << false;
        QTest::newRow("longer than the name") << "Bar" << "bars" << false;
        QTest::newRow("a different letter, not an accent") << "Cafe" << "cafo" << false;
        // Two typed blanks do not match a single one: folding leaves blanks as they are.
        QTest::newRow("blank counts") << "Cafe de Paris" << "cafe  de" << false;
    }
    void matches() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        // Both sides are folded before the search, which is why case and accents may differ in
        // either of them.
        QCOMPARE(foldedContains(foldForSearch(name), foldForSearch(typed)), found);
    }

    // The ASCII shortcut and the full path agree: a name read both ways
    // folds the same.
    void asciiAndAccentedPathsAgree() {
        QCOMPARE(foldForSearch(QStringLiteral("Zone NORD-Est 12")), QStringLiteral("zone nord-est 12"));
        // A single accented letter takes the text off the ASCII shortcut, and the result must
        // still equal that of the plain spelling above.
        QCOMPARE(foldForSearch(QStringLiteral("Zone NÔRD-Est 12")), QStringLiteral("zone nord-est 12"));
    }
};

QTEST_APPLESS_MAIN(TestSearchText)
#include "test_search_text.moc"
