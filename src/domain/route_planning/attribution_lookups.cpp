/*
 * Hands each read on to the API client and returns its task; none tests the pointer, so
 * available() must be checked first.
 */
#include "domain/route_planning/attribution_lookups.h"

#include "domain/api/api_service.h"

QCoro::Task<QList<Zone>> AttributionLookups::zones() const {
    return m_api->getZones();
}

QCoro::Task<QList<VisitDefinition>> AttributionLookups::visitDefinitions() const {
    return m_api->getVisitDefinitions();
}

QCoro::Task<PreviousPlan> AttributionLookups::previousPlannedWeek(PlanningWeek week) const {
    return fetchPreviousPlannedWeek(m_api, week);
}
