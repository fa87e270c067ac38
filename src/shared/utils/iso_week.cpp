/*
 * Does week arithmetic on real dates: a week becomes its Monday, days are added and the result is
 * read back as a week, so year ends need no special case.
 */
#include "shared/utils/iso_week.h"

#include "shared/utils/clock.h"

QString IsoWeek::toString() const {
    return QString::number(year) + QStringLiteral("-W") + QString::number(weekNumber);
}

IsoWeek IsoWeek::of(const QDate& date) {
    int year = 0;
    const int week = date.weekNumber(&year);
    return {year, week};
}

IsoWeek IsoWeek::current() {
    return of(Clock::today());
}

QDate IsoWeek::monday() const {
    // 4 January is always in week 1. In 2026 it is a Sunday, day 7, so going back 6 days gives
    // Monday 29 December 2025.
    const QDate jan4(year, 1, 4);
    return jan4.addDays(1 - jan4.dayOfWeek()).addDays(qint64(weekNumber - 1) * 7);
}

IsoWeek IsoWeek::addWeeks(int count) const {
    return of(monday().addDays(qint64(count) * 7));
}

int isoWeeksInYear(int year) {
    const int firstDay = QDate(year, 1, 1).dayOfWeek();
    if (firstDay == Qt::Thursday || (QDate::isLeapYear(year) && firstDay == Qt::Wednesday))
        return 53;
    return 52;
}
