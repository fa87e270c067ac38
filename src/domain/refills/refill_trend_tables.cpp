/*
 * Turns refill trends into tables of labels and whole numbers. The weekly tables share weekRows(),
 * which lays out one row per week, and then add their own columns and cells; the item table builds
 * its rows itself. Row labels, axis labels, cells and known flags run in parallel, so index w
 * means the same row in each. The first column heading belongs to the row labels, so a row holds
 * one cell fewer than there are headings.
 */
#include "domain/refills/refill_trend_tables.h"

#include "domain/refills/refill_trends_texts.h"
#include "domain/refills/refills_history_texts.h"
#include "domain/route_planning/week_rules.h"

namespace {
TrendTable weekRows(const RefillTrends& trends) {
    TrendTable table;
    table.columns.append(RefillTrendsTexts::weekColumn());
    for (const IsoWeek& week : trends.weeks) {
        table.rowLabels.append(weekLabel(week.year, week.weekNumber));
        table.axisLabels.append(RefillTrendsTexts::weekAxisLabel(week.weekNumber));
    }
    // Creates one empty cell row per week, which the callers fill by index.
    table.cells.resize(trends.weeks.size());
    for (qsizetype w = 0; w < trends.weeks.size(); ++w)
        table.known.append(trends.stored.value(w, false));
    return table;
}
} // namespace

TrendTable categoryTable(const RefillTrends& trends) {
    TrendTable table = weekRows(trends);
    for (const CategoryTrend& category : trends.categories) {
        table.columns.append(category.category ? category.category->categoryName
                                               : RefillsHistoryTexts::uncategorized());
        // Adds one cell to each week's row, in step with the heading just added; a series shorter
        // than the weeks gives 0.
        for (qsizetype w = 0; w < table.cells.size(); ++w)
            table.cells[w].append(category.refills.value(w));
    }
    return table;
}

TrendTable operatorTable(const RefillTrends& trends, const std::optional<QString>& operatorId) {
    TrendTable table = weekRows(trends);
    table.columns << RefillTrendsTexts::visitedColumn() << RefillTrendsTexts::plannedColumn();
    OperatorTrend shown = allOperators(trends.operators, trends.weeks.size());
    if (operatorId) {
        // Zeros for each week stand in until a match is found, so an operator absent from the
        // trends still gets a full table.
        shown = {*operatorId, {}, QList<int>(trends.weeks.size(), 0), QList<int>(trends.weeks.size(), 0)};
        for (const OperatorTrend& op : trends.operators) {
            if (op.operatorId == *operatorId)
                shown = op;
        }
    }
    for (qsizetype w = 0; w < table.cells.size(); ++w)
        table.cells[w] = {shown.visited.value(w), shown.planned.value(w)};
    return table;
}

TrendTable topItemsTable(const RefillTrends& trends) {
    TrendTable table;
    table.columns << RefillTrendsTexts::itemColumn() << RefillTrendsTexts::refillsColumn();
    for (const ItemRefills& item : trends.topItems) {
        table.rowLabels.append(item.itemName);
        table.axisLabels.append(item.itemName);
        table.cells.append(QList<int>{item.refills});
        // Rows are items here, not weeks, so no stored flag applies and each counts as known.
        table.known.append(true);
    }
    return table;
}
