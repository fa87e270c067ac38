/*
 * Holds the working copy behind the assignment of one client's machines. The constructor fixes the
 * machine list and copies each route operator into m_local; selection calls then fill m_selected,
 * and tap writes the chosen operator into m_local and hands back the change. The snapshot in
 * m_state is not modified, so passing the change on is up to the caller.
 */
#include "domain/route_planning/machine_assignment.h"

#include <algorithm>

MachineAssignment::MachineAssignment(Client client, PlanningState state)
    : m_client(std::move(client)), m_state(std::move(state)) {
    // The parameters have been moved from by now, so the body reads the members only.
    const bool creationMode = m_state.isCreationMode();
    QSet<QString> seen;
    for (const Machine& machine : m_state.machines()) {
        if (machine.clientId != m_client.clientId || (creationMode && machine.isDeleted()))
            continue;
        // One row per serial number, as the effective-assignment rules count them.
        if (seen.contains(machine.serialNumber))
            continue;
        seen.insert(machine.serialNumber);
        m_machines.append(machine);
    }
    // A missing location compares as an empty string and so comes first. The sort is stable, so
    // machines at one location keep their snapshot order.
    std::stable_sort(m_machines.begin(), m_machines.end(), [](const Machine& a, const Machine& b) {
        return a.locationId.value_or(QString()) < b.locationId.value_or(QString());
    });
    for (const Machine& machine : std::as_const(m_machines)) {
        const std::optional<QString> op = m_state.routeOperatorOf(machine.serialNumber);
        m_local.insert(machine.serialNumber, op);
        // Outside creation mode a deleted machine stays in the list but does not start selected.
        if (!op && !machine.isDeleted())
            m_selected.append(machine.serialNumber);
    }
}

// The pointer leads into m_machines, which does not change after construction; a serial that is
// not in the list gives nullptr.
const Machine* MachineAssignment::machine(const QString& serialNumber) const {
    for (const Machine& machine : m_machines)
        if (machine.serialNumber == serialNumber)
            return &machine;
    return nullptr;
}

std::optional<QString> MachineAssignment::operatorOf(const QString& serialNumber) const {
    return m_local.value(serialNumber, std::nullopt);
}

bool MachineAssignment::isSelectable(const QString& serialNumber) const {
    const Machine* found = machine(serialNumber);
    return found != nullptr && !found->isDeleted();
}

bool MachineAssignment::setSelected(const QString& serialNumber, bool selected) {
    if (selected) {
        // Refusing a serial already selected keeps m_selected free of duplicates, so removing one
        // occurrence below is enough.
        if (isSelected(serialNumber) || !isSelectable(serialNumber))
            return false;
        m_selected.append(serialNumber);
        return true;
    }
    return m_selected.removeOne(serialNumber);
}

void MachineAssignment::selectUnassigned() {
    // Earlier choices are dropped first. The test reads m_local, so machines given away by a
    // previous tap are not picked again.
    m_selected.clear();
    for (const Machine& machine : m_machines)
        if (!machine.isDeleted() && !operatorOf(machine.serialNumber))
            m_selected.append(machine.serialNumber);
}

// Machines already selected keep their place: with C selected and A, B, C listed, the order
// becomes C, A, B.
void MachineAssignment::selectAll() {
    for (const Machine& machine : m_machines)
        setSelected(machine.serialNumber, true);
}

void MachineAssignment::clearSelection() {
    m_selected.clear();
}

int MachineAssignment::availableCount() const {
    return int(std::count_if(m_machines.begin(), m_machines.end(),
                             [this](const Machine& m) { return !operatorOf(m.serialNumber); }));
}

int MachineAssignment::countFor(const QString& operatorId) const {
    return int(std::count_if(m_machines.begin(), m_machines.end(),
                             [&](const Machine& m) { return operatorOf(m.serialNumber) == operatorId; }));
}

std::optional<MachineAssignment::Assignment> MachineAssignment::tap(const QString& operatorId) {
    if (m_selected.isEmpty())
        return std::nullopt;
    // The selection is copied before it is cleared below. The report keeps "" for nobody, while
    // m_local stores an empty optional, which is what availableCount and selectUnassigned test
    // for.
    Assignment assignment{m_selected, operatorId};
    const std::optional<QString> holder =
        operatorId.isEmpty() ? std::nullopt : std::optional<QString>(operatorId);
    for (const QString& serial : std::as_const(m_selected))
        m_local.insert(serial, holder);
    m_selected.clear();
    return assignment;
}

bool MachineAssignment::hasPendingSerial(const Machine& machine) {
    return machine.pendingSerial && !machine.pendingSerial->isEmpty();
}

QString MachineAssignment::machineTitle(const Machine& machine) {
    return hasPendingSerial(machine) ? *machine.pendingSerial : machine.serialNumber;
}

std::optional<QString> MachineAssignment::locationText(const Machine& machine) const {
    if (!machine.locationId || !machine.clientId)
        return std::nullopt;
    // Only the first client with the matching id is searched; if it lacks the location, the loop
    // ends and the id itself is returned.
    for (const Client& client : m_state.clients()) {
        if (client.clientId != *machine.clientId)
            continue;
        for (const ClientLocation& location : client.locations)
            if (location.locationId == *machine.locationId)
                return location.description;
        break;
    }
    return *machine.locationId;
}
