#pragma once

#include "domain/machines/machine.h"

#include <QList>
#include <QStringList>

class MachineReferences;

// The machines list as a table: the columns a user reads on each card
// (type, serial, client, location, pending serial), with a name that
// points nowhere written "--" and one in the bin followed by "(deleted)",
// since a file has no strike-through.
QStringList machineExportHeader();
QList<QStringList> machineExportRows(const QList<Machine>& machines, const MachineReferences& refs);
