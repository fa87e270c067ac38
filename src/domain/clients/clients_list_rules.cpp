#include "domain/clients/clients_list_rules.h"

#include "domain/clients/clients_texts.h"

#include <QSet>
#include <algorithm>

bool clientMatchesFilter(const Client& client, const QString& lowerSearch,
                         const std::optional<QString>& zoneId) {
    if (client.isDeleted())
        return false;
    if (zoneId && client.zoneId != zoneId)
        return false;
    if (lowerSearch.isEmpty())
        return true;
    return client.name.toLower().contains(lowerSearch) || client.address.toLower().contains(lowerSearch);
}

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
    const auto at = std::find_if(before.cbegin(), before.cend(),
                                 [&](const Client& client) { return client.clientId == currentId; });
    if (at == before.cend())
        return std::nullopt;
    for (auto next = at + 1; next != before.cend(); ++next)
        if (kept.contains(next->clientId))
            return next->clientId;
    for (auto previous = at; previous != before.cbegin();) {
        --previous;
        if (kept.contains(previous->clientId))
            return previous->clientId;
    }
    return std::nullopt;
}

QList<qsizetype> filteredClientOrder(const QList<Client>& clients, const ClientFilter& filter) {
    const QString lowerSearch = filter.search.toLower();
    QList<std::pair<QString, qsizetype>> kept;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        if (clientMatchesFilter(clients[i], lowerSearch, filter.zoneId))
            kept.append({clientSortKey(clients[i]), i});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    QList<qsizetype> order;
    order.reserve(kept.size());
    for (const auto& entry : kept)
        order.append(entry.second);
    return order;
}

QList<Client> filterClients(const QList<Client>& clients, const ClientFilter& filter) {
    QList<Client> shown;
    const QList<qsizetype> order = filteredClientOrder(clients, filter);
    shown.reserve(order.size());
    for (const qsizetype i : order)
        shown.append(clients[i]);
    return shown;
}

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
    if (visit->type == QLatin1String("twiceDaily"))
        return QStringLiteral("2x/jour");
    const qsizetype days = visit->selectedDays.size();
    if (days == 7)
        return QStringLiteral("7j/7");
    if (days >= 1)
        return QStringLiteral("%1 j/sem").arg(days);
    return QStringLiteral("-");
}

int locationCount(const Client& client) {
    return int(std::count_if(client.locations.cbegin(), client.locations.cend(),
                             [](const ClientLocation& location) { return !location.isDeleted(); }));
}
