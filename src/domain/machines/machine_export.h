#pragma once

#include "domain/import/import_columns.h"
#include "domain/machines/machine.h"

#include <QList>
#include <QStringList>

class MachineReferences;

// The columns of the machines file, in the order the export writes them:
// first what a user reads on each card (type, serial, client, location,
// pending serial), with a name that points nowhere written "--" and one in
// the bin followed by "(deleted)", since a file has no strike-through; then
// the identifiers those names stand for, which the import goes by (names
// need not be unique). The pending serial is the server's to apply: written,
// never imported.
enum MachineCsvColumn {
    machineTypeColumn,
    machineSerialColumn,
    machineClientColumn,
    machineLocationColumn,
    machinePendingColumn,
    machineTypeIdColumn,
    machineClientIdColumn,
    machineLocationIdColumn,
};
const QList<CsvColumn>& machineCsvColumns();

QStringList machineExportHeader();
QList<QStringList> machineExportRows(const QList<Machine>& machines, const MachineReferences& refs);
