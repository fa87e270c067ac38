/*
 * Converts between dates and ISO weeks; adding weeks goes through the Monday's real date, so the
 * turn of a year needs no special case.
 */
#include "week_math.h"

int isoWeeksInYear(int year) {
    // 28 December always lies in the year's last ISO week, as 4 January does in the first.
    return QDate(year, 12, 28).weekNumber();
}

QDate isoWeekMonday(int year, int week) {
    const QDate jan4(year, 1, 4);
    return jan4.addDays(1 - jan4.dayOfWeek()).addDays(qint64(week - 1) * 7);
}

IsoWeek isoWeekOf(const QDate& date) {
    int year = 0;
    const int week = date.weekNumber(&year);
    return {year, week};
}

IsoWeek addWeeks(const IsoWeek& week, int count) {
    return isoWeekOf(isoWeekMonday(week.year, week.week).addDays(qint64(count) * 7));
}
