/*
 * Checks the week arithmetic of route planning against ISO 8601 weeks, where a week starts on
 * Monday and belongs to the year that holds its Thursday. Tests that depend on today fix the Clock
 * first, and cleanup resets it afterwards; the others work from explicit year and week numbers.
 * Stepping follows a rule of its own: it treats years as having 52 weeks, even those with 53.
 */
#include "domain/l10n/translations.h"
#include "domain/route_planning/week_rules.h"
#include "shared/utils/clock.h"

#include <QtTest>

// Lets the test tables in stepping_data hold PlanningWeek values as a column type.
Q_DECLARE_METATYPE(PlanningWeek)

namespace {
// Noon keeps the fixed moment away from midnight, where a small time shift would change the date.
void fixToday(QDate date) {
    Clock::fix(QDateTime(date, QTime(12, 0)));
}
} // namespace

class TestWeekRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // fixed date does not leak into the next.
    void cleanup() { Clock::reset(); }

    void currentWeekUsesWeekNumberingYear_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("week");
        // The Thursday of this week is 31 December 2026, so 1 January 2027 still belongs to
        // 2026-W53.
        QTest::newRow("Fri 1 Jan 2027") << QDate(2027, 1, 1) << 2026 << 53;
        QTest::newRow("Sun 3 Jan 2027") << QDate(2027, 1, 3) << 2026 << 53;
        QTest::newRow("Mon 4 Jan 2027") << QDate(2027, 1, 4) << 2027 << 1;
        QTest::newRow("Mon 1 Jan 2029") << QDate(2029, 1, 1) << 2029 << 1;
        // The reverse case: the Thursday is 3 January 2030, so the last day of 2029 is already in
        // 2030-W01.
        QTest::newRow("Mon 31 Dec 2029") << QDate(2029, 12, 31) << 2030 << 1;
        QTest::newRow("Mon 29 Dec 2025") << QDate(2025, 12, 29) << 2026 << 1;
        QTest::newRow("mid year") << QDate(2026, 2, 1) << 2026 << 5;
    }
    void currentWeekUsesWeekNumberingYear() {
        QFETCH(QDate, today);
        QFETCH(int, year);
        QFETCH(int, week);
        fixToday(today);
        QCOMPARE(currentWeek(), (PlanningWeek{year, week}));
        QVERIFY(isCurrentWeek(year, week));
        // Picks a year that must not match. On 1 January 2027 the expected year is 2026, so the
        // calendar year 2027 is tried; when both agree, the following year is used.
        QVERIFY(!isCurrentWeek(today.year() == year ? year + 1 : today.year(), week));
    }

    void pastWeeks_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("week");
        QTest::addColumn<bool>("past");
        QTest::newRow("current") << QDate(2027, 1, 4) << 2027 << 1 << false;
        QTest::newRow("week 53 before W01") << QDate(2027, 1, 4) << 2026 << 53 << true;
        QTest::newRow("later week") << QDate(2027, 1, 4) << 2027 << 2 << false;
        QTest::newRow("later year, low week") << QDate(2027, 1, 4) << 2028 << 1 << false;
        // The year decides before the week number: 52 is higher than the current week's number,
        // yet the week is past.
        QTest::newRow("earlier year, high week") << QDate(2027, 6, 1) << 2026 << 52 << true;
        QTest::newRow("current is W53, its year") << QDate(2027, 1, 1) << 2026 << 53 << false;
        // Today lies in 2026-W53, so 2027-W01 is still to come although the calendar already says
        // 2027.
        QTest::newRow("calendar year ahead of week year") << QDate(2027, 1, 1) << 2027 << 1 << false;
        QTest::newRow("week before, same year") << QDate(2026, 3, 4) << 2026 << 9 << true;
    }
    void pastWeeks() {
        QFETCH(QDate, today);
        QFETCH(int, year);
        QFETCH(int, week);
        QFETCH(bool, past);
        fixToday(today);
        QCOMPARE(isPastWeek(year, week), past);
    }

    void stepping_data() {
        QTest::addColumn<PlanningWeek>("from");
        QTest::addColumn<PlanningWeek>("next");
        QTest::addColumn<PlanningWeek>("previous");
        QTest::newRow("mid year") << PlanningWeek{2026, 10} << PlanningWeek{2026, 11}
                                  << PlanningWeek{2026, 9};
        // 2026 has a week 53, but stepping goes from 52 straight to 2027-W01.
        QTest::newRow("last step of year")
            << PlanningWeek{2026, 52} << PlanningWeek{2027, 1} << PlanningWeek{2026, 51};
        QTest::newRow("first week") << PlanningWeek{2027, 1} << PlanningWeek{2027, 2}
                                    << PlanningWeek{2026, 52};
        // A user can be in week 53 because it is the current week, so both directions must lead
        // out of it.
        QTest::newRow("week 53 is left forward")
            << PlanningWeek{2026, 53} << PlanningWeek{2027, 1} << PlanningWeek{2026, 52};
    }
    void stepping() {
        QFETCH(PlanningWeek, from);
        QFETCH(PlanningWeek, next);
        QFETCH(PlanningWeek, previous);
        QCOMPARE(nextWeek(from), next);
        QCOMPARE(previousWeek(from), previous);
    }

    void steppingNeverLandsOnWeek53() {
        PlanningWeek week{2025, 40};
        // 200 steps go from 2025-W40 to 2029-W32, across the end of 2026, where a step based on
        // ISO weeks would land on 53.
        for (int i = 0; i < 200; ++i) {
            week = nextWeek(week);
            QVERIFY(week.weekNumber >= 1 && week.weekNumber <= 52);
        }
        for (int i = 0; i < 200; ++i) {
            week = previousWeek(week);
            QVERIFY(week.weekNumber >= 1 && week.weekNumber <= 52);
        }
        // Away from week 53 the two steps undo each other, so 200 back return to the start.
        QCOMPARE(week, (PlanningWeek{2025, 40}));
    }

    void labels_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("week");
        QTest::addColumn<QString>("label");
        QTest::newRow("padded") << 2026 << 5 << "2026-W05";
        QTest::newRow("padded 7") << 2027 << 7 << "2027-W07";
        QTest::newRow("two digits") << 2026 << 53 << "2026-W53";
    }
    void labels() {
        QFETCH(int, year);
        QFETCH(int, week);
        QFETCH(QString, label);
        QCOMPARE(weekLabel(year, week), label);
    }

    void dateRanges_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("week");
        QTest::addColumn<QString>("range");
        QTest::newRow("2027-W01") << "en" << 2027 << 1 << "4 Jan - 10 Jan";
        // The range shows no year, so a week that spans two years looks like any other.
        QTest::newRow("2026-W01 starts in 2025") << "en" << 2026 << 1 << "29 Dec - 4 Jan";
        QTest::newRow("2026-W53") << "en" << 2026 << 53 << "28 Dec - 3 Jan";
        QTest::newRow("2029-W01") << "en" << 2029 << 1 << "1 Jan - 7 Jan";
        QTest::newRow("2030-W01 starts in 2029") << "en" << 2030 << 1 << "31 Dec - 6 Jan";
        QTest::newRow("fr 2027-W01") << "fr" << 2027 << 1 << "4 janv. - 10 janv.";
        QTest::newRow("fr 2026-W09") << "fr" << 2026 << 9 << "23 févr. - 1 mars";
    }
    void dateRanges() {
        QFETCH(QString, language);
        QFETCH(int, year);
        QFETCH(int, week);
        QFETCH(QString, range);
        // Each row installs its own language, since the row before may have left another one.
        installTranslations(QLocale(language));
        QCOMPARE(weekDateRange(year, week), range);
    }

    void isoWeeksPerYear_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("weeks");
        // A year has 53 ISO weeks when 1 January is a Thursday, or a Wednesday in a leap year. The
        // rows cover both cases as well as years with 52.
        QTest::newRow("2026 starts Thursday") << 2026 << 53;
        QTest::newRow("2025") << 2025 << 52;
        QTest::newRow("2020 leap, starts Wednesday") << 2020 << 53;
        QTest::newRow("2024 leap, starts Monday") << 2024 << 52;
        QTest::newRow("2027") << 2027 << 52;
        QTest::newRow("2032 leap, starts Thursday") << 2032 << 53;
    }
    void isoWeeksPerYear() {
        QFETCH(int, year);
        QFETCH(int, weeks);
        QCOMPARE(isoWeeksInYear(year), weeks);
        // The last ISO week of the year holds 28 December.
        QCOMPARE(QDate(year, 12, 28).weekNumber(), weeks);
    }
};

QTEST_GUILESS_MAIN(TestWeekRules)
#include "test_week_rules.moc"
