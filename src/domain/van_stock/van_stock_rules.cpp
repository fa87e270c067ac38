#include "domain/van_stock/van_stock_rules.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

QString formatTotal(const Item& item, double quantity) {
    if (quantity == 0)
        return QStringLiteral("-");
    double total = quantity * item.conversionFactor;
    QString unit = item.unit;
    if (unit.toLower() == QLatin1String("g") && total >= 1000) {
        total /= 1000;
        unit = QStringLiteral("kg");
    }
    const bool whole = std::trunc(total) == total;
    const QString number = whole ? QString::number(total, 'f', 0) : QString::number(total, 'f', 1);
    return number + QLatin1Char(' ') + unit;
}

double parseQuantity(const QString& text) {
    // "1,5" is not a number here, not fifteen.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString formatQuantity(double quantity) {
    QString text = QString::number(quantity, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

bool isDigitsQuantity(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    return digits.match(text).hasMatch();
}

VanStockStatus vanStockStatus(const std::optional<RouteModel>& route) {
    if (!route)
        return VanStockStatus::noRoute;
    return route->vanStock.isEmpty() ? VanStockStatus::keepPrevious : VanStockStatus::configured;
}

bool showsKeepPreviousNote(const RouteModel& route, const QHash<QString, double>& edits) {
    return route.vanStock.isEmpty() &&
           std::all_of(edits.cbegin(), edits.cend(), [](double quantity) { return quantity <= 0; });
}

namespace {
QList<StockGroup> groupByCategory(const QList<Category>& categories, const QList<Item>& items) {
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
    QList<Item> shown;
    for (const Item& item : items)
        if (item.categoryId && (!item.isDeleted() || quantities.value(item.itemId) > 0))
            shown.append(item);
    QList<StockGroup> groups = groupByCategory(categories, shown);
    for (StockGroup& group : groups)
        std::stable_sort(group.items.begin(), group.items.end(),
                         [](const Item& a, const Item& b) { return a.name < b.name; });
    return groups;
}

QList<StockGroup> dialogStockGroups(const QList<Category>& categories, const QList<Item>& items) {
    return groupByCategory(categories, items);
}

QList<VanStockItem> stockFromTexts(const QList<Item>& catalogue, const QHash<QString, QString>& texts) {
    QList<VanStockItem> stock;
    for (const Item& item : catalogue) {
        const auto text = texts.constFind(item.itemId);
        if (text == texts.cend())
            continue;
        const double quantity = parseQuantity(*text);
        if (quantity > 0)
            stock.append(VanStockItem{item.itemId, quantity});
    }
    return stock;
}
