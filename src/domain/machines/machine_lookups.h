#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/machine_type.h"
#include "domain/machines/machine.h"
#include "domain/status/dependency_state.h"

#include <QHash>
#include <QList>
#include <QString>

// The records a machine points to, found by identifier once so that a list
// of thousands of machines draws without scanning the lists for every row.
class MachineReferences {
public:
    MachineReferences() = default;
    MachineReferences(QList<MachineType> machineTypes, QList<Client> clients);

    const QList<MachineType>& machineTypes() const { return m_types; }
    const QList<Client>& clients() const { return m_clients; }
    const MachineType* machineType(const QString& id) const;
    const Client* client(const QString& id) const;

private:
    QList<MachineType> m_types;
    QList<Client> m_clients;
    QHash<QString, qsizetype> m_typeIndex;
    QHash<QString, qsizetype> m_clientIndex;
};

// The type's name; the identifier itself when no loaded type has it (the
// empty text for a machine without type).
QString getMachineTypeName(const Machine& machine, const MachineReferences& refs);
// "-" without client; the client's name, or its identifier when not loaded.
QString getClientName(const Machine& machine, const MachineReferences& refs);
// "-" without location, without client or with a client not loaded; the
// location's description, or its identifier when the client lacks it.
QString getLocationDescription(const Machine& machine, const MachineReferences& refs);

// unset: nothing referenced, or not found; deleted: found in the bin.
DependencyState machineTypeDependencyState(const Machine& machine, const MachineReferences& refs);
DependencyState clientDependencyState(const Machine& machine, const MachineReferences& refs);
// Only the location's own deletion counts, not its client's.
DependencyState locationDependencyState(const Machine& machine, const MachineReferences& refs);
