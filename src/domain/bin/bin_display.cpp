/*
 * Holds the presentation rules of the bin screen: list order, the kind to open on, the deletion
 * time and the look of the reference header. The functions keep no state and work only on their
 * arguments.
 */
#include "domain/bin/bin_display.h"

#include "domain/bin/bin_rules.h"
#include "domain/bin/bin_texts.h"

#include <QLocale>
#include <algorithm>
#include <iterator>

QList<BinItem> sortedByName(QList<BinItem> records) {
    // Stable, so names differing only in case, such as "Anna" and "anna", keep their incoming
    // order.
    std::stable_sort(records.begin(), records.end(),
                     [](const BinItem& a, const BinItem& b) { return a.name.toLower() < b.name.toLower(); });
    return records;
}

std::optional<int> firstKindWithRecords(const QHash<QString, QList<BinItem>>& records) {
    // Walks kBinKinds and not the hash, whose iteration order is unspecified. A kind missing from
    // the hash counts as empty.
    for (int index = 0; index < int(std::size(kBinKinds)); ++index) {
        if (!records.value(kBinKinds[index].key).isEmpty())
            return index;
    }
    return std::nullopt;
}

QString formatDeletedAt(const QString& deletedAt) {
    const std::optional<QDateTime> parsed = parseBinTimestamp(deletedAt);
    if (!parsed)
        return deletedAt;
    // The same US-English form in both languages.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(parsed->toLocalTime(), QStringLiteral("MMM d, yyyy HH:mm"));
}

// The key is that of the binned kind, while the header names the kind pointing at it, so the
// branches must agree with referredToBy in kBinKinds. A key not tested here gets the "Machines"
// style.
ReferenceStyle referenceStyle(const QString& kindKey) {
    // Material blue, green, orange, indigo and teal (shade 500).
    if (kindKey == QLatin1String("zones") || kindKey == QLatin1String("visit_definitions"))
        return {BinTexts::tr("Clients"), QStringLiteral("people"), 0xFF2196F3};
    if (kindKey == QLatin1String("categories"))
        return {BinTexts::tr("Items"), QStringLiteral("inventory_2"), 0xFFFF9800};
    if (kindKey == QLatin1String("items"))
        return {BinTexts::tr("Machine types"), QStringLiteral("list"), 0xFF3F51B5};
    if (kindKey == QLatin1String("machines"))
        return {BinTexts::tr("Routes"), QStringLiteral("alt_route"), 0xFF009688};
    // clients, client_locations, machine_types
    return {BinTexts::tr("Machines"), QStringLiteral("local_cafe"), 0xFF4CAF50};
}
