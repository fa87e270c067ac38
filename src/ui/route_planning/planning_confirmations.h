#pragma once

#include "ui/widgets/confirm_dialog.h"

#include "shared/utils/iso_week.h"

#include <QCoreApplication>
#include <QList>

// The two questions asked before a planning week is rewritten, from the
// dashboard and from the attribution screen alike.
class PlanningConfirmations {
    Q_DECLARE_TR_FUNCTIONS(PlanningConfirmations)
public:
    // Deletes every route of the week; the confirming button is red.
    static ConfirmRequest resetWeek();
    // Replaces the week's routes by the previous week's.
    static ConfirmRequest copyPreviousWeek();
    // Saves pending changes made on other weeks into `into`; Cancel is the default.
    static ConfirmRequest saveIntoOtherWeek(int count, const QList<IsoWeek>& madeOn, IsoWeek into);
};
