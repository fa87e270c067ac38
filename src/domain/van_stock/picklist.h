#pragma once

#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/operators/operator.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A printable loading sheet, laid out as plain text blocks; the widgets
// layer paints it onto a printer, a PDF or an image.
struct PicklistLine {
    QString item;
    QString quantity;
    QString unit;
    QString total;
    bool operator==(const PicklistLine&) const = default;
};

struct PicklistGroup {
    QString icon;
    QString category;
    QList<PicklistLine> lines;
};

// One operator's sheet; it starts a new page.
struct PicklistPage {
    QString operatorName;
    QString week;    // "Week 2026-W51 (14 Dec - 20 Dec)"
    QString summary; // "3 items to load", or the keep-previous note
    QList<PicklistGroup> groups;
};

struct PicklistDocument {
    QString title;
    QStringList columns; // item, quantity, unit, total
    QList<PicklistPage> pages;
};

// What one operator loads: item id -> quantity in the item's unit.
struct PicklistStock {
    Operator operatorRecord;
    QHash<QString, double> quantities;
};

// The sheets of `stocks`, one page each, for the week (year, weekNumber):
// the items with a quantity above 0 and a category, grouped in category
// order, by name inside a group, with the quantity as a real number, the
// unit and the total text.
PicklistDocument buildPicklist(int year, int weekNumber, const QList<PicklistStock>& stocks,
                               const QList<Category>& categories, const QList<Item>& items);
