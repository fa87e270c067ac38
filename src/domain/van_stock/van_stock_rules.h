#pragma once

#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/route_planning/planning_state.h"
#include "domain/route_planning/week_rules.h"
#include "domain/routes/route_model.h"
#include "domain/routes/van_stock_item.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <optional>

// Quantity -> total text: "-" for 0; the quantity times the item's factor in
// the item's unit, grams from 1000 up as kilograms; one decimal only when
// the total has a fractional part ("750 g", "1.5 kg", "2 kg", "2.5 L").
QString formatTotal(const Item& item, double quantity);

// A typed quantity, read in the interface language: digits with at most
// one decimal separator, spaces around them ignored; the empty text is 0.
// The separator is the locale's or ".": quantities are written back with a
// point ("2.5", as in the totals and the picklist) and the numeric keypad
// gives "." on most layouts, so a French user meets both, and neither is a
// French thousands separator. A "," where it is not the decimal separator
// (English) is refused: "2,5" could be 2.5 typed the French way or 25 with
// a thousands separator, and reading either would misplace the quantity.
// Nothing when the text cannot be read: letters, signs, exponents, two
// separators, inner spaces, non-Latin digits.
std::optional<double> parseQuantity(const QString& text, const QLocale& locale = QLocale());

// A quantity as a real number: 2 is "2.0", 2.5 is "2.5".
QString formatQuantity(double quantity);

// What a quantity field lets through as it is typed, on the screen and in
// the dialog alike: digits with at most one "." or "," (the empty text
// included, for a field being cleared). Both marks pass in every language,
// so that a comma typed in English is named at save rather than dropped
// (which would turn "2,5" into 25); parseQuantity() decides what it means.
bool isQuantityInput(const QString& text);
// The same rule as a pattern, for the fields' validators.
QRegularExpression quantityInputPattern();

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

// Quantity texts (item id -> text) read for saving.
struct StockReading {
    // Catalogue order, only quantities above 0; items without a text are not saved.
    QList<VanStockItem> stock;
    // The catalogue items whose text cannot be read, with that text, in
    // catalogue order. Nothing may be saved while one is left.
    QList<QPair<Item, QString>> unreadable;
};
StockReading readStock(const QList<Item>& catalogue, const QHash<QString, QString>& texts,
                       const QLocale& locale = QLocale());

// Whether quantity texts say something other than a saved stock, item by
// item of the catalogue (the items Save writes): a quantity read differently
// (no text, an empty one and 0 all mean none), or a text that cannot be read.
bool stockDiffers(const QList<Item>& catalogue, const QHash<QString, QString>& texts,
                  const QList<VanStockItem>& saved, const QLocale& locale = QLocale());

// Whether a view may start a van stock write (save, copy, keep, reset, the
// dialog's Confirm) now: a week is shown, it is the selected week (not the
// one left on screen by a failed or running load), it is not past, nothing
// loads, and no other write of the view runs (`busy`, which also covers a
// catalogue not loaded yet).
bool mayWriteVanStock(const std::optional<PlanningState>& state, PlanningWeek selected, bool loading,
                      bool busy);
