/*
 * Holds the rules behind the catalogue panes: filtering, ordering and grouping records, reading
 * and writing conversion factors, building visit ids and finding a zone's clients. The functions
 * keep nothing between calls but constant tables, and they return new values, leaving the caller's
 * lists untouched. Sorted results go through codeUnitLess() and a stable sort, so records with
 * equal names keep the order they arrived in.
 */
#include "domain/configuration/catalogue_rules.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

bool codeUnitLess(const QString& a, const QString& b) {
    // QString compares UTF-16 code units, which is the order wanted here.
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QList<Category> activeCategories(const QList<Category>& categories) {
    QList<Category> active;
    for (const Category& category : categories) {
        if (!category.isDeleted())
            active.append(category);
    }
    return active;
}

QList<Category> sortedByName(QList<Category> categories) {
    std::stable_sort(categories.begin(), categories.end(), [](const Category& a, const Category& b) {
        return codeUnitLess(a.categoryName, b.categoryName);
    });
    return categories;
}

std::optional<double> parseConversionFactor(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // QString::toDouble reads the C locale
    // Catches overflow: "1e999" fits the pattern but has no finite double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatConversionFactor(double factor) {
    // The shortest form is the fewest digits that read back as the same double, and 'f' rules out
    // exponents, so 1e21 is written out in full.
    QString text = QString::number(factor, 'f', QLocale::FloatingPointShortest);
    if (std::isfinite(factor) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QList<ItemGroup> groupItemsByCategory(const QList<Item>& items, const QList<Category>& categories) {
    QHash<QString, QList<Item>> byCategory;
    for (const Item& item : items) {
        if (item.categoryId && !item.categoryId->isEmpty())
            byCategory[*item.categoryId].append(item);
    }
    QList<ItemGroup> groups;
    // Walks the sorted categories, not the hash, whose iteration order is unspecified; this is
    // what fixes the group order.
    for (const Category& category : sortedByName(categories)) {
        auto found = byCategory.find(category.categoryId);
        if (found == byCategory.end() || found->isEmpty())
            continue;
        // The copy must come before clear(), which empties the very entry that found points to.
        QList<Item> members = *found;
        found->clear(); // a category listed twice heads one group only
        std::stable_sort(members.begin(), members.end(),
                         [](const Item& a, const Item& b) { return codeUnitLess(a.name, b.name); });
        groups.append({category, members});
    }
    return groups;
}

QString generateVisitId(const QString& type, int timesPerWeek, const QList<int>& selectedDays) {
    if (type == QLatin1String("twiceDaily"))
        return QStringLiteral("2xDaily");
    static const QStringList codes = {QStringLiteral("M"),  QStringLiteral("Tu"), QStringLiteral("W"),
                                      QStringLiteral("Th"), QStringLiteral("F"),  QStringLiteral("Sa"),
                                      QStringLiteral("Su")};
    QList<int> days = selectedDays;
    // Sorting makes the id independent of the order in which the days were picked: 3 with days 4,
    // 0, 2 becomes "3xM-W-F".
    std::sort(days.begin(), days.end());
    QStringList parts;
    // Day 0 is Monday. A number outside 0 to 6 is written as digits instead of reading past the
    // table, so 0 and 9 give "M-9"; repeated days are kept.
    for (int day : days)
        parts.append(day >= 0 && day < codes.size() ? codes.at(day) : QString::number(day));
    return QStringLiteral("%1x%2").arg(timesPerWeek).arg(parts.join(QLatin1Char('-')));
}

QList<Client> clientsForZone(const QList<Client>& clients, const QString& zoneId) {
    QList<Client> members;
    for (const Client& client : clients) {
        if (client.zoneId && *client.zoneId == zoneId)
            members.append(client);
    }
    std::stable_sort(members.begin(), members.end(), [](const Client& a, const Client& b) {
        return codeUnitLess(a.name.toLower(), b.name.toLower());
    });
    return members;
}

// Applies the same zone test as clientsForZone() without building a list; change both together, or
// count and list disagree.
int clientCountForZone(const QList<Client>& clients, const QString& zoneId) {
    return int(std::count_if(clients.begin(), clients.end(),
                             [&](const Client& client) { return client.zoneId && *client.zoneId == zoneId; }));
}
