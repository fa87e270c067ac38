#include "domain/route_planning/week_rules.h"

#include "shared/utils/clock.h"

#include <QDate>
#include <QLocale>

PlanningWeek currentWeek() {
    int year = 0;
    const int week = Clock::today().weekNumber(&year);
    return {year, week};
}

bool isCurrentWeek(int year, int weekNumber) {
    return currentWeek() == PlanningWeek{year, weekNumber};
}

bool isPastWeek(int year, int weekNumber) {
    const PlanningWeek now = currentWeek();
    return year < now.year || (year == now.year && weekNumber < now.weekNumber);
}

PlanningWeek nextWeek(PlanningWeek week) {
    if (week.weekNumber + 1 <= 52)
        return {week.year, week.weekNumber + 1};
    return {week.year + 1, 1};
}

PlanningWeek previousWeek(PlanningWeek week) {
    if (week.weekNumber > 1)
        return {week.year, week.weekNumber - 1};
    return {week.year - 1, 52};
}

QString weekLabel(int year, int weekNumber) {
    return QString::number(year) + QStringLiteral("-W") +
           QStringLiteral("%1").arg(weekNumber, 2, 10, QLatin1Char('0'));
}

QString weekDateRange(int year, int weekNumber) {
    const QDate january1(year, 1, 1);
    const int toThursday = ((4 - january1.dayOfWeek()) % 7 + 7) % 7;
    const QDate monday = january1.addDays(toThursday - 3 + qint64(weekNumber - 1) * 7);
    const QDate sunday = monday.addDays(6);
    const QLocale locale;
    const QString pattern = QStringLiteral("d MMM");
    return locale.toString(monday, pattern) + QStringLiteral(" - ") + locale.toString(sunday, pattern);
}

int isoWeeksInYear(int year) {
    const int firstDay = QDate(year, 1, 1).dayOfWeek();
    if (firstDay == Qt::Thursday || (QDate::isLeapYear(year) && firstDay == Qt::Wednesday))
        return 53;
    return 52;
}
