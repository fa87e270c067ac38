/*
 * Indexes a caller's client list by id and by folded name, and answers lookups with pointers into
 * that list, which must therefore outlive the lookup unchanged.
 */
#include "domain/import/client_lookup.h"

#include "domain/import/import_cells.h"

namespace {
QString nameKey(const QString& name) {
    return name.trimmed().toCaseFolded();
}
} // namespace

ClientLookup::ClientLookup(const QList<Client>& clients) {
    m_byId.reserve(clients.size());
    for (const Client& client : clients) {
        m_byId.insert(client.clientId, &client);
        // Deleted clients are found by id but never by name.
        if (!client.isDeleted())
            m_liveByName[nameKey(client.name)].append(&client);
    }
}

QList<const Client*> ClientLookup::liveByName(const QString& name) const {
    QList<const Client*> found = m_liveByName.value(nameKey(name));
    // The index only narrows; the names compare as everywhere else.
    found.removeIf([&name](const Client* client) { return !sameName(client->name, name); });
    return found;
}
