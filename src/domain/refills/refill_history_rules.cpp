/*
 * Holds the calculations behind the refill history as free functions that keep no state: stepping
 * weeks, choosing colours, grouping items, formatting text and exporting CSV. For the item list,
 * itemCategoryMap first turns the catalogue into a lookup by item name, and groupItemsByCategory
 * then uses such a lookup to sort a visit's items under their categories. The formatting functions
 * fall back to the received text, or part of it, when it does not parse, so odd data stays
 * visible. The CSV export walks the whole tree and writes raw values instead of the formatted
 * ones.
 */
#include "domain/refills/refill_history_rules.h"

#include "domain/l10n/app_localizations.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>

// Week 1 steps back to the last week of the year before, whose length has to be looked up: 2021
// week 1 goes to 2020 week 53, but 2020 week 1 goes to 2019 week 52.
RefillWeek previousRefillWeek(RefillWeek week) {
    if (week.weekNumber > 1)
        return {week.year, week.weekNumber - 1};
    return {week.year - 1, isoWeeksInYear(week.year - 1)};
}

RefillWeek nextRefillWeek(RefillWeek week) {
    if (week.weekNumber + 1 > isoWeeksInYear(week.year))
        return {week.year + 1, 1};
    return {week.year, week.weekNumber + 1};
}

// 3 of 5 is 0.6 and gives orange, 2 of 5 is 0.4 and gives red. The zero check must come first, as
// it keeps the division below from running with 0.
QRgb visitRatioColor(int done, int planned) {
    if (planned == 0)
        return 0xFFEEEEEE;
    const double ratio = double(done) / double(planned);
    if (ratio >= 1.0)
        return 0xFFC8E6C9;
    if (ratio >= 0.5)
        return 0xFFFFE0B2;
    return 0xFFFFCDD2;
}

QHash<QString, QString> itemCategoryMap(const QList<Item>& items) {
    QHash<QString, QString> map;
    for (const Item& item : items) {
        // An item without a category is skipped, so it does not erase the entry of an earlier item
        // with the same name.
        if (item.categoryId && !item.categoryId->isEmpty())
            map.insert(item.name, *item.categoryId);
    }
    return map;
}

QList<RefillItemGroup> groupItemsByCategory(const QList<RefillItem>& items,
                                            const QHash<QString, QString>& itemCategories,
                                            const QHash<QString, Category>& categories) {
    QList<RefillItemGroup> groups;
    for (const RefillItem& item : items) {
        // The match is by exact item name; a name that is not in the map falls into the
        // uncategorized group.
        const QString id = itemCategories.value(item.itemName, kUncategorizedGroup);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const RefillItemGroup& g) { return g.categoryId == id; });
        if (group == groups.end()) {
            RefillItemGroup fresh;
            fresh.categoryId = id;
            if (id != kUncategorizedGroup) {
                const auto known = categories.constFind(id);
                if (known != categories.constEnd())
                    fresh.category = *known;
            }
            groups.append(fresh);
            // Appending may move the list's storage, so the iterator is taken again instead of
            // reusing the one from the search.
            group = groups.end() - 1;
        }
        group->items.append(item);
    }
    const auto sortKey = [](const RefillItemGroup& g) {
        return g.category ? g.category->categoryName : g.categoryId;
    };
    // Groups with equal names keep the order in which their first items appeared. The comparison
    // goes by character code, so "Zucchero" sorts before "acqua".
    std::stable_sort(groups.begin(), groups.end(), [&](const RefillItemGroup& a, const RefillItemGroup& b) {
        const bool aLast = a.categoryId == kUncategorizedGroup;
        const bool bLast = b.categoryId == kUncategorizedGroup;
        if (aLast != bLast)
            return bLast;
        return QString::compare(sortKey(a), sortKey(b), Qt::CaseSensitive) < 0;
    });
    return groups;
}

QString formatQuantity(const QString& unit, double quantity) {
    QString shownUnit = unit;
    double value = quantity;
    if (unit.toLower() == QLatin1String("g") && quantity >= 1000) {
        value = quantity / 1000;
        shownUnit = QStringLiteral("kg");
    }
    // Decided after the conversion to kilograms: 2000 g gives "2 kg", while 2040 g is 2.04, not
    // whole, and gives "2.0 kg".
    const bool whole = std::floor(value) == value;
    const QString number = whole ? QString::number(value, 'f', 0) : QString::number(value, 'f', 1);
    return number + QLatin1Char(' ') + shownUnit;
}

QString formatVisitTime(const QString& text) {
    if (text.isEmpty())
        return {};
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A bare time such as "07:05:00" is no date-time and comes out as "07:05".
    if (!moment.isValid())
        return text.left(5);
    return moment.toLocalTime().toString(QStringLiteral("HH:mm"));
}

namespace {
// The date is taken as written, without conversion to local time, so a time zone cannot move it to
// a neighbouring day.
QDate parseDate(const QString& text) {
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODateWithMs).date();
    return date;
}
} // namespace

QString formatDateShort(const QString& text) {
    const QDate date = parseDate(text);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM")) : text;
}

QString formatDateLong(const QString& text) {
    const QDate date = parseDate(text);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : text;
}

QString getDayName(int dayOfWeek) {
    const QStringList names = AppLocalizations::weekdayNames();
    return dayOfWeek >= 0 && dayOfWeek < names.size() ? names.at(dayOfWeek) : QString();
}

QList<OperatorSummary> visibleOperators(const DailySummaryResponse& summary,
                                        const std::optional<QString>& operatorFilter) {
    // Only an unset filter shows everybody; a filter that matches no operator gives an empty list.
    if (!operatorFilter)
        return summary.operators;
    QList<OperatorSummary> shown;
    for (const OperatorSummary& op : summary.operators) {
        if (op.operatorId == *operatorFilter)
            shown.append(op);
    }
    return shown;
}

namespace {
QByteArray csvField(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r'))
        return utf8;
    // Inner quotes are doubled before the outer ones are added, so the outer pair stays single: 5"
    // cup becomes "5"" cup".
    utf8.replace("\"", "\"\"");
    return '"' + utf8 + '"';
}

QByteArray csvLine(const QStringList& fields) {
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += csvField(fields.at(i));
    }
    return line + "\r\n";
}
} // namespace

QByteArray refillWeekCsv(const QList<OperatorSummary>& operators) {
    // The byte order mark makes spreadsheet programs read the file as UTF-8.
    QByteArray out = "\xEF\xBB\xBF";
    out += csvLine({QStringLiteral("operator"), QStringLiteral("day"), QStringLiteral("client"),
                    QStringLiteral("machine"), QStringLiteral("item"), QStringLiteral("quantity"),
                    QStringLiteral("unit")});
    for (const OperatorSummary& op : operators) {
        for (const DaySummary& day : op.days) {
            for (const ClientVisits& client : day.clients.value_or(QList<ClientVisits>())) {
                for (const MachineVisit& visit : client.visits) {
                    // Lines come from items alone, so days without clients and visits without
                    // items leave no trace, and a week without items gives just the header.
                    // Quantity and unit stay as received: 1500 g is not turned into 1.5 kg.
                    for (const RefillItem& item : visit.items) {
                        // A number a spreadsheet reads in any locale: point, no grouping.
                        out += csvLine({op.operatorName, day.date, client.clientName, visit.machineSerial,
                                        item.itemName, QString::number(item.quantity, 'g', 15), item.unit});
                    }
                }
            }
        }
    }
    return out;
}
