/*
 * Builds the heading and the rows of the clients' CSV export. Headings, cells and the
 * ClientCsvColumn enumerators are matched by position alone, so a column added, removed or moved
 * has to change in all three places at once.
 */
#include "domain/clients/client_csv.h"

#include "domain/clients/client_form_rules.h"

#include <QtGlobal>

const QList<CsvColumn>& clientCsvColumns() {
    // The macro only marks the texts for translation and keeps the source text, so this list,
    // built once, doesn't depend on the language in use at that moment.
    static const QList<CsvColumn> columns{
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Id")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Name")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Address")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Zone")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Visit frequency")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Phone")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Email")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Latitude")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Longitude")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Locations")},
        {"ClientsTexts", QT_TRANSLATE_NOOP("ClientsTexts", "Machines")},
    };
    return columns;
}

QStringList clientsCsvHeader() {
    return columnHeadings(clientCsvColumns());
}

namespace {

// Searches the zones from the start for each client; the first match wins.
QString zoneCell(const std::optional<QString>& zoneId, const QList<Zone>& zones) {
    if (!zoneId)
        return {};
    for (const Zone& zone : zones) {
        if (zone.zoneId == *zoneId)
            return zone.name;
    }
    return *zoneId;
}

// Locations "Hall", "Cellar" (in the bin) and "Roof" give a cell of two lines, Hall and Roof.
QString locationsCell(const Client& client) {
    QStringList descriptions;
    for (const ClientLocation& location : client.locations) {
        if (!location.isDeleted())
            descriptions.append(location.description);
    }
    return descriptions.join(QLatin1Char('\n'));
}

} // namespace

QList<QStringList> clientsCsvRows(const QList<Client>& shown, const QList<Zone>& zones) {
    QList<QStringList> rows;
    rows.reserve(shown.size());
    for (const Client& client : shown) {
        // The cells follow the order of ClientCsvColumn. An unset optional gives an empty cell,
        // but a coordinate of 0 is still written, since the test asks whether it is set.
        rows.append({client.clientId, client.name, client.address, zoneCell(client.zoneId, zones),
                     client.visitId.value_or(QString()), client.phone.value_or(QString()),
                     client.email.value_or(QString()),
                     client.latitude ? coordinateText(*client.latitude) : QString(),
                     client.longitude ? coordinateText(*client.longitude) : QString(), locationsCell(client),
                     QString::number(client.machineCount)});
    }
    return rows;
}
