#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// What the saved routes alone give each operator, counted once per planning
// snapshot. The workload bar and the unassigned total start from it and apply
// only the pending changes, so one assignment costs its own machines instead
// of a walk over the whole week.
struct RouteTally {
    struct OfOperator {
        // Machine records the operator's routes hold.
        int machines = 0;
        // Client id -> how many of those records are the client's; only
        // clients with at least one are listed.
        QHash<QString, int> machinesOfClient;
    };
    // By route operator id; a route without operator counts for nobody.
    QHash<QString, OfOperator> byOperator;
    // Serial number -> the client of each machine record with that serial
    // the workloads count (in creation mode not the deleted ones). A serial
    // missing here is not counted at all.
    QHash<QString, QList<std::optional<QString>>> countedRecords;
    // Counted serial numbers without a route operator.
    int unassigned = 0;
};
