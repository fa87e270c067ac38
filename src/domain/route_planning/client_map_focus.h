#pragma once

#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"

#include <QHash>
#include <QList>
#include <QString>

// The sets of clients the client map can be zoomed on from its menu.

// The zones of the clients with coordinates, each once, in client order;
// clients without a zone are left out.
QList<QString> mapZoneIds(const PlanningState& state);

// The clients with coordinates in the zone, in client order.
QList<Client> locatedClientsOfZone(const PlanningState& state, const QString& zoneId);

// For each operator, the clients with coordinates of which it effectively
// serves at least one machine, pending changes included, in client order.
QHash<QString, QList<Client>> locatedClientsByEffectiveOperator(const PlanningState& state,
                                                                const PendingChanges& pending);
