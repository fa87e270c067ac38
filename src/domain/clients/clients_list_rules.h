#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the clients list is narrowed to: the search text as typed and the
// zone chosen (none: every zone).
struct ClientFilter {
    QString search;
    std::optional<QString> zoneId;

    friend bool operator==(const ClientFilter&, const ClientFilter&) = default;
};

// What a keystroke in the search reads of a list of clients, worked out once
// per list: each client's lower-cased name and address, and every position in
// the order the list is shown in. Lower-casing ten thousand names and
// addresses on every keystroke took most of it.
struct ClientSearchIndex {
    QList<QString> lowerNames;
    QList<QString> lowerAddresses;
    QList<qsizetype> byName;

    static ClientSearchIndex of(const QList<Client>& clients);
};

// The shown clients: never a client in the bin; the lower-cased search text
// inside the lower-cased name or address; the chosen zone. By name compared
// case-insensitively (both lower-cased, then compared as plain text), equal
// names in list order.
QList<Client> filterClients(const QList<Client>& clients, const ClientFilter& filter);
// The same list as positions in `clients`, in the order shown; `index` is
// ClientSearchIndex::of(clients).
QList<qsizetype> filteredClientOrder(const QList<Client>& clients, const ClientSearchIndex& index,
                                     const ClientFilter& filter);
// Whether two lists, position by position, agree on everything the filter
// and the order read (name, address, zone, bin): the same filter then shows
// the same positions in the same order.
bool sameFilterInputs(const QList<Client>& a, const QList<Client>& b);

// Where the current card goes when its client leaves the shown list (deleted,
// filtered out): the first client after it in `before` that `after` still
// shows, else the nearest one before it; none when `after` is empty or the
// current client is still shown (it stays where it is).
std::optional<QString> currentAfterRemoval(const QList<Client>& before, const QString& currentId,
                                           const QList<Client>& after);

// The key the list sorts by.
QString clientSortKey(const Client& client);

// "No zone assigned" without a zone; the loaded zone's name; else the raw id.
QString getZoneName(const std::optional<QString>& zoneId, const QList<Zone>& zones);

// The loaded visit frequency with that id, none otherwise.
std::optional<VisitDefinition> getVisitDefinition(const std::optional<QString>& visitId,
                                                  const QList<VisitDefinition>& visits);

// "-", "2x/jour", "7j/7" or "{n} j/sem": the same in both languages.
QString visitFrequencyText(const std::optional<QString>& visitId, const QList<VisitDefinition>& visits);

// The number of the client's locations, those in the bin left out: the
// server lists them with the client until they are purged.
int locationCount(const Client& client);
