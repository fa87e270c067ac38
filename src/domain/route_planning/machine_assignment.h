#pragma once

#include "domain/route_planning/planning_state.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// What the machine assignment dialog works on for one client: its machines,
// who holds each of them as far as the dialog knows, and the selection. The
// dialog draws this and forwards clicks; every rule lives here.
class MachineAssignment {
public:
    // Machines given to an operator ("" for nobody) by one tap.
    struct Assignment {
        QStringList serialNumbers;
        QString operatorId;
        bool operator==(const Assignment&) const = default;
    };

    // Each machine starts with the operator of the first route holding it;
    // every live machine without one starts selected.
    MachineAssignment(Client client, PlanningState state);

    const Client& client() const { return m_client; }
    const PlanningState& state() const { return m_state; }

    // The client's machines (in creation mode without deleted ones), machines
    // without a location first, then by location id.
    const QList<Machine>& machines() const { return m_machines; }
    const Machine* machine(const QString& serialNumber) const;

    // The operator the dialog shows for the machine; none for nobody.
    std::optional<QString> operatorOf(const QString& serialNumber) const;
    const QHash<QString, std::optional<QString>>& localAssignments() const { return m_local; }

    // Selected serial numbers, in the order they were selected.
    const QStringList& selectedMachineIds() const { return m_selected; }
    bool isSelected(const QString& serialNumber) const { return m_selected.contains(serialNumber); }
    // Only the client's machines that are not marked deleted can be selected.
    bool isSelectable(const QString& serialNumber) const;
    // Adds or removes a machine; false when nothing changed.
    bool setSelected(const QString& serialNumber, bool selected);

    // Exactly the live machines that nobody holds.
    void selectUnassigned();
    // Adds every live machine.
    void selectAll();
    void clearSelection();

    // The target tiles act only on a selection.
    bool tilesEnabled() const { return !m_selected.isEmpty(); }
    // Machines held by nobody ("Available").
    int availableCount() const;
    int countFor(const QString& operatorId) const;

    // Gives the selection to the operator ("" for nobody), clears it and
    // returns what to report; none when nothing is selected.
    std::optional<Assignment> tap(const QString& operatorId);

    // A change of serial number is scheduled (an empty one counts as none).
    static bool hasPendingSerial(const Machine& machine);
    // The name a row shows: the pending serial when one is scheduled.
    static QString machineTitle(const Machine& machine);
    // The description of the machine's location; the location id when the
    // client or the location is unknown; none without client or location.
    std::optional<QString> locationText(const Machine& machine) const;

private:
    Client m_client;
    PlanningState m_state;
    QList<Machine> m_machines;
    QHash<QString, std::optional<QString>> m_local;
    QStringList m_selected;
};
