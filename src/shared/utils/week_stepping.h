#pragma once

#include "shared/utils/iso_week.h"

// How a screen walks through weeks: the week before and after a week, and how
// many weeks a year has there. The planning and the refill history end their
// years differently, so the week control is handed the rule of its screen and
// keeps none of its own.
struct WeekStepping {
    IsoWeek (*previous)(IsoWeek week);
    IsoWeek (*next)(IsoWeek week);
    int (*weeksInYear)(int year);
};
