/*
 * Turns machines into the text cells of an export table. Names and dependency states come from the
 * lookup functions and are merged into one cell by shown. The header and the rows are built
 * separately, so their five columns must stay in the same order.
 */
#include "domain/machines/machine_export.h"

#include "domain/l10n/app_localizations.h"
#include "domain/machines/machine_lookups.h"
#include "domain/machines/machine_texts.h"

namespace {

QString shown(const QString& name, DependencyState state) {
    switch (state) {
    case DependencyState::active:
        return name;
    case DependencyState::deleted:
        return name + QLatin1Char(' ') + AppLocalizations::deletedSuffix();
    case DependencyState::unset:
        break;
    }
    // An unset state overrides the name: for a client id "c9" that is not loaded, getClientName
    // returns "c9" but the cell reads "--".
    return QStringLiteral("--");
}

} // namespace

QStringList machineExportHeader() {
    return {MachineTexts::columnType(), MachineTexts::columnSerial(), MachineTexts::columnClient(),
            MachineTexts::columnLocation(), MachineTexts::columnPendingSerial()};
}

QList<QStringList> machineExportRows(const QList<Machine>& machines, const MachineReferences& refs) {
    QList<QStringList> rows;
    rows.reserve(machines.size());
    for (const Machine& machine : machines) {
        // One row per machine, in input order and without filtering; no pending serial gives an
        // empty cell.
        rows.append({shown(getMachineTypeName(machine, refs), machineTypeDependencyState(machine, refs)),
                     machine.serialNumber,
                     shown(getClientName(machine, refs), clientDependencyState(machine, refs)),
                     shown(getLocationDescription(machine, refs), locationDependencyState(machine, refs)),
                     machine.pendingSerial.value_or(QString())});
    }
    return rows;
}
