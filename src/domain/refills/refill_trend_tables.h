#pragma once

#include "domain/refills/refill_trends.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A chart's numbers as a table: what the chart draws and what its table view
// lists, so both always show the same.
struct TrendTable {
    QStringList columns;    // the first names the rows (Week, Item); one more per series
    QStringList rowLabels;  // what each row is: "2026-W07", an item's name
    QStringList axisLabels; // the same, short enough for a chart's axis
    QList<QList<int>> cells; // per row, one number per series
    // Per row: false for a week the store does not hold, whose cells are
    // no count at all rather than zero refills.
    QList<bool> known;
    bool operator==(const TrendTable&) const = default;
};

// One row per week, one column per category.
TrendTable categoryTable(const RefillTrends& trends);
// One row per week: machines visited and planned, of one operator or of all
// (none) added up.
TrendTable operatorTable(const RefillTrends& trends, const std::optional<QString>& operatorId);
// One row per item, most refilled first.
TrendTable topItemsTable(const RefillTrends& trends);
