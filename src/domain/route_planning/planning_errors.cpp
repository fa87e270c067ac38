/*
 * Recognises the week conflict inside a stored exception and supplies its translated text.
 */
#include "domain/route_planning/planning_errors.h"

#include <QCoreApplication>

bool isWeekChangedElsewhere(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        // An exception_ptr only shows its type when rethrown, and rethrowing a null one is
        // undefined, hence the test above.
        std::rethrow_exception(error);
    } catch (const WeekChangedElsewhere&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString weekChangedElsewhereText() {
    return QCoreApplication::translate("RoutePlanningController",
                                       "This week was changed elsewhere meanwhile. It has been reloaded; "
                                       "check your changes and save again.");
}
