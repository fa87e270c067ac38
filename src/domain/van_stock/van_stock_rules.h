#pragma once

#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/routes/route_model.h"
#include "domain/routes/van_stock_item.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Quantity -> total text: "-" for 0; the quantity times the item's factor in
// the item's unit, grams from 1000 up as kilograms; one decimal only when
// the total has a fractional part ("750 g", "1.5 kg", "2 kg", "2.5 L").
QString formatTotal(const Item& item, double quantity);

// A quantity as text; text that is not a number (or is not finite) counts as 0.
double parseQuantity(const QString& text);

// A quantity as a real number: 2 is "2.0", 2.5 is "2.5".
QString formatQuantity(double quantity);

// What the dialog's quantity fields accept: digits with at most one decimal
// point (the empty text included, for a field being cleared).
bool isDigitsQuantity(const QString& text);

// Which icon an operator's tab shows.
enum class VanStockStatus {
    noRoute,      // no route this week
    configured,   // the route's saved stock is not empty
    keepPrevious, // the route's saved stock is empty: the previous week's stock is kept
};
VanStockStatus vanStockStatus(const std::optional<RouteModel>& route);

// Whether the operator's page says the previous week's stock is kept: the
// route's saved stock is empty and no edited quantity is above 0.
bool showsKeepPreviousNote(const RouteModel& route, const QHash<QString, double>& edits);

// One category's block of the stock form.
struct StockGroup {
    Category category;
    QList<Item> items;
};

// The screen's form: items with a category (a deleted one only while its
// quantity is above 0), grouped in category order, sorted by name inside a
// group; categories without items left out.
QList<StockGroup> screenStockGroups(const QList<Category>& categories, const QList<Item>& items,
                                    const QHash<QString, double>& quantities);

// The dialog's form: every item with a category, deleted ones included, in
// catalogue order inside each group.
QList<StockGroup> dialogStockGroups(const QList<Category>& categories, const QList<Item>& items);

// The stock to save from quantity texts (item id -> text): catalogue order,
// only quantities above 0; items without a text are not saved.
QList<VanStockItem> stockFromTexts(const QList<Item>& catalogue, const QHash<QString, QString>& texts);
