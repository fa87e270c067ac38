#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/machine_type.h"
#include "domain/import/csv_reader.h"
#include "domain/import/import_row.h"
#include "domain/machines/machine.h"

#include <QList>

// What the server holds that a machines file is read against.
struct MachineImportContext {
    QList<Machine> machines;
    QList<MachineType> machineTypes;
    QList<Client> clients;
};

// The preview of a machines file, row by row:
// - the type, client and location go by their id columns, or, where those
//   are empty or missing, by name (a type's, a client's, a location's
//   description at that client), without case; a name that matches
//   nothing, or a location without client, is an invalid cell;
// - a row without serial gets the temporary serial the machine form would
//   give it, from its location and type;
// - a serial stored already is that machine, updated unless identical; a
//   serial given twice in the file is invalid the second time;
// - a column the file lacks leaves the stored value as it is.
ImportPlan planMachineImport(const CsvTable& table, const MachineImportContext& context);
