/*
 * Puts together the wording and button style of the planning questions as ConfirmRequest values;
 * asking the question and acting on the answer are left to the caller.
 */
#include "ui/route_planning/planning_confirmations.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/week_rules.h"

#include <QStringList>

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

ConfirmRequest PlanningConfirmations::saveIntoOtherWeek(int count, const QList<IsoWeek>& madeOn, IsoWeek into) {
    QStringList weeks;
    for (const IsoWeek& week : madeOn)
        weeks.append(weekLabel(week.year, week.weekNumber));
    // %n takes the count and selects the plural form of the translation. Both week texts go in
    // through one arg() call, so a percent sign inside the first could not be mistaken for the
    // second placeholder.
    ConfirmRequest request{tr("Save into another week"),
                           tr("Save %n changes made on %1 into %2?", nullptr, count)
                               .arg(weeks.join(QStringLiteral(", ")), weekLabel(into.year, into.weekNumber)),
                           AppLocalizations::save()};
    request.cancelIsDefault = true;
    return request;
}
