/*
 * Counts a plan's rows by action and decides which actions send.
 */
#include "domain/import/import_row.h"

#include <algorithm>

// An action not listed here counts as sending nothing, so a new writing action has to be added.
bool sendsWrites(ImportAction action) {
    return action == ImportAction::create || action == ImportAction::updateById ||
           action == ImportAction::updateByName;
}

int ImportPlan::sendingRows() const {
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const ImportRow& row) { return sendsWrites(row.action); }));
}

int ImportPlan::rowsWith(ImportAction action) const {
    return int(std::count_if(rows.cbegin(), rows.cend(), [action](const ImportRow& row) { return row.action == action; }));
}
