#pragma once

#include <QDate>
#include <QHashFunctions>
#include <QString>
#include <compare>

// An ISO 8601 week: the week-numbering year and the week number. Weeks run
// Monday to Sunday and week 1 holds the year's first Thursday, so around New
// Year the week's year can differ from the calendar year (1 January 2027 is in
// 2026-W53). The planning, the refill history and the reference server all
// count weeks with this one type.
struct IsoWeek {
    int year = 0;
    int weekNumber = 0;

    friend bool operator==(const IsoWeek&, const IsoWeek&) = default;
    friend auto operator<=>(const IsoWeek&, const IsoWeek&) = default;

    // "2026-W5": no zero padding (log lines, store keys).
    QString toString() const;

    // The week holding `date`.
    static IsoWeek of(const QDate& date);
    // The week of today's local date, as the application's clock tells it.
    static IsoWeek current();
    // The Monday of the week; weeks past the year's last one roll over.
    QDate monday() const;
    // The week `count` weeks later (earlier when negative), following the
    // calendar: 53-week years included.
    IsoWeek addWeeks(int count) const;
};

inline size_t qHash(const IsoWeek& week, size_t seed = 0) noexcept {
    return qHashMulti(seed, week.year, week.weekNumber);
}

// 53 when the year begins on a Thursday, or is a leap year beginning on a
// Wednesday; 52 otherwise.
int isoWeeksInYear(int year);
