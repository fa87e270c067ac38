/*
 * Turns weekly tallies into the series and rankings that the trends charts and tables draw.
 * refillTrends ties the rest together: it is handed the weeks, oldest first, with a hash of
 * tallies, and fills one RefillTrends. Every per-week list has one slot per entry of `weeks`, so
 * index w means the same week in each of them. A week without a tally leaves zeros in the series,
 * and only `stored` tells those from real zeros. The functions keep no state, and sorting makes
 * their results independent of hash order.
 */
#include "domain/refills/refill_trends.h"

#include "domain/refills/refill_history_rules.h"

#include <algorithm>

// Counts the offset down so the oldest week comes first: three weeks ending with 2026-W07 use
// offsets 2, 1, 0 and give W05, W06, W07. A count of zero or less gives an empty list.
QList<IsoWeek> trendWeeks(IsoWeek last, int count) {
    QList<IsoWeek> weeks;
    weeks.reserve(std::max(count, 0));
    for (int back = count - 1; back >= 0; --back)
        weeks.append(last.addWeeks(-back));
    return weeks;
}

// Steps back one week before counting, so `current` itself is left out: 12 weeks before 2026-W10
// run from 2025-W50 to 2026-W09.
QList<IsoWeek> trendRangeBefore(IsoWeek current, int count) {
    return trendWeeks(current.addWeeks(-1), count);
}

QList<CategoryTrend> refillsByCategory(const QList<IsoWeek>& weeks, const QHash<IsoWeek, WeekTally>& tallies,
                                       const QHash<QString, QString>& itemCategories,
                                       const QHash<QString, Category>& categories) {
    // Holds positions in `rows`, not pointers, because an append may move the rows. The positions
    // are good only until the sort below.
    QHash<QString, qsizetype> rowOf;
    QList<CategoryTrend> rows;
    for (qsizetype w = 0; w < weeks.size(); ++w) {
        const auto tally = tallies.constFind(weeks[w]);
        if (tally == tallies.cend())
            continue;
        for (auto item = tally->itemRefills.cbegin(); item != tally->itemRefills.cend(); ++item) {
            // An item of a category the catalogue no longer has is uncategorized
            // too: one bar for both, as the history's header reads for both.
            const auto category = categories.constFind(itemCategories.value(item.key()));
            const QString id = category != categories.cend() ? category.key() : kUncategorizedGroup;
            auto row = rowOf.constFind(id);
            if (row == rowOf.cend()) {
                // The row gets its full width at once, so weeks before the category's first
                // refill, and weeks with no tally, read zero.
                CategoryTrend trend{id, std::nullopt, QList<int>(weeks.size(), 0)};
                if (category != categories.cend())
                    trend.category = *category;
                // The size before the append is the new row's position, so the insert has to come
                // first.
                row = rowOf.insert(id, rows.size());
                rows.append(std::move(trend));
            }
            rows[*row].refills[w] += item.value();
        }
    }
    // The uncategorized row goes last whatever its id. Once it is ruled out, both rows have a
    // category, which makes reading the optional below valid. Two uncategorized rows compare as
    // equal, as std::sort requires.
    std::sort(rows.begin(), rows.end(), [&](const CategoryTrend& a, const CategoryTrend& b) {
        const bool aLast = a.categoryId == kUncategorizedGroup;
        const bool bLast = b.categoryId == kUncategorizedGroup;
        if (aLast != bLast)
            return bLast;
        if (aLast)
            return false;
        const int byName = QString::compare(a.category->categoryName, b.category->categoryName, Qt::CaseSensitive);
        return byName != 0 ? byName < 0 : a.categoryId < b.categoryId;
    });
    return rows;
}

QList<OperatorTrend> visitsByOperator(const QList<IsoWeek>& weeks, const QHash<IsoWeek, WeekTally>& tallies) {
    QHash<QString, qsizetype> rowOf;
    QList<OperatorTrend> rows;
    for (qsizetype w = 0; w < weeks.size(); ++w) {
        const auto tally = tallies.constFind(weeks[w]);
        if (tally == tallies.cend())
            continue;
        for (const OperatorWeekTally& op : tally->operators) {
            auto row = rowOf.constFind(op.operatorId);
            if (row == rowOf.cend()) {
                row = rowOf.insert(op.operatorId, rows.size());
                rows.append({op.operatorId, {}, QList<int>(weeks.size(), 0), QList<int>(weeks.size(), 0)});
            }
            OperatorTrend& trend = rows[*row];
            // Weeks come oldest first: the last name seen is the latest.
            trend.operatorName = op.operatorName;
            trend.visited[w] += op.visitedMachines;
            trend.planned[w] += op.plannedMachines;
        }
    }
    std::sort(rows.begin(), rows.end(), [](const OperatorTrend& a, const OperatorTrend& b) {
        // Two operators may share a name, so the id settles their order and keeps it the same from
        // one look to the next.
        const int byName = QString::compare(a.operatorName, b.operatorName, Qt::CaseSensitive);
        return byName != 0 ? byName < 0 : a.operatorId < b.operatorId;
    });
    return rows;
}

// `weeks` sets the length of the result, and an operator with fewer weeks adds only those it has.
// `planned` is read under the bound of `visited`, so both lists must be equally long, as
// visitsByOperator makes them.
OperatorTrend allOperators(const QList<OperatorTrend>& operators, qsizetype weeks) {
    OperatorTrend all{{}, {}, QList<int>(weeks, 0), QList<int>(weeks, 0)};
    for (const OperatorTrend& op : operators) {
        for (qsizetype w = 0; w < weeks && w < op.visited.size(); ++w) {
            all.visited[w] += op.visited[w];
            all.planned[w] += op.planned[w];
        }
    }
    return all;
}

QList<ItemRefills> mostRefilledItems(const QList<IsoWeek>& weeks, const QHash<IsoWeek, WeekTally>& tallies,
                                     int count) {
    QHash<QString, int> totals;
    for (const IsoWeek& week : weeks) {
        const auto tally = tallies.constFind(week);
        if (tally == tallies.cend())
            continue;
        for (auto item = tally->itemRefills.cbegin(); item != tally->itemRefills.cend(); ++item)
            totals[item.key()] += item.value();
    }
    QList<ItemRefills> items;
    items.reserve(totals.size());
    for (auto total = totals.cbegin(); total != totals.cend(); ++total)
        items.append({total.key(), total.value()});
    const auto before = [](const ItemRefills& a, const ItemRefills& b) {
        if (a.refills != b.refills)
            return a.refills > b.refills;
        return QString::compare(a.itemName, b.itemName, Qt::CaseSensitive) < 0;
    };
    // Keeps within what there is: a count of 10 with 4 items keeps 4, and a negative count keeps
    // none.
    const qsizetype kept = std::clamp<qsizetype>(count, 0, items.size());
    // Only the first `kept` places end up in order; the rest are in no particular order, so the
    // cut must follow the sort.
    std::partial_sort(items.begin(), items.begin() + kept, items.end(), before);
    items.resize(kept);
    return items;
}

RefillTrends refillTrends(const QList<IsoWeek>& weeks, const QHash<IsoWeek, WeekTally>& tallies,
                          const QHash<QString, QString>& itemCategories,
                          const QHash<QString, Category>& categories) {
    RefillTrends trends;
    trends.weeks = weeks;
    // `stored` runs parallel to `weeks`: with tallies for the first and third of three weeks it
    // becomes true, false, true, and storedWeeks 2.
    for (const IsoWeek& week : weeks) {
        trends.stored.append(tallies.contains(week));
        trends.storedWeeks += trends.stored.back() ? 1 : 0;
    }
    trends.categories = refillsByCategory(weeks, tallies, itemCategories, categories);
    trends.operators = visitsByOperator(weeks, tallies);
    trends.topItems = mostRefilledItems(weeks, tallies, kTopItemCount);
    return trends;
}
