#include "ui/route_planning/planning_confirmations.h"

ConfirmRequest PlanningConfirmations::resetWeek() {
    return {tr("Reset week"),
            tr("This will delete all assignments for this week. This action is irreversible. Continue?"),
            tr("Reset"), ConfirmStyle::destructive};
}

ConfirmRequest PlanningConfirmations::copyPreviousWeek() {
    return {tr("Copy previous week"),
            tr("This will replace all current assignments with those from the previous week. Continue?"),
            tr("Copy"), ConfirmStyle::raised};
}
