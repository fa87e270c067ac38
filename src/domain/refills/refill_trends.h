#pragma once

#include "domain/configuration/category.h"
#include "domain/refills/refill_week_tally.h"
#include "shared/utils/iso_week.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// How the refills went over a run of weeks, from the weeks' tallies: the
// rules the trends charts and their tables draw with.

// The ranges offered, in weeks.
inline constexpr int kTrendRanges[] = {12, 26, 52};

// The `count` weeks that end with `last`, oldest first, through week 53 in
// the years that have one.
QList<IsoWeek> trendWeeks(IsoWeek last, int count);

// The weeks a look covers: the `count` finished weeks before `current`. The
// current week is never in the store (its visits are still being reported),
// so a range ending with it would need the server on every look.
QList<IsoWeek> trendRangeBefore(IsoWeek current, int count);

// One category's refills, one count per week of the range (an item put into a
// machine is one refill).
struct CategoryTrend {
    QString categoryId;               // kUncategorizedGroup for items of no known category
    std::optional<Category> category; // none for the uncategorized
    QList<int> refills;
    bool operator==(const CategoryTrend&) const = default;
};

// The categories that had refills in the range, by name (case-sensitive), then
// the uncategorized: items no catalogue item names, or whose category is gone.
QList<CategoryTrend> refillsByCategory(const QList<IsoWeek>& weeks, const QHash<IsoWeek, WeekTally>& tallies,
                                       const QHash<QString, QString>& itemCategories,
                                       const QHash<QString, Category>& categories);

// One operator's machines visited and planned, one count each per week.
struct OperatorTrend {
    QString operatorId;
    QString operatorName; // as the latest week of the range names them
    QList<int> visited;
    QList<int> planned;
    bool operator==(const OperatorTrend&) const = default;
};

// The operators present in some week of the range, by name then id.
QList<OperatorTrend> visitsByOperator(const QList<IsoWeek>& weeks, const QHash<IsoWeek, WeekTally>& tallies);

// Every operator's weeks added up: the team's line.
OperatorTrend allOperators(const QList<OperatorTrend>& operators, qsizetype weeks);

struct ItemRefills {
    QString itemName;
    int refills = 0;
    bool operator==(const ItemRefills&) const = default;
};

// The `count` items refilled most often over the range, most first; equal
// counts in name order, so the cut at `count` never depends on the store's order.
QList<ItemRefills> mostRefilledItems(const QList<IsoWeek>& weeks, const QHash<IsoWeek, WeekTally>& tallies,
                                     int count);

// Everything one look shows.
struct RefillTrends {
    QList<IsoWeek> weeks;
    int storedWeeks = 0; // weeks of the range the store holds
    QList<bool> stored;  // per week of the range: whether the store holds it
    QList<CategoryTrend> categories;
    QList<OperatorTrend> operators;
    QList<ItemRefills> topItems;

    bool isEmpty() const { return storedWeeks == 0; }
    bool operator==(const RefillTrends&) const = default;
};

inline constexpr int kTopItemCount = 10;

RefillTrends refillTrends(const QList<IsoWeek>& weeks, const QHash<IsoWeek, WeekTally>& tallies,
                          const QHash<QString, QString>& itemCategories,
                          const QHash<QString, Category>& categories);
