#pragma once

#include "domain/machines/machine.h"

#include <QList>
#include <QString>
#include <optional>

// What the machines list is narrowed by. The search text is kept exactly
// as typed: a trailing blank is part of what is searched for.
struct MachineFilters {
    QString searchText;
    std::optional<QString> clientId;      // none: every client
    std::optional<QString> machineTypeId; // none: every type

    bool operator==(const MachineFilters&) const = default;
};

// A machine is listed when it is not in the bin, its serial (or its pending
// serial) contains the search text ignoring case, and it matches the client
// and type filters (a machine without client never passes a client filter).
bool machinePassesFilters(const Machine& machine, const MachineFilters& filters);

// The machines that pass, in the order given (nothing sorts them).
QList<Machine> applyMachineFilters(const QList<Machine>& machines, const MachineFilters& filters);
