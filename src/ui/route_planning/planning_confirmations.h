#pragma once

#include "ui/widgets/confirm_dialog.h"

#include <QCoreApplication>

// The two questions asked before a planning week is rewritten, from the
// dashboard and from the attribution screen alike.
class PlanningConfirmations {
    Q_DECLARE_TR_FUNCTIONS(PlanningConfirmations)
public:
    // Deletes every route of the week; the confirming button is red.
    static ConfirmRequest resetWeek();
    // Replaces the week's routes by the previous week's.
    static ConfirmRequest copyPreviousWeek();
};
