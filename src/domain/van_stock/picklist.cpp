/*
 * Turns the stock of each operator into a page of ready-made text: items are filtered by quantity,
 * grouped by category and formatted line by line. An operator with nothing to load still gets a
 * page, whose summary says so.
 */
#include "domain/van_stock/picklist.h"

#include "domain/route_planning/week_rules.h"
#include "domain/van_stock/van_stock_rules.h"
#include "domain/van_stock/van_stock_texts.h"

PicklistDocument buildPicklist(int year, int weekNumber, const QList<PicklistStock>& stocks,
                               const QList<Category>& categories, const QList<Item>& items) {
    PicklistDocument document;
    document.title = VanStockTexts::picklistTitle();
    document.columns = {VanStockTexts::ingredient(), VanStockTexts::quantity(), VanStockTexts::unit(),
                        VanStockTexts::total()};
    const QString week =
        VanStockTexts::picklistWeek(weekLabel(year, weekNumber), weekDateRange(year, weekNumber));
    for (const PicklistStock& stock : stocks) {
        QList<Item> loaded;
        // An item missing from the hash reads as 0, so it is dropped just like a stored 0 or a
        // negative quantity. An id in the hash that matches no item never reaches the page.
        for (const Item& item : items)
            if (stock.quantities.value(item.itemId) > 0)
                loaded.append(item);
        PicklistPage page{stock.operatorRecord.name, week, {}, {}};
        int count = 0;
        for (const StockGroup& group : screenStockGroups(categories, loaded, stock.quantities)) {
            PicklistGroup block{group.category.categoryIcon, group.category.categoryName, {}};
            for (const Item& item : group.items) {
                const double quantity = stock.quantities.value(item.itemId);
                block.lines.append(PicklistLine{item.name, formatQuantity(quantity), item.unit,
                                                formatTotal(item, quantity)});
            }
            // Counts the lines that are printed, not the entries of `loaded`, so the summary
            // agrees with the page even when the grouping leaves an item out.
            count += int(block.lines.size());
            page.groups.append(block);
        }
        page.summary = count == 0 ? VanStockTexts::nothingToLoad() : VanStockTexts::itemsToLoad(count);
        document.pages.append(page);
    }
    return document;
}
