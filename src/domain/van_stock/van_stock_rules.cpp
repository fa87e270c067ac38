/*
 * Turns catalogue items, typed texts and saved quantities into what the van stock views show,
 * compare and write. A typed text goes through parseQuantity(), which readStock() applies to the
 * catalogue items that have one; stockDiffers() builds on that same reading, so comparing and
 * saving agree on what a text means. Both forms share groupByCategory() and differ in what they
 * filter and sort around it.
 */
#include "domain/van_stock/van_stock_rules.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

// The switch to kilograms looks at the converted total, not at the quantity: 3 with a factor of
// 500 in "g" makes 1500, shown as "1.5 kg".
QString formatTotal(const Item& item, double quantity) {
    if (quantity == 0)
        return QStringLiteral("-");
    double total = quantity * item.conversionFactor;
    QString unit = item.unit;
    if (unit.toLower() == QLatin1String("g") && total >= 1000) {
        total /= 1000;
        unit = QStringLiteral("kg");
    }
    // Tested after the division, so 2000 g becomes 2 and prints as "2 kg".
    const bool whole = std::trunc(total) == total;
    const QString number = whole ? QString::number(total, 'f', 0) : QString::number(total, 'f', 1);
    return number + QLatin1Char(' ') + unit;
}

std::optional<double> parseQuantity(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    // The text is rebuilt with "." as its separator, so the C locale can read it whatever the
    // interface language: "2,5" under a comma locale becomes "2.5".
    const QString decimal = locale.decimalPoint();
    QString digits;
    digits.reserve(trimmed.size());
    bool separator = false;
    bool anyDigit = false;
    for (const QChar c : trimmed) {
        // A literal range, because QChar::isDigit() would also take the digits of other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
            anyDigit = true;
        } else if ((c == QLatin1Char('.') || QString(c) == decimal) && !separator) {
            digits.append(QLatin1Char('.'));
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    // A lone separator gets this far without being a number.
    if (!anyDigit)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    // A run of digits too long for a double ends here instead of becoming infinity.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatQuantity(double quantity) {
    // Fifteen significant digits hide binary noise (0.1 + 0.2 gives "0.3"). Large values come out
    // with an exponent, such as "1e+15", and must not get ".0" appended.
    QString text = QString::number(quantity, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QRegularExpression quantityInputPattern() {
    return QRegularExpression(QStringLiteral("[0-9]*[.,]?[0-9]*"));
}

bool isQuantityInput(const QString& text) {
    // Every part of the pattern is optional, so unanchored it would find an empty match in any
    // text.
    static const QRegularExpression input(QRegularExpression::anchoredPattern(quantityInputPattern().pattern()));
    return input.match(text).hasMatch();
}

VanStockStatus vanStockStatus(const std::optional<RouteModel>& route) {
    if (!route)
        return VanStockStatus::noRoute;
    return route->vanStock.isEmpty() ? VanStockStatus::keepPrevious : VanStockStatus::configured;
}

bool showsKeepPreviousNote(const RouteModel& route, const QHash<QString, double>& edits) {
    // With no edits at all, all_of is true and the saved stock alone decides.
    return route.vanStock.isEmpty() &&
           std::all_of(edits.cbegin(), edits.cend(), [](double quantity) { return quantity <= 0; });
}

namespace {
QList<StockGroup> groupByCategory(const QList<Category>& categories, const QList<Item>& items) {
    // Categories drive the outer loop, so groups follow their order and items keep the order they
    // came in. An item whose category is not listed lands in no group.
    QList<StockGroup> groups;
    for (const Category& category : categories) {
        StockGroup group{category, {}};
        for (const Item& item : items)
            if (item.categoryId == category.categoryId)
                group.items.append(item);
        if (!group.items.isEmpty())
            groups.append(group);
    }
    return groups;
}
} // namespace

QList<StockGroup> screenStockGroups(const QList<Category>& categories, const QList<Item>& items,
                                    const QHash<QString, double>& quantities) {
    // A deleted item without an entry in `quantities` reads as 0 and is dropped.
    QList<Item> shown;
    for (const Item& item : items)
        if (item.categoryId && (!item.isDeleted() || quantities.value(item.itemId) > 0))
            shown.append(item);
    QList<StockGroup> groups = groupByCategory(categories, shown);
    // Stable, so items with the same name stay in catalogue order.
    for (StockGroup& group : groups)
        std::stable_sort(group.items.begin(), group.items.end(),
                         [](const Item& a, const Item& b) { return a.name < b.name; });
    return groups;
}

QList<StockGroup> dialogStockGroups(const QList<Category>& categories, const QList<Item>& items) {
    return groupByCategory(categories, items);
}

StockReading readStock(const QList<Item>& catalogue, const QHash<QString, QString>& texts,
                       const QLocale& locale) {
    StockReading reading;
    // Walking the catalogue rather than the hash gives a fixed order and passes over texts of
    // unknown items.
    for (const Item& item : catalogue) {
        const auto text = texts.constFind(item.itemId);
        if (text == texts.cend())
            continue;
        const std::optional<double> quantity = parseQuantity(*text, locale);
        if (!quantity)
            reading.unreadable.append({item, *text});
        else if (*quantity > 0)
            reading.stock.append(VanStockItem{item.itemId, *quantity});
    }
    return reading;
}

bool stockDiffers(const QList<Item>& catalogue, const QHash<QString, QString>& texts,
                  const QList<VanStockItem>& saved, const QLocale& locale) {
    const StockReading reading = readStock(catalogue, texts, locale);
    // Must come before the comparison: an unreadable text is absent from `reading.stock` and would
    // otherwise look like no quantity.
    if (!reading.unreadable.isEmpty())
        return true;
    QHash<QString, double> typed;
    for (const VanStockItem& line : reading.stock)
        typed.insert(line.itemId, line.loadedQuantity);
    // Saved lines are held to readStock()'s limits, catalogue items above 0, so a line for an item
    // outside the catalogue does not count as a change.
    QHash<QString, double> held;
    for (const Item& item : catalogue)
        for (const VanStockItem& line : saved)
            if (line.itemId == item.itemId && line.loadedQuantity > 0)
                held.insert(line.itemId, line.loadedQuantity);
    return typed != held;
}

bool mayWriteVanStock(const std::optional<PlanningState>& state, PlanningWeek selected, bool loading,
                      bool busy) {
    // The state is tested first because the rest dereferences it. Year and week are compared
    // together, so the same week number of another year is refused.
    return state && PlanningWeek{state->year(), state->weekNumber()} == selected && !state->isPastWeek() &&
           !loading && !busy;
}
