#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/configuration/zone.h"

#include <QList>
#include <QString>
#include <optional>

// Names are ordered code unit by code unit, with no locale rule: upper case
// before lower case, accented letters after every plain one.
bool codeUnitLess(const QString& a, const QString& b);

QList<Category> activeCategories(const QList<Category>& categories);

// The categories sorted by name in code-unit order (a copy).
QList<Category> sortedByName(QList<Category> categories);

// A conversion factor typed by the user: a decimal number with a point,
// optional sign and exponent. A comma, blanks or any other character give
// nothing, so "1,5" typed on a French keyboard is refused, not misread.
std::optional<double> parseConversionFactor(const QString& text);
// The shortest decimal form with at least one digit after the point:
// 1 → "1.0", 500 → "500.0", 0.25 → "0.25".
QString formatConversionFactor(double factor);

// Items grouped under their categories: only items whose category is set
// and loaded, groups in the category name order, items by name within each.
struct ItemGroup {
    Category category;
    QList<Item> items;
};
QList<ItemGroup> groupItemsByCategory(const QList<Item>& items, const QList<Category>& categories);

// The identifier of a new visit definition: "2xDaily" for twice a day,
// otherwise "{n}x" and the day codes in day order ("3xM-W-F").
QString generateVisitId(const QString& type, int timesPerWeek, const QList<int>& selectedDays);

// The clients of a zone by name, case ignored; deleted clients included.
QList<Client> clientsForZone(const QList<Client>& clients, const QString& zoneId);
int clientCountForZone(const QList<Client>& clients, const QString& zoneId);
