#pragma once

#include <QDate>

// ISO 8601 weeks: Monday to Sunday, week 1 holds the year's first Thursday.
int isoWeeksInYear(int year);
QDate isoWeekMonday(int year, int week);
struct IsoWeek {
    int year = 0;
    int week = 0;
    bool operator<(const IsoWeek& other) const {
        return year != other.year ? year < other.year : week < other.week;
    }
    bool operator==(const IsoWeek& other) const = default;
    bool operator<=(const IsoWeek& other) const { return !(other < *this); }
};
IsoWeek isoWeekOf(const QDate& date);
IsoWeek addWeeks(const IsoWeek& week, int count);
