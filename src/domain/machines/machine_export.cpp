/*
 * Turns machines into the heading and text rows of an export file. The references supply the names
 * and tell whether each one is active, deleted or unset, and the raw identifiers are written
 * beside them. The column list, the cells of a row and the MachineCsvColumn enum share one order
 * and have to change together.
 */
#include "domain/machines/machine_export.h"

#include "domain/l10n/app_localizations.h"
#include "domain/machines/machine_lookups.h"
#include "domain/machines/machine_texts.h"

#include <QtGlobal>

namespace {

// The state decides, not the name: a deleted "Acme" gets the suffix after a space, and an unset
// reference gives "--" whatever name was passed.
QString shown(const QString& name, DependencyState state) {
    switch (state) {
    case DependencyState::active:
        return name;
    case DependencyState::deleted:
        return name + QLatin1Char(' ') + AppLocalizations::deletedSuffix();
    case DependencyState::unset:
        break;
    }
    return QStringLiteral("--");
}

} // namespace

const QList<CsvColumn>& machineCsvColumns() {
    // QT_TRANSLATE_NOOP only marks the texts for extraction, so this list, built once, holds the
    // untranslated sources.
    static const QList<CsvColumn> columns{
        {"MachineTexts", QT_TRANSLATE_NOOP("MachineTexts", "Type")},
        {"MachineTexts", QT_TRANSLATE_NOOP("MachineTexts", "Serial Number")},
        {"MachineTexts", QT_TRANSLATE_NOOP("MachineTexts", "Client")},
        {"MachineTexts", QT_TRANSLATE_NOOP("MachineTexts", "Location")},
        {"MachineTexts", QT_TRANSLATE_NOOP("MachineTexts", "Pending serial")},
        {"MachineTexts", QT_TRANSLATE_NOOP("MachineTexts", "Type id")},
        {"MachineTexts", QT_TRANSLATE_NOOP("MachineTexts", "Client id")},
        {"MachineTexts", QT_TRANSLATE_NOOP("MachineTexts", "Location id")},
    };
    return columns;
}

QStringList machineExportHeader() {
    return columnHeadings(machineCsvColumns());
}

QList<QStringList> machineExportRows(const QList<Machine>& machines, const MachineReferences& refs) {
    QList<QStringList> rows;
    rows.reserve(machines.size());
    for (const Machine& machine : machines) {
        // An identifier that is not set becomes an empty cell, not "--", which is kept for the
        // name columns.
        rows.append({shown(getMachineTypeName(machine, refs), machineTypeDependencyState(machine, refs)),
                     machine.serialNumber,
                     shown(getClientName(machine, refs), clientDependencyState(machine, refs)),
                     shown(getLocationDescription(machine, refs), locationDependencyState(machine, refs)),
                     machine.pendingSerial.value_or(QString()), machine.machineTypeId.value_or(QString()),
                     machine.clientId.value_or(QString()), machine.locationId.value_or(QString())});
    }
    return rows;
}
