/*
 * Stateless functions that turn the loaded clients into what the list shows. ClientSearchIndex::of
 * lower-cases and sorts a list once, filteredClientOrder walks that order for a given filter, and
 * filterClients chains the two for a caller that wants the clients themselves. An index holds
 * positions, so it is only valid for the list it was built from. The other functions pick the next
 * current card after a removal and word a card's details.
 */
#include "domain/clients/clients_list_rules.h"

#include "domain/clients/clients_texts.h"

#include <QSet>
#include <algorithm>

// The index uses this key both to sort and to match the search text, so a change here alters order
// and matches together.
QString clientSortKey(const Client& client) {
    return client.name.toLower();
}

std::optional<QString> currentAfterRemoval(const QList<Client>& before, const QString& currentId,
                                           const QList<Client>& after) {
    // Most changes keep the current client: found without building a set.
    if (currentId.isEmpty() || std::any_of(after.cbegin(), after.cend(), [&](const Client& client) {
            return client.clientId == currentId;
        }))
        return std::nullopt;
    QSet<QString> kept;
    for (const Client& client : after)
        kept.insert(client.clientId);
    if (kept.contains(currentId))
        return std::nullopt;
    // The old position decides the neighbour. With before A, B, C, D, current B and after A, D,
    // the forward walk skips C and returns D; with after holding A alone it finds nothing and the
    // backward walk returns A. An id that `before` lacks has no position, hence no neighbour.
    const auto at = std::find_if(before.cbegin(), before.cend(),
                                 [&](const Client& client) { return client.clientId == currentId; });
    if (at == before.cend())
        return std::nullopt;
    for (auto next = at + 1; next != before.cend(); ++next)
        if (kept.contains(next->clientId))
            return next->clientId;
    for (auto previous = at; previous != before.cbegin();) {
        // Stepping back before reading keeps the loop off the current client itself, and lets it
        // end at once when that client was first.
        --previous;
        if (kept.contains(previous->clientId))
            return previous->clientId;
    }
    return std::nullopt;
}

ClientSearchIndex ClientSearchIndex::of(const QList<Client>& clients) {
    ClientSearchIndex index;
    index.lowerNames.reserve(clients.size());
    index.lowerAddresses.reserve(clients.size());
    index.byName.reserve(clients.size());
    for (qsizetype i = 0; i < clients.size(); ++i) {
        index.lowerNames.append(clientSortKey(clients[i]));
        index.lowerAddresses.append(clients[i].address.toLower());
        index.byName.append(i);
    }
    // Sorts positions, not clients, so the lower-cased lists stay aligned with `clients`. Names
    // "bob", "Alice", "BOB" give the order 1, 0, 2: the two equal keys keep their list order
    // because the sort is stable.
    std::stable_sort(index.byName.begin(), index.byName.end(), [&index](qsizetype a, qsizetype b) {
        return QString::compare(index.lowerNames[a], index.lowerNames[b], Qt::CaseSensitive) < 0;
    });
    return index;
}

QList<qsizetype> filteredClientOrder(const QList<Client>& clients, const ClientSearchIndex& index,
                                     const ClientFilter& filter) {
    const QString lowerSearch = filter.search.toLower();
    QList<qsizetype> order;
    // Walking the positions by name yields a sorted result without sorting again for each search.
    for (const qsizetype i : index.byName) {
        const Client& client = clients[i];
        if (client.isDeleted() || (filter.zoneId && client.zoneId != filter.zoneId))
            continue;
        // The search text is not trimmed, so a typed space has to match too.
        if (lowerSearch.isEmpty() || index.lowerNames[i].contains(lowerSearch) ||
            index.lowerAddresses[i].contains(lowerSearch))
            order.append(i);
    }
    return order;
}

QList<Client> filterClients(const QList<Client>& clients, const ClientFilter& filter) {
    QList<Client> shown;
    const QList<qsizetype> order = filteredClientOrder(clients, ClientSearchIndex::of(clients), filter);
    shown.reserve(order.size());
    for (const qsizetype i : order)
        shown.append(clients[i]);
    return shown;
}

// Differences in other fields, such as the locations, go unnoticed: positions may be reused, but
// the clients must be read from the newer list.
bool sameFilterInputs(const QList<Client>& a, const QList<Client>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Client& x = a[i];
        const Client& y = b[i];
        if (x.name != y.name || x.address != y.address || x.zoneId != y.zoneId || x.isDeleted() != y.isDeleted())
            return false;
    }
    return true;
}

QString getZoneName(const std::optional<QString>& zoneId, const QList<Zone>& zones) {
    if (!zoneId)
        return ClientsTexts::noZoneAssigned();
    for (const Zone& zone : zones) {
        if (zone.zoneId == *zoneId)
            return zone.name;
    }
    // An id that no loaded zone carries is shown as it is.
    return *zoneId;
}

std::optional<VisitDefinition> getVisitDefinition(const std::optional<QString>& visitId,
                                                  const QList<VisitDefinition>& visits) {
    if (!visitId)
        return std::nullopt;
    for (const VisitDefinition& visit : visits) {
        if (visit.visitId == *visitId)
            return visit;
    }
    return std::nullopt;
}

QString visitFrequencyText(const std::optional<QString>& visitId, const QList<VisitDefinition>& visits) {
    const std::optional<VisitDefinition> visit = getVisitDefinition(visitId, visits);
    if (!visit)
        return QStringLiteral("-");
    // Tested before the days, so a twice-daily visit reads the same whatever days it has selected.
    if (visit->type == QLatin1String("twiceDaily"))
        return QStringLiteral("2x/jour");
    const qsizetype days = visit->selectedDays.size();
    if (days == 7)
        return QStringLiteral("7j/7");
    // Three selected days give "3 j/sem"; none falls through to the dash.
    if (days >= 1)
        return QStringLiteral("%1 j/sem").arg(days);
    return QStringLiteral("-");
}

int locationCount(const Client& client) {
    return int(std::count_if(client.locations.cbegin(), client.locations.cend(),
                             [](const ClientLocation& location) { return !location.isDeleted(); }));
}
