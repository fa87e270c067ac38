/*
 * Compares, steps and formats planning weeks; the current week follows the ISO calendar, while
 * stepping treats each year as 52 weeks.
 */
#include "domain/route_planning/week_rules.h"

#include <QDate>
#include <QLocale>

PlanningWeek currentWeek() {
    return IsoWeek::current();
}

bool isCurrentWeek(int year, int weekNumber) {
    return currentWeek() == PlanningWeek{year, weekNumber};
}

bool isPastWeek(int year, int weekNumber) {
    return PlanningWeek{year, weekNumber} < currentWeek();
}

PlanningWeek nextWeek(PlanningWeek week) {
    // Week 53 fails this test just as week 52 does, so both lead to week 1.
    if (week.weekNumber + 1 <= 52)
        return {week.year, week.weekNumber + 1};
    return {week.year + 1, 1};
}

PlanningWeek previousWeek(PlanningWeek week) {
    // From 2027-W01 this gives 2026-W52, passing over 2026-W53; from a week 53 it gives week 52.
    if (week.weekNumber > 1)
        return {week.year, week.weekNumber - 1};
    return {week.year - 1, 52};
}

int planningWeeksInYear(int) {
    return 52;
}

QString weekLabel(int year, int weekNumber) {
    return QString::number(year) + QStringLiteral("-W") +
           QStringLiteral("%1").arg(weekNumber, 2, 10, QLatin1Char('0'));
}

QString weekDateRange(int year, int weekNumber) {
    const QDate monday = IsoWeek{year, weekNumber}.monday();
    const QDate sunday = monday.addDays(6);
    // A default-constructed QLocale uses the application's default locale, which supplies the
    // month names.
    const QLocale locale;
    const QString pattern = QStringLiteral("d MMM");
    return locale.toString(monday, pattern) + QStringLiteral(" - ") + locale.toString(sunday, pattern);
}
