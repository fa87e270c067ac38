#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"
#include "domain/import/import_columns.h"

#include <QList>
#include <QStringList>

// The columns of the clients file, in the order the export writes them.
// Everything an import needs to give the records back: the identifier, the
// zone by name, the visit frequency by identifier (frequencies have no
// name), the coordinates, and the client's locations, one description per
// line of the cell, which a spreadsheet edits as one multi-line cell.
// "Machines" is the server's count: written for the reader, never imported.
enum ClientCsvColumn {
    clientIdColumn,
    clientNameColumn,
    clientAddressColumn,
    clientZoneColumn,
    clientVisitColumn,
    clientPhoneColumn,
    clientEmailColumn,
    clientLatitudeColumn,
    clientLongitudeColumn,
    clientLocationsColumn,
    clientMachinesColumn,
};
const QList<CsvColumn>& clientCsvColumns();

QStringList clientsCsvHeader();
// Rows of the clients shown: a zone no loaded zone has is written as its
// identifier, no zone as an empty cell; locations in the bin are left out.
QList<QStringList> clientsCsvRows(const QList<Client>& shown, const QList<Zone>& zones);
