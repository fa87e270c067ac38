#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"
#include "domain/import/csv_reader.h"
#include "domain/import/import_row.h"

#include <QList>

// What the server holds that a clients file is read against.
struct ClientImportContext {
    QList<Client> clients;
    QList<Zone> zones;
    QList<VisitDefinition> visits;
};

// The preview of a clients file, row by row:
// - a row with an Id names that client: updated when stored, created with
//   that id otherwise; a row without Id names the one live client of the
//   same name (compared without case), or creates one whose id comes from
//   the name (a number added when another client holds that id);
// - identical when the stored client already has every value of the row's
//   columns and every location of its cell: nothing is sent;
// - a column the file lacks leaves the stored value as it is; an empty
//   cell clears it;
// - a location of the cell that the client lacks is created (its id from
//   its description); one the client has and the cell lacks is kept: an
//   import adds, it never deletes;
// - a zone or visit frequency that names no record is listed once in the
//   plan's unknown values; `choices` maps it to a record or to an empty
//   cell for every row holding it, and a row with one left unanswered is
//   invalid;
// - every invalid cell is named and the row sends nothing.
// The writes of a row are its client (create or update), then each new
// location, in the cell's order.
ImportPlan planClientImport(const CsvTable& table, const ClientImportContext& context,
                             const UnknownValueChoices& choices = {});
