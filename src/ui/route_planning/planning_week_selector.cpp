/*
 * Ties a week control to the controller in both directions: a chosen week goes to selectWeek(),
 * and selectedWeekChanged brings the controller's selection back to the control.
 */
#include "ui/route_planning/planning_week_selector.h"

#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/week_rules.h"

WeekSelector* makePlanningWeekSelector(RoutePlanningController* controller, QWidget* parent) {
    auto* selector = new WeekSelector(kPlanningStepping, parent);
    // Set directly first, because the signal below only reports later changes.
    selector->setWeek(controller->selectedWeek());
    QObject::connect(controller, &RoutePlanningController::selectedWeekChanged, selector,
                     &WeekSelector::setWeek);
    QObject::connect(selector, &WeekSelector::weekChosen, controller, &RoutePlanningController::selectWeek);
    return selector;
}
