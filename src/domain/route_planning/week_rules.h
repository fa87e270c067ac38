#pragma once

#include "shared/utils/iso_week.h"
#include "shared/utils/week_stepping.h"

#include <QString>

// A planning week: the ISO 8601 week-numbering year and the week number.
using PlanningWeek = IsoWeek;

// The ISO week of today's local date (Clock). Around New Year its year can
// differ from the calendar year: 1 January 2027 is in 2026-W53.
PlanningWeek currentWeek();
bool isCurrentWeek(int year, int weekNumber);

// True for every week before the current one; the current and later weeks are not past.
bool isPastWeek(int year, int weekNumber);

// Planning steps through 52 weeks a year: week 53 is never stepped onto, and
// the week after a week 53 is week 1 of the next year.
PlanningWeek nextWeek(PlanningWeek week);
PlanningWeek previousWeek(PlanningWeek week);
// 52 in every year: the weeks planning steps through, and offers in its picker.
int planningWeeksInYear(int year);

inline constexpr WeekStepping kPlanningStepping{&previousWeek, &nextWeek, &planningWeeksInYear};

// "2026-W05".
QString weekLabel(int year, int weekNumber);

// Monday and Sunday as "d MMM" in the interface language, joined by " - ".
QString weekDateRange(int year, int weekNumber);
