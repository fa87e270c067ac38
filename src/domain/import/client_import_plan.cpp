/*
 * Turns a client table into a plan of rows, each with its problems, an action and the API writes
 * to run later; planning itself sends nothing. A row is read into cells, matched to a stored
 * client by identifier or name, then planned as an update or a creation. Rows must be planned in
 * file order, because taken identifiers, records already named and unknown values carry over from
 * one row to the next. A row with a problem ends up invalid and without writes.
 */
#include "domain/import/client_import_plan.h"

#include "domain/api/api_service.h"
#include "domain/clients/client_csv.h"
#include "domain/clients/client_form_rules.h"
#include "domain/clients/clients_texts.h"
#include "domain/import/client_lookup.h"
#include "domain/import/import_cells.h"
#include "domain/import/import_columns.h"
#include "domain/import/import_texts.h"
#include "shared/utils/identifiers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// The request is started before the first suspension, outside the await
// (g++ 12 destroys a by-value argument built inside a co_await twice), so
// the references need only last until then.
QCoro::Task<> sendCreate(ApiService& api, const ClientCreate& create) {
    QCoro::Task<Client> request = api.createClient(create);
    co_await std::move(request);
}

QCoro::Task<> sendLocation(ApiService& api, const QString& clientId, const ClientLocationCreate& create) {
    QCoro::Task<ClientLocation> request = api.createClientLocation(clientId, create);
    co_await std::move(request);
}

// Everything a row's cells say, read once.
struct ClientCells {
    QString id;
    // Coordinates are held here as text for the form rules, beside the parsed numbers below.
    ClientFormFields fields;
    std::optional<double> latitude;
    std::optional<double> longitude;
    // Trimmed, non-empty descriptions, without those refused as duplicates.
    QStringList locations;
};

// Serves one table, as its sets grow with each row. It refers to the context and the choices
// without copying them, so both must outlive it.
class ClientPlanner {
public:
    ClientPlanner(const CsvTable& table, const ClientImportContext& context, const UnknownValueChoices& choices)
        : m_context(context), m_choices(choices), m_columns(matchColumns(table.header, clientCsvColumns())),
          m_header(table.header), m_clients(context.clients) {
        // Clients in the bin are included, so a generated identifier does not collide with theirs
        // either.
        for (const Client& client : context.clients)
            m_takenIds.insert(client.clientId);
    }

    const ColumnMatch& columns() const { return m_columns; }
    const QList<UnknownValue>& unknownValues() const { return m_unknown; }

    ImportRow plan(const CsvRecord& record) {
        ImportRow row;
        row.rowNumber = record.rowNumber;
        if (record.unterminatedQuote)
            problem(row, QString(), ImportTexts::unterminatedQuote());
        if (record.fields.size() > m_header.size())
            problem(row, QString(), ImportTexts::extraCells());
        ClientCells cells = read(record.fields, row);
        row.label = cells.fields.name;
        // Called even when the cells already have problems: the row's record is noted as seen, and
        // problems of matching are reported together with those of reading.
        const Client* stored = target(cells, row);
        // Checked before any write is planned. planUpdate can still find problems with locations
        // and makes its own check at the end.
        if (!row.problems.isEmpty()) {
            row.action = ImportAction::invalid;
            return row;
        }
        if (stored != nullptr)
            planUpdate(row, cells, *stored);
        else
            planCreate(row, cells);
        return row;
    }

private:
    // The heading as the file writes it, so that a problem names the column the user sees.
    QString heading(int column) const { return m_header.value(m_columns.positions.value(column)).trimmed(); }

    void problem(ImportRow& row, const QString& column, const QString& message) const {
        row.problems.append({column, message});
    }

    // Goes through all cells without stopping at the first problem, so the user gets the row's
    // faults in one go.
    ClientCells read(const QStringList& fields, ImportRow& row) {
        ClientCells cells;
        cells.id = m_columns.cell(fields, clientIdColumn);
        cells.fields.name = m_columns.cell(fields, clientNameColumn);
        cells.fields.address = m_columns.cell(fields, clientAddressColumn);
        if (cells.fields.name.isEmpty())
            problem(row, heading(clientNameColumn), ClientsTexts::nameRequired());
        if (cells.fields.address.isEmpty())
            problem(row, heading(clientAddressColumn), ClientsTexts::addressRequired());
        const QString zone = m_columns.cell(fields, clientZoneColumn);
        if (!zone.isEmpty()) {
            cells.fields.zoneId = zoneId(zone);
            // The user's choice is asked for only when the lookup finds nothing; a stored zone
            // therefore wins over an answer.
            if (!cells.fields.zoneId)
                cells.fields.zoneId = answered({UnknownValue::Kind::zone, zone}, clientZoneColumn, row);
        }
        const QString visit = m_columns.cell(fields, clientVisitColumn);
        if (!visit.isEmpty()) {
            cells.fields.visitId = visitId(visit);
            if (!cells.fields.visitId)
                cells.fields.visitId = answered({UnknownValue::Kind::visit, visit}, clientVisitColumn, row);
        }
        cells.fields.phone = m_columns.cell(fields, clientPhoneColumn);
        cells.fields.email = m_columns.cell(fields, clientEmailColumn);
        readCoordinateCell(fields, clientLatitudeColumn, 90, cells.latitude, row);
        readCoordinateCell(fields, clientLongitudeColumn, 180, cells.longitude, row);
        // The number is written out again as text, so the form rules get one notation. An
        // unreadable cell gives empty text here, but its problem keeps the row from being written.
        cells.fields.latitude = cells.latitude ? coordinateText(*cells.latitude) : QString();
        cells.fields.longitude = cells.longitude ? coordinateText(*cells.longitude) : QString();
        readLocations(m_columns.cell(fields, clientLocationsColumn), cells, row);
        return cells;
    }

    // The record the user chose for a value no record has; none when the
    // cell is to be read as empty, or when unanswered (the cell is invalid).
    std::optional<QString> answered(const UnknownValue& value, int column, ImportRow& row) {
        const std::optional<QString> choice = m_choices.choice(value);
        // A value repeated over many rows is listed once, names being compared by sameName. Zone
        // and visit values are kept apart by their kind.
        const bool listed = std::any_of(m_unknown.cbegin(), m_unknown.cend(), [&value](const UnknownValue& other) {
            return other.kind == value.kind && sameName(other.text, value.text);
        });
        // Listed even when a choice exists, so planning again with the answers still returns the
        // question they belong to.
        if (!listed)
            m_unknown.append(value);
        // Three cases: no choice makes the row invalid, an empty choice leaves the field unset,
        // and any other choice is used as the identifier.
        if (!choice) {
            problem(row, heading(column), value.kind == UnknownValue::Kind::zone ? ImportTexts::unknownZone(value.text)
                                                                                  : ImportTexts::unknownVisit(value.text));
            return std::nullopt;
        }
        if (choice->isEmpty())
            return std::nullopt;
        return *choice;
    }

    void readCoordinateCell(const QStringList& fields, int column, double limit, std::optional<double>& value,
                            ImportRow& row) const {
        const QString text = m_columns.cell(fields, column);
        // An empty cell leaves the value unset and is no problem, since coordinates are optional.
        if (text.isEmpty())
            return;
        value = readCoordinate(text, limit);
        if (!value)
            problem(row, heading(column), ImportTexts::unreadableCoordinate(text));
    }

    // One description per line; two that give one identifier are one too many.
    void readLocations(const QString& cell, ClientCells& cells, ImportRow& row) const {
        QSet<QString> slugs;
        // A run of line breaks of either kind separates once, so CRLF does not yield an empty line
        // between two descriptions.
        for (const QString& line : cell.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
            const QString description = line.trimmed();
            if (description.isEmpty())
                continue;
            // Made without a client identifier, as the row has not been matched yet; within one
            // row the descriptions alone decide whether two would clash.
            const QString slug = generateLocationId(description, QString());
            if (slugs.contains(slug)) {
                problem(row, heading(clientLocationsColumn), ImportTexts::duplicateLocation(description));
                continue;
            }
            slugs.insert(slug);
            cells.locations.append(description);
        }
    }

    // By identifier, else by name: live zones first, so that a name reused
    // after a zone went to the bin means the live one.
    std::optional<QString> zoneId(const QString& text) const {
        // Identifiers are tried over the whole list first, so a text that is one zone's identifier
        // and another zone's name means the former. Zones in the bin can match here too.
        for (const Zone& zone : m_context.zones) {
            if (zone.zoneId == text)
                return zone.zoneId;
        }
        // The first pass takes live zones and the second those in the bin, so a deleted zone is
        // found by name only when no live one matches.
        for (const bool deleted : {false, true}) {
            for (const Zone& zone : m_context.zones) {
                if (zone.isDeleted() == deleted && sameName(zone.name, nameWithoutMarks(text)))
                    return zone.zoneId;
            }
        }
        return std::nullopt;
    }

    // Visits are matched by identifier only. Case is ignored, but the stored spelling is returned.
    std::optional<QString> visitId(const QString& text) const {
        for (const VisitDefinition& visit : m_context.visits) {
            if (visit.visitId.compare(text, Qt::CaseInsensitive) == 0)
                return visit.visitId;
        }
        return std::nullopt;
    }

    // The stored client the row names, none for a new one; a row naming a
    // client another row named already is refused.
    const Client* target(const ClientCells& cells, ImportRow& row) {
        const Client* stored = nullptr;
        QString key;
        if (!cells.id.isEmpty()) {
            // An identifier no client has is not a problem: stored stays null, and the row becomes
            // a creation under that identifier. The name is not tried as a fallback.
            stored = m_clients.byId(cells.id);
            if (stored != nullptr && stored->isDeleted())
                problem(row, heading(clientIdColumn), ImportTexts::inBin());
            key = cells.id;
        } else if (!cells.fields.name.isEmpty()) {
            const QList<const Client*> named = m_clients.liveByName(cells.fields.name);
            // With several clients of one name, the choice of the last has no effect on the data,
            // since the ambiguity below makes the row invalid.
            if (!named.isEmpty())
                stored = named.last();
            if (named.size() > 1)
                problem(row, heading(clientNameColumn), ImportTexts::ambiguousClientName());
            // A name that finds a stored client uses its identifier as key, so a row giving that
            // identifier and a row giving only the name are seen as the same record. For new
            // clients, "Martin" and "MARTIN" both give "name:martin", and the second row is
            // refused.
            key = stored != nullptr ? stored->clientId : QStringLiteral("name:") + cells.fields.name.toLower();
        }
        if (!key.isEmpty()) {
            // A missing key reads as 0, so row numbers must never be 0. The first row keeps its
            // place, and later ones are all reported against it.
            if (const int line = m_seen.value(key); line != 0) {
                const int column = cells.id.isEmpty() ? clientNameColumn : clientIdColumn;
                problem(row, heading(column), ImportTexts::sameRecordAsRow(line));
            } else {
                m_seen.insert(key, row.rowNumber);
            }
        }
        return stored;
    }

    // The stored values for the columns the file lacks.
    ClientFormFields completed(const ClientCells& cells, const Client& stored) const {
        const ClientFormFields held = clientFormFields(stored);
        // A missing column keeps the stored value, whereas a present column with an empty cell
        // clears it. Name and address need no such test, because planClientImport refuses a file
        // without their columns.
        ClientFormFields fields = cells.fields;
        if (!m_columns.has(clientZoneColumn))
            fields.zoneId = held.zoneId;
        if (!m_columns.has(clientVisitColumn))
            fields.visitId = held.visitId;
        if (!m_columns.has(clientPhoneColumn))
            fields.phone = held.phone;
        if (!m_columns.has(clientEmailColumn))
            fields.email = held.email;
        if (!m_columns.has(clientLatitudeColumn))
            fields.latitude = held.latitude;
        if (!m_columns.has(clientLongitudeColumn))
            fields.longitude = held.longitude;
        return fields;
    }

    // Coordinates are compared as parsed values rather than as text, so another way of writing the
    // same number is not a change.
    static bool sameFields(const ClientFormFields& fields, const Client& stored) {
        const ClientFormFields held = clientFormFields(stored);
        return fields.name == held.name && fields.address == held.address && fields.zoneId == held.zoneId &&
               fields.visitId == held.visitId && fields.phone == held.phone && fields.email == held.email &&
               parseCoordinate(fields.latitude) == stored.latitude &&
               parseCoordinate(fields.longitude) == stored.longitude;
    }

    void planUpdate(ImportRow& row, const ClientCells& cells, const Client& stored) {
        const ClientFormFields fields = completed(cells, stored);
        const QString clientId = stored.clientId;
        if (!sameFields(fields, stored)) {
            ClientUpdate update = clientUpdateFromFields(fields, stored);
            // The write runs after planning, when the locals and the planner are gone, so the
            // lambda holds its own copies.
            row.writes.append({ImportTexts::clientWrite(fields.name), [clientId, update](ApiService& api) {
                                   return api.updateClient(clientId, update);
                               }});
        }
        // Locations are only ever added: a stored one that the file does not mention stays as it
        // is.
        for (const QString& description : cells.locations) {
            const QString locationId = generateLocationId(description, clientId);
            bool held = false;
            for (const ClientLocation& location : stored.locations) {
                // Identifiers are compared for locations in the bin, as a new location would reuse
                // the same one; live locations are compared by description and simply need no
                // write.
                if (location.isDeleted() && location.locationId == locationId) {
                    problem(row, heading(clientLocationsColumn), ImportTexts::locationInBin(description));
                    held = true;
                } else if (!location.isDeleted() && sameName(location.description, description)) {
                    held = true;
                }
            }
            if (!held)
                appendLocation(row, clientId, locationId, description);
        }
        // Drops the client update as well when a location is refused. A row with a new phone
        // number and a location in the bin therefore changes nothing, rather than half of what it
        // says.
        if (!row.problems.isEmpty()) {
            row.writes.clear();
            row.action = ImportAction::invalid;
        } else if (row.writes.isEmpty()) {
            row.action = ImportAction::skipIdentical;
        } else {
            row.action = cells.id.isEmpty() ? ImportAction::updateByName : ImportAction::updateById;
        }
    }

    void planCreate(ImportRow& row, const ClientCells& cells) {
        ClientCreate create = clientCreateFromFields(cells.fields);
        // An identifier given in the file is used as it stands; only one generated from the name
        // may get a number added.
        create.clientId = cells.id.isEmpty() ? freeId(create.clientId) : cells.id;
        // Taken at once, so that a later row whose name generates the same identifier gets another
        // one.
        m_takenIds.insert(create.clientId);
        const QString clientId = create.clientId;
        // The client comes first in the list of writes, as the locations after it refer to its
        // identifier.
        row.writes.append({ImportTexts::clientWrite(create.name),
                           [create](ApiService& api) { return sendCreate(api, create); }});
        for (const QString& description : cells.locations)
            appendLocation(row, clientId, generateLocationId(description, clientId), description);
        row.action = ImportAction::create;
    }

    static void appendLocation(ImportRow& row, const QString& clientId, const QString& locationId,
                               const QString& description) {
        const ClientLocationCreate create{locationId, clientId, description};
        row.writes.append({ImportTexts::locationWrite(description),
                           [clientId, create](ApiService& api) { return sendLocation(api, clientId, create); }});
    }

    // The id a name gives, with "-2", "-3" … when a stored client or an
    // earlier row of the file has it.
    QString freeId(const QString& generated) const {
        if (!m_takenIds.contains(generated))
            return generated;
        // Ends because the set is finite: with "martin" and "martin-2" taken, the result is
        // "martin-3".
        for (int n = 2;; ++n) {
            const QString candidate = generated + QLatin1Char('-') + QString::number(n);
            if (!m_takenIds.contains(candidate))
                return candidate;
        }
    }

    const ClientImportContext& m_context;
    const UnknownValueChoices& m_choices;
    ColumnMatch m_columns;
    QStringList m_header;
    ClientLookup m_clients;
    // Stored identifiers plus those of the creations planned so far.
    QSet<QString> m_takenIds;
    // In the order the values first appear in the file.
    QList<UnknownValue> m_unknown;
    // Who named a record first: client id or "name:" + lower-cased name → file line.
    QHash<QString, int> m_seen;
};

} // namespace

ImportPlan planClientImport(const CsvTable& table, const ClientImportContext& context,
                             const UnknownValueChoices& choices) {
    ImportPlan plan;
    // A table that could not be read gives a plan with the error alone and no rows.
    if (!table.error.isEmpty()) {
        plan.fileError = table.error;
        return plan;
    }
    ClientPlanner planner(table, context, choices);
    // Set before the check for required columns, so a misspelt heading is reported along with the
    // column it leaves missing.
    plan.unknownColumns = planner.columns().unknown;
    // Stops at the first missing column, before any row is planned; without these two, every row
    // would fail for the same reason.
    for (const int required : {clientNameColumn, clientAddressColumn}) {
        if (!planner.columns().has(required)) {
            plan.fileError = ImportTexts::missingColumn(columnHeading(clientCsvColumns().at(required)));
            return plan;
        }
    }
    plan.rows.reserve(table.records.size());
    for (const CsvRecord& record : table.records)
        plan.rows.append(planner.plan(record));
    // Read only after the loop, since planning the rows is what collects the values.
    plan.unknownValues = planner.unknownValues();
    return plan;
}
