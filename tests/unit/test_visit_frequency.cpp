/*
 * Checks VisitFrequency as a value: the two factories, timesPerWeek and twiceDaily, refuse
 * inconsistent input with an ArgumentError and otherwise keep a sorted copy of the days. Equality,
 * hashing, labels, JSON and the text form are then tested on the values the factories return, and
 * they all rely on that sorting. Days run from 0 for Monday to 6 for Sunday.
 */
#include "domain/l10n/translations.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/models/visit_frequency.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QtTest>

class TestVisitFrequency : public QObject {
    Q_OBJECT

    static QString label(const VisitFrequency& frequency) {
        return frequency.getFullDisplayName(AppSharedLocalizations::dayLetters(),
                                            &AppSharedLocalizations::visitFrequencyTimesPerWeek,
                                            AppSharedLocalizations::twiceADay());
    }

private Q_SLOTS:
    void refusesInconsistentValues_data() {
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("message");
        QTest::newRow("count above 7")
            << false << 8 << QList<int>{} << "timesPerWeek doit être entre 0 et 7, reçu: 8";
        QTest::newRow("negative count")
            << false << -1 << QList<int>{} << "timesPerWeek doit être entre 0 et 7, reçu: -1";
        // Zero visits and a chosen day contradict each other, so this case has its own message
        // instead of the one about the number of days.
        QTest::newRow("zero with days")
            << false << 0 << QList<int>{2} << "selectedDays doit être vide quand timesPerWeek=0";
        QTest::newRow("too few days")
            << false << 2 << QList<int>{1} << "selectedDays doit avoir exactement 2 éléments, reçu: 1";
        // The first bad day in the caller's order is the one named.
        QTest::newRow("day out of range")
            << false << 2 << QList<int>{9, -1} << "Jour invalide: 9 (doit être 0-6)";
        QTest::newRow("weekly duplicate") << false << 2 << QList<int>{3, 3} << "Jours en double détectés";
        // twiceDaily takes no count, so the 0 in the rows with twice set is a filler that the test
        // never passes on.
        QTest::newRow("twice duplicate") << true << 0 << QList<int>{1, 1} << "Jours en double détectés";
        QTest::newRow("twice day 7") << true << 0 << QList<int>{7} << "Jour invalide: 7 (doit être 0-6)";
        // Range is checked on every day before duplicates are looked for.
        QTest::newRow("range before duplicates")
            << true << 0 << QList<int>{1, 1, -2} << "Jour invalide: -2 (doit être 0-6)";
    }
    void refusesInconsistentValues() {
        QFETCH(bool, twice);
        QFETCH(int, count);
        QFETCH(QList<int>, days);
        QFETCH(QString, message);
        try {
            if (twice)
                VisitFrequency::twiceDaily(days);
            else
                VisitFrequency::timesPerWeek(count, days);
            // Reached only when the factory did not throw.
            QFAIL("accepted an inconsistent frequency");
        } catch (const ArgumentError& error) {
            QCOMPARE(error.message(), message);
            // what() must carry the same text as UTF-8, which fromStdString decodes; otherwise the
            // accented letters would not match.
            QCOMPARE(QString::fromStdString(error.what()), message);
        }
    }

    void keepsSortedCopyOfDays() {
        const QList<int> days{4, 0, 2};
        const VisitFrequency weekly = VisitFrequency::timesPerWeek(3, days);
        QCOMPARE(weekly.selectedDays(), (QList<int>{0, 2, 4}));
        QCOMPARE(weekly.timesPerWeek(), std::optional<int>(3));
        // The factory sorts its own copy, so the caller's list keeps its order.
        QCOMPARE(days, (QList<int>{4, 0, 2}));

        const VisitFrequency twice = VisitFrequency::twiceDaily({5, 0});
        QVERIFY(twice.type() == FrequencyType::twiceDaily);
        QCOMPARE(twice.selectedDays(), (QList<int>{0, 5}));
        // No value at all, rather than 14 or 0, so the weekly count cannot be misread for this
        // type.
        QCOMPARE(twice.timesPerWeek(), std::nullopt);
    }

    void labels_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en weekly") << "en" << false << 3 << QList<int>{4, 0, 2} << "3×/wk (M-W-F)";
        QTest::newRow("fr weekly") << "fr" << false << 3 << QList<int>{4, 0, 2} << "3×/sem (L-Me-V)";
        // The weekly form writes its parentheses even without days, while the twice-a-day form in
        // the next row drops them.
        QTest::newRow("en zero keeps parentheses") << "en" << false << 0 << QList<int>{} << "0×/wk ()";
        QTest::newRow("en twice no days") << "en" << true << 0 << QList<int>{} << "2×/day";
        // Days 5 and 0 are sorted to 0 and 5, hence "M-Sa" and not "Sa-M".
        QTest::newRow("en twice") << "en" << true << 0 << QList<int>{5, 0} << "2×/day (M-Sa)";
        QTest::newRow("fr twice") << "fr" << true << 0 << QList<int>{5, 0} << "2×/jour (L-S)";
        QTest::newRow("fr all days") << "fr" << true << 0 << QList<int>{6, 5, 4, 3, 2, 1, 0}
                                     << "2×/jour (L-Ma-Me-J-V-S-D)";
    }
    void labels() {
        QFETCH(QString, language);
        QFETCH(bool, twice);
        QFETCH(int, count);
        QFETCH(QList<int>, days);
        QFETCH(QString, expected);
        installTranslations(QLocale(language));
        const VisitFrequency frequency =
            twice ? VisitFrequency::twiceDaily(days) : VisitFrequency::timesPerWeek(count, days);
        QCOMPARE(label(frequency), expected);
    }

    void equalityAndHashByValue() {
        const VisitFrequency a = VisitFrequency::timesPerWeek(1, {3});
        const VisitFrequency b = VisitFrequency::timesPerWeek(1, {3});
        const VisitFrequency twice = VisitFrequency::twiceDaily({3});
        QVERIFY(a == b);
        // Equal values need equal hashes, or the QSet below could keep both a and b.
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a != twice);
        QVERIFY(VisitFrequency::twiceDaily({1, 3}) == VisitFrequency::twiceDaily({3, 1}));
        QVERIFY(VisitFrequency::twiceDaily({1}) != VisitFrequency::twiceDaily({1, 2}));
        const QSet<VisitFrequency> set{a, b, twice};
        // Three values go in and two remain, because a equals b while twice differs by its type
        // although it has the same day.
        QCOMPARE(set.size(), 2);
    }

    void wireAndTextForms() {
        const VisitFrequency weekly = VisitFrequency::timesPerWeek(3, {4, 0, 2});
        // QJsonObject keeps its keys sorted, so the exact bytes can be compared whatever the order
        // of insertion.
        QCOMPARE(QJsonDocument(weekly.toJson()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"selected_days":[0,2,4],"times_per_week":3,"type":"timesPerWeek"})"));
        QCOMPARE(
            weekly.toString(),
            "VisitFrequency(type: FrequencyType.timesPerWeek, timesPerWeek: 3, selectedDays: [0, 2, 4])");

        const VisitFrequency twice = VisitFrequency::twiceDaily({});
        // This requires the key to be present with a null value: a missing key would give an
        // undefined QJsonValue, for which isNull() is false.
        QVERIFY(twice.toJson().value("times_per_week").isNull());
        QCOMPARE(twice.toJson().value("type").toString(), "twiceDaily");
        QCOMPARE(twice.toString(),
                 "VisitFrequency(type: FrequencyType.twiceDaily, timesPerWeek: null, selectedDays: [])");
    }
};

QTEST_GUILESS_MAIN(TestVisitFrequency)
#include "test_visit_frequency.moc"
