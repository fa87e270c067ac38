#pragma once

#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"
#include "domain/route_planning/previous_planned_week.h"

#include <QCoroTask>
#include <QList>

class ApiService;

// What the attribution screen reads beside the planning controller's week:
// the zones' names for its filter and map, the visit frequencies for the
// day load, and the last planned week before it for the assistant. The
// screen awaits these through its own task scope; failures reach it.
class AttributionLookups {
public:
    // Without an API client (some tests) nothing is there to read.
    explicit AttributionLookups(ApiService* api) : m_api(api) {}

    bool available() const { return m_api != nullptr; }
    // The client the screen's dialogs write through (the van stock dialog).
    ApiService* api() const { return m_api; }

    QCoro::Task<QList<Zone>> zones() const;
    QCoro::Task<QList<VisitDefinition>> visitDefinitions() const;
    QCoro::Task<PreviousPlan> previousPlannedWeek(PlanningWeek week) const;

private:
    ApiService* m_api;
};
