/*
 * Turns a parsed machines file and the stored records into a preview, without sending anything.
 * planMachineImport gives up on a table with an error or without the serial column; otherwise one
 * MachinePlanner takes the records in file order, since it remembers the serials of earlier rows.
 * For each record it resolves type, client and location, settles the serial and ends in create,
 * update, skip or invalid. The writes are functions called later, so they hold copies of their
 * data.
 */
#include "domain/import/machine_import_plan.h"

#include "domain/api/api_service.h"
#include "domain/import/client_lookup.h"
#include "domain/import/import_cells.h"
#include "domain/import/import_columns.h"
#include "domain/import/import_texts.h"
#include "domain/machines/machine_export.h"
#include "shared/utils/identifiers.h"

#include <QHash>

namespace {

// Started before the first suspension, outside the await (see the clients' plan).
QCoro::Task<> sendCreate(ApiService& api, const MachineCreate& create) {
    // `create` refers to data held by the caller, which may be gone once this coroutine has
    // suspended, so it is read here and not after the await.
    QCoro::Task<Machine> request = api.createMachine(create);
    co_await std::move(request);
}

class MachinePlanner {
public:
    MachinePlanner(const CsvTable& table, const MachineImportContext& context)
        : m_context(context), m_columns(matchColumns(table.header, machineCsvColumns())), m_header(table.header),
          m_clients(context.clients) {
        // The hash points into context.machines, so the context has to outlive the planner and
        // stay unchanged. Should two machines share a serial, the later one is kept.
        for (const Machine& machine : context.machines)
            m_bySerial.insert(machine.serialNumber, &machine);
    }

    const ColumnMatch& columns() const { return m_columns; }

    ImportRow plan(const CsvRecord& record) {
        ImportRow row;
        row.rowNumber = record.rowNumber;
        // An empty column marks a problem of the whole row. Checking goes on after a problem, so
        // the preview can show several at once.
        if (record.unterminatedQuote)
            row.problems.append({QString(), ImportTexts::unterminatedQuote()});
        // Only surplus cells are refused here; a row shorter than the header passes this check.
        if (record.fields.size() > m_header.size())
            row.problems.append({QString(), ImportTexts::extraCells()});
        const QStringList& fields = record.fields;
        const std::optional<QString> typeId = machineType(fields, row);
        // The client comes before the location, which is searched among that client's locations.
        const Client* client = this->client(fields, row);
        const std::optional<QString> locationId = location(fields, client, row);
        QString serial = m_columns.cell(fields, machineSerialColumn);
        // The default type only helps to build the serial; the type that is sent stays unset.
        if (serial.isEmpty())
            serial = generateMachineUid(locationId, typeId.value_or(QStringLiteral("mt-default")));
        row.label = serial;
        // Zero means not seen yet, so row numbers have to start above it. The first row keeps the
        // serial even if it is invalid itself, and a third use still points to the first.
        if (const int line = m_seen.value(serial); line != 0)
            row.problems.append({heading(machineSerialColumn), ImportTexts::duplicateSerial(serial, line)});
        else
            m_seen.insert(serial, row.rowNumber);
        const Machine* stored = m_bySerial.value(serial);
        if (stored != nullptr && stored->isDeleted())
            row.problems.append({heading(machineSerialColumn), ImportTexts::inBin()});
        // Has to come before any write is added, so that an invalid row sends nothing.
        if (!row.problems.isEmpty()) {
            row.action = ImportAction::invalid;
            return row;
        }
        const std::optional<QString> clientId =
            client != nullptr ? std::optional<QString>(client->clientId) : std::nullopt;
        if (stored == nullptr) {
            // Captured by copy below, because the function runs after this method has returned.
            const MachineCreate create{serial, typeId, clientId, locationId};
            row.writes.append({ImportTexts::machineWrite(serial),
                               [create](ApiService& api) { return sendCreate(api, create); }});
            row.action = ImportAction::create;
            return row;
        }
        // What the file does not say stays as stored.
        MachineUpdate update{serial, typeId, clientId, locationId};
        // Asks whether the file has the column, not whether the cell is filled: an empty cell
        // under an existing heading leaves the reference unset in the update, while a missing
        // column keeps the stored one.
        if (!hasReference(machineTypeColumn, machineTypeIdColumn))
            update.machineTypeId = stored->machineTypeId;
        if (!hasReference(machineClientColumn, machineClientIdColumn))
            update.clientId = stored->clientId;
        if (!hasReference(machineLocationColumn, machineLocationIdColumn))
            update.locationId = stored->locationId;
        // Compared after the stored values are filled in, so for a stored machine a file with only
        // the serial column gives skipIdentical.
        if (update.machineTypeId == stored->machineTypeId && update.clientId == stored->clientId &&
            update.locationId == stored->locationId) {
            row.action = ImportAction::skipIdentical;
            return row;
        }
        row.writes.append({ImportTexts::machineWrite(serial),
                           [serial, update](ApiService& api) { return api.updateMachine(serial, update); }});
        row.action = ImportAction::updateById;
        return row;
    }

private:
    // Translates the column constant into its place in this file's header, so that a problem shows
    // the heading as the user wrote it.
    QString heading(int column) const { return m_header.value(m_columns.positions.value(column)).trimmed(); }

    bool hasReference(int nameColumn, int idColumn) const {
        return m_columns.has(nameColumn) || m_columns.has(idColumn);
    }

    // The id cell when it is filled, else the name cell; the column to
    // blame with it.
    std::pair<QString, int> reference(const QStringList& fields, int nameColumn, int idColumn) const {
        // A filled id wins and the name is then not even compared. The returned column also tells
        // the callers whether to match by id or by name.
        const QString id = m_columns.cell(fields, idColumn);
        if (!id.isEmpty())
            return {id, idColumn};
        return {nameWithoutMarks(m_columns.cell(fields, nameColumn)), nameColumn};
    }

    std::optional<QString> machineType(const QStringList& fields, ImportRow& row) const {
        const auto [text, column] = reference(fields, machineTypeColumn, machineTypeIdColumn);
        // An empty reference is allowed and adds no problem. The caller gets the same empty result
        // for an unknown type, and only row.problems tells the two apart.
        if (text.isEmpty())
            return std::nullopt;
        for (const MachineType& type : m_context.machineTypes) {
            if (column == machineTypeIdColumn ? type.machineTypeId == text : sameName(type.name, text))
                return type.machineTypeId;
        }
        row.problems.append({heading(column), ImportTexts::unknownType(text)});
        return std::nullopt;
    }

    const Client* client(const QStringList& fields, ImportRow& row) const {
        const auto [text, column] = reference(fields, machineClientColumn, machineClientIdColumn);
        if (text.isEmpty())
            return nullptr;
        const Client* found = nullptr;
        qsizetype count = 0;
        if (column == machineClientIdColumn) {
            found = m_clients.byId(text);
            count = found != nullptr ? 1 : 0;
        } else {
            const QList<const Client*> named = m_clients.liveByName(text);
            found = named.isEmpty() ? nullptr : named.last();
            count = named.size();
        }
        if (count == 1 && !found->isDeleted())
            return found;
        // Several namesakes are ambiguous, a single deleted client is in the bin, and no match is
        // unknown. The count is tested first because `found` is also set when there are several.
        row.problems.append({heading(column), count > 1 ? ImportTexts::ambiguousClientName()
                                              : found != nullptr ? ImportTexts::inBin()
                                                                 : ImportTexts::unknownClient(text)});
        return nullptr;
    }

    std::optional<QString> location(const QStringList& fields, const Client* client, ImportRow& row) const {
        const auto [text, column] = reference(fields, machineLocationColumn, machineLocationIdColumn);
        if (text.isEmpty())
            return std::nullopt;
        // A null client means either an empty cell or a refused one. The row is invalid in the
        // second case anyway, so no further problem is added.
        if (client == nullptr) {
            // Already refused when the client cell was invalid.
            if (row.problems.isEmpty())
                row.problems.append({heading(column), ImportTexts::locationWithoutClient()});
            return std::nullopt;
        }
        for (const ClientLocation& location : client->locations) {
            // A deleted location is passed over, so a live one with the same description can still
            // match.
            if (location.isDeleted())
                continue;
            if (column == machineLocationIdColumn ? location.locationId == text
                                                  : sameName(location.description, text))
                return location.locationId;
        }
        row.problems.append({heading(column), ImportTexts::unknownLocation(text)});
        return std::nullopt;
    }

    const MachineImportContext& m_context;
    ColumnMatch m_columns;
    QStringList m_header;
    ClientLookup m_clients;
    QHash<QString, const Machine*> m_bySerial;
    QHash<QString, int> m_seen; // serial → the file line that gave it first
};

} // namespace

ImportPlan planMachineImport(const CsvTable& table, const MachineImportContext& context) {
    ImportPlan plan;
    if (!table.error.isEmpty()) {
        plan.fileError = table.error;
        return plan;
    }
    MachinePlanner planner(table, context);
    // Set before the serial check, so the ignored columns are reported even when that check fails.
    plan.unknownColumns = planner.columns().unknown;
    // The heading is required although single serial cells may be empty.
    if (!planner.columns().has(machineSerialColumn)) {
        plan.fileError = ImportTexts::missingColumn(columnHeading(machineCsvColumns().at(machineSerialColumn)));
        return plan;
    }
    plan.rows.reserve(table.records.size());
    // File order matters: the first row with a serial keeps it and later ones are refused.
    for (const CsvRecord& record : table.records)
        plan.rows.append(planner.plan(record));
    return plan;
}
