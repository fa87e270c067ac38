/*
 * Narrows a machine list by testing one machine at a time against the bin, the search text and the
 * two id filters, all of which must agree.
 */
#include "domain/machines/machine_filters.h"

bool machinePassesFilters(const Machine& machine, const MachineFilters& filters) {
    if (machine.isDeleted())
        return false;
    if (!filters.searchText.isEmpty()) {
        // Either serial is enough: searching "ab" keeps a machine with serial "X1" and pending
        // serial "AB-2".
        const bool inSerial = machine.serialNumber.contains(filters.searchText, Qt::CaseInsensitive);
        const bool inPending =
            machine.pendingSerial && machine.pendingSerial->contains(filters.searchText, Qt::CaseInsensitive);
        if (!inSerial && !inPending)
            return false;
    }
    // A filter holding an empty string is still active, and matches machines whose client id is
    // set but empty.
    if (filters.clientId && machine.clientId != filters.clientId)
        return false;
    if (filters.machineTypeId && machine.machineTypeId != filters.machineTypeId)
        return false;
    return true;
}

QList<Machine> applyMachineFilters(const QList<Machine>& machines, const MachineFilters& filters) {
    QList<Machine> shown;
    for (const Machine& machine : machines) {
        if (machinePassesFilters(machine, filters))
            shown.append(machine);
    }
    return shown;
}
