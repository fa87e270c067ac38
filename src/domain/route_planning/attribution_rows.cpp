/*
 * Builds the attribution table's rows, one per client, and the indicator texts that go with it.
 * makeRow resolves each machine of a client to its effective operator, pending changes included,
 * and counts it in that operator's column. Columns are positions in state.operators(), so rows
 * must be rebuilt when that list changes.
 */
#include "domain/route_planning/attribution_rows.h"

#include "domain/route_planning/effective_assignment.h"

#include <QHash>

namespace {
// Built once per table and passed to makeRow, which would otherwise search the operator list for
// every machine.
QHash<QString, int> operatorPositions(const PlanningState& state) {
    QHash<QString, int> positions;
    positions.reserve(state.operators().size());
    for (int i = 0; i < state.operators().size(); ++i)
        positions.insert(state.operators().at(i).employeeId, i);
    return positions;
}

AttributionRow makeRow(const PlanningState& state, const PendingChanges& pending, const Client& client,
                       const QHash<QString, int>& positions) {
    AttributionRow row;
    row.client = client;
    row.counts.fill(0, state.operators().size());
    row.pending.fill(false, state.operators().size());
    row.withoutCoordinates = !client.hasCoordinates();
    std::optional<QString> firstOperator;
    bool anyOperator = false;
    for (const QString& serial : state.machineSerialsOfClient(client.clientId)) {
        const std::optional<QString> op = getEffectiveOperator(state, pending, serial);
        if (!op) {
            row.hasUnassignedMachine = true;
            continue;
        }
        anyOperator = true;
        // Comparing with the first operator is enough: if two differ, at least one differs from
        // the first.
        if (!firstOperator)
            firstOperator = op;
        else if (*firstOperator != *op)
            row.multiOperator = true;
        // An operator who is not in the loaded list has no column, yet the machine still counts as
        // assigned and can still make the row multi-operator.
        const int position = positions.value(*op, -1);
        if (position < 0)
            continue;
        ++row.counts[position];
        // Marks the column that holds the machine after the change; the column it left gets no
        // mark from here.
        if (pending.contains(serial))
            row.pending[position] = true;
    }
    // True only when no machine has an operator, so also for a client without machines. Machines
    // held by A, A and nobody give A a count of 2 and set hasUnassignedMachine, but not this.
    row.unassigned = !anyOperator;
    return row;
}
} // namespace

AttributionRow attributionRow(const PlanningState& state, const PendingChanges& pending,
                              const Client& client) {
    return makeRow(state, pending, client, operatorPositions(state));
}

QList<AttributionRow> attributionRows(const PlanningState& state, const PendingChanges& pending) {
    const QHash<QString, int> positions = operatorPositions(state);
    const bool creation = state.isCreationMode();
    QList<AttributionRow> rows;
    rows.reserve(state.clients().size());
    for (const Client& client : state.clients()) {
        // Deleted clients lose their row in creation mode only.
        if (creation && client.isDeleted())
            continue;
        rows.append(makeRow(state, pending, client, positions));
    }
    return rows;
}

int indicatorMachineTotal(const PlanningState& state) {
    return int(state.countedMachineSerials().size());
}

QString averagePerOperatorText(const PlanningState& state) {
    const qsizetype operators = state.operators().size();
    // Guards the division when no operator is loaded. 20 machines over 3 operators give "moy.
    // 6.7/op."; QString::number writes a decimal point whatever the locale.
    const QString average =
        operators == 0 ? QStringLiteral("0")
                       : QString::number(double(indicatorMachineTotal(state)) / double(operators), 'f', 1);
    return QStringLiteral("moy. %1/op.").arg(average);
}

QString unassignedText(int unassignedCount) {
    if (unassignedCount == 0)
        return QStringLiteral("tout assigné");
    // The plural starts at two: "1 non assignée", "2 non assignées".
    return QStringLiteral("%1 non assignée%2").arg(unassignedCount).arg(unassignedCount >= 2 ? "s" : "");
}
