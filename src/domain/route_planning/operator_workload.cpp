#include "domain/route_planning/operator_workload.h"

#include <QHash>
#include <QSet>

QList<OperatorWorkload> computeEffectiveWorkloads(const PlanningState& state, const PendingChanges& pending) {
    const QList<Operator>& operators = state.operators();
    QList<OperatorWorkload> workloads;
    workloads.reserve(operators.size());
    QHash<QString, qsizetype> positionOf;
    for (qsizetype i = 0; i < operators.size(); ++i) {
        workloads.append({operators[i].employeeId});
        // The first of two operators sharing an id wins, as with the colours.
        positionOf.insert(operators[i].employeeId, positionOf.value(operators[i].employeeId, i));
    }
    QList<QSet<QString>> clientsOf(operators.size());
    // The last client counted for each operator: a client's machines mostly
    // come one after the other, so most of them need no set lookup.
    QList<const QString*> lastClientOf(operators.size(), nullptr);

    const bool creationMode = state.isCreationMode();
    const bool anyPending = !pending.isEmpty();
    for (const Machine& machine : state.machines()) {
        if (creationMode && machine.isDeleted())
            continue;
        const std::optional<QString> pendingOperator =
            anyPending ? pending.value(machine.serialNumber) : std::nullopt;
        const std::optional<QString> op =
            pendingOperator ? pendingOperator : state.routeOperatorOf(machine.serialNumber);
        if (!op || op->isEmpty())
            continue;
        const auto it = positionOf.constFind(*op);
        if (it == positionOf.constEnd())
            continue;
        OperatorWorkload& workload = workloads[*it];
        ++workload.machineCount;
        if (machine.clientId) {
            const QString*& last = lastClientOf[*it];
            if (!last || *last != *machine.clientId) {
                clientsOf[*it].insert(*machine.clientId);
                last = &*machine.clientId;
            }
        }
        if (pendingOperator)
            workload.hasPending = true;
    }
    for (qsizetype i = 0; i < workloads.size(); ++i)
        workloads[i].clientCount = int(clientsOf[i].size());
    return workloads;
}
