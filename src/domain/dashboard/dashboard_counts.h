#pragma once

#include "domain/clients/client.h"
#include "domain/machines/machine.h"
#include "domain/routes/route_model.h"
#include "shared/utils/iso_week.h"

#include <QList>

// The home dashboard's counters: the sizes of the three lists and the
// records needing attention behind each card's badges.
struct DashboardCounts {
    int clients = 0;
    int machines = 0;
    int routes = 0; // every week
    int criticalClients = 0;        // a machine with a serial issue
    int frictionClients = 0;        // zone, visit or position missing, or an unplaced machine
    int comfortClients = 0;         // phone or e-mail missing
    int machinesWithoutClient = 0;
    int duplicateSerialGroups = 0;  // distinct prefixes of duplicate-marked serials
    int temporarySerials = 0;       // "uid:" serials
    int machinesWithoutLocation = 0;
    int routesWithoutOperator = 0;  // of the current week or later

    bool operator==(const DashboardCounts&) const = default;
};

// All counters at once. Emptiness tests only: unlike the record badges, the
// default zone and the default visit count as set here. Clients and machines
// in the bin are left out of every counter.
DashboardCounts computeDashboardCounts(const QList<Client>& clients, const QList<Machine>& machines,
                                       const QList<RouteModel>& routes, const IsoWeek& currentWeek);
