#pragma once

#include "ui/widgets/week_selector.h"

class RoutePlanningController;

// The week control of the planning screens (dashboard, attribution, van
// stock): it shows the controller's selected week from now on and selects the
// week the user steps to or picks, stepping as planning does (52 weeks a year).
WeekSelector* makePlanningWeekSelector(RoutePlanningController* controller, QWidget* parent);
