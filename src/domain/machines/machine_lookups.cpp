/*
 * Resolves the type, client and location ids of a machine to names and deletion states.
 * MachineReferences owns the loaded lists and indexes them by id once, when constructed; the free
 * functions then query it for each machine. Names and states are answered separately, so a caller
 * can show a raw id or hide it when the record is not found. Locations have no index of their own
 * and are scanned inside their client.
 */
#include "domain/machines/machine_lookups.h"

namespace {

const ClientLocation* findLocation(const Client& client, const QString& locationId) {
    for (const ClientLocation& location : client.locations) {
        if (location.locationId == locationId)
            return &location;
    }
    return nullptr;
}

} // namespace

// The indexes hold positions rather than addresses, so a copied object's indexes still fit its own
// lists.
MachineReferences::MachineReferences(QList<MachineType> machineTypes, QList<Client> clients)
    : m_types(std::move(machineTypes)), m_clients(std::move(clients)) {
    // The first record of an identifier wins, as a scan in the API's order would.
    for (qsizetype i = 0; i < m_types.size(); ++i) {
        // QHash::insert replaces an existing value, hence the check: ids a, b, a give a at 0 and b
        // at 1, where a plain insert would move a to 2.
        if (!m_typeIndex.contains(m_types.at(i).machineTypeId))
            m_typeIndex.insert(m_types.at(i).machineTypeId, i);
    }
    for (qsizetype i = 0; i < m_clients.size(); ++i) {
        if (!m_clientIndex.contains(m_clients.at(i).clientId))
            m_clientIndex.insert(m_clients.at(i).clientId, i);
    }
}

// The pointer refers into m_types, so it must not outlive this object or an assignment to it. Null
// means the id is not loaded.
const MachineType* MachineReferences::machineType(const QString& id) const {
    const auto it = m_typeIndex.constFind(id);
    return it == m_typeIndex.constEnd() ? nullptr : &m_types.at(*it);
}

const Client* MachineReferences::client(const QString& id) const {
    const auto it = m_clientIndex.constFind(id);
    return it == m_clientIndex.constEnd() ? nullptr : &m_clients.at(*it);
}

QString getMachineTypeName(const Machine& machine, const MachineReferences& refs) {
    // A missing type is looked up as the empty string, which is also what comes back when no
    // record matches.
    const QString id = machine.machineTypeId.value_or(QString());
    const MachineType* type = refs.machineType(id);
    return type != nullptr ? type->name : id;
}

QString getClientName(const Machine& machine, const MachineReferences& refs) {
    if (!machine.clientId)
        return QStringLiteral("-");
    const Client* client = refs.client(*machine.clientId);
    return client != nullptr ? client->name : *machine.clientId;
}

QString getLocationDescription(const Machine& machine, const MachineReferences& refs) {
    if (!machine.locationId || !machine.clientId)
        return QStringLiteral("-");
    // A location is searched for only within the machine's own client, so the client has to be
    // resolved first.
    const Client* client = refs.client(*machine.clientId);
    if (client == nullptr)
        return QStringLiteral("-");
    const ClientLocation* location = findLocation(*client, *machine.locationId);
    // The client is loaded but lacks this location: the name falls back to the id, while
    // locationDependencyState reports unset.
    return location != nullptr ? location->description : *machine.locationId;
}

DependencyState machineTypeDependencyState(const Machine& machine, const MachineReferences& refs) {
    if (!machine.machineTypeId)
        return DependencyState::unset;
    const MachineType* type = refs.machineType(*machine.machineTypeId);
    // An id that is set but not found counts as unset, so callers can't tell it from no type at
    // all.
    if (type == nullptr)
        return DependencyState::unset;
    return type->isDeleted() ? DependencyState::deleted : DependencyState::active;
}

DependencyState clientDependencyState(const Machine& machine, const MachineReferences& refs) {
    if (!machine.clientId)
        return DependencyState::unset;
    const Client* client = refs.client(*machine.clientId);
    if (client == nullptr)
        return DependencyState::unset;
    return client->isDeleted() ? DependencyState::deleted : DependencyState::active;
}

DependencyState locationDependencyState(const Machine& machine, const MachineReferences& refs) {
    if (!machine.locationId || !machine.clientId)
        return DependencyState::unset;
    const Client* client = refs.client(*machine.clientId);
    if (client == nullptr)
        return DependencyState::unset;
    const ClientLocation* location = findLocation(*client, *machine.locationId);
    if (location == nullptr)
        return DependencyState::unset;
    // A live location under a deleted client is active here; clientDependencyState reports the
    // client's deletion.
    return location->deletedAt ? DependencyState::deleted : DependencyState::active;
}
