/*
 * Holds the state behind the machine form and tells the view about it through signals. The
 * constructor copies the choices of an edited machine, load() fetches the lists and checks those
 * choices against them, and the setters change a choice and emit changed(). The serial text stays
 * with the view, which passes it to checkSerial() and again to save(). Requests run through
 * m_tasks, and their results reach the members only after the wait has ended.
 */
#include "domain/machines/machine_form_controller.h"

#include "domain/api/api_service.h"
#include "domain/machines/machine_texts.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/request_group.h"

#include <algorithm>
#include <stdexcept>

// m_editMode and m_knowsSerial are computed from m_machine, not from the moved-from options. That
// works because m_machine is declared before them and so is initialised first.
MachineFormController::MachineFormController(ApiService* api, Options options, QObject* parent)
    : QObject(parent), m_api(api), m_loadState(new LoadState(this)), m_machine(std::move(options.machine)),
      m_existingSerials(std::move(options.existingSerials)), m_loadSerials(options.loadSerials),
      m_editMode(m_machine.has_value()), m_knowsSerial(initialKnowsSerial(m_machine)) {
    if (m_machine) {
        m_type = m_machine->machineTypeId;
        m_client = m_machine->clientId;
        m_location = m_machine->locationId;
        // Lets the first load check the stored serial before anything has been typed.
        m_lastTyped = m_machine->serialNumber;
    }
}

MachineFormController::~MachineFormController() = default;

QString MachineFormController::generatedUid() const {
    return getGeneratedUid(m_location, m_type);
}

QList<ChoiceEntry> MachineFormController::machineTypeItems() const {
    return buildMachineTypeItems(m_machineTypes, m_type);
}

QList<ChoiceEntry> MachineFormController::clientItems() const {
    return buildClientItems(m_clients, m_client);
}

QList<ChoiceEntry> MachineFormController::locationItems() const {
    // A location is only offered among its client's: one that client lacks
    // was cleared at load.
    QList<ChoiceEntry> items = buildLocationItems(m_availableLocations, m_location);
    // buildLocationItems() adds a choice it cannot find under its bare identifier. That entry is
    // taken out again here, so an edited machine's location is not offered until its client's
    // locations have been loaded.
    if (m_location && std::none_of(m_availableLocations.cbegin(), m_availableLocations.cend(),
                                   [&](const ClientLocation& l) { return l.locationId == *m_location; }))
        items.removeIf([&](const ChoiceEntry& e) { return e.id == *m_location; });
    return items;
}

void MachineFormController::setKnowsSerial(bool knows) {
    if (m_knowsSerial == knows)
        return;
    m_knowsSerial = knows;
    Q_EMIT changed();
}

void MachineFormController::setMachineType(const std::optional<QString>& id) {
    if (m_type == id)
        return;
    m_type = id;
    Q_EMIT changed();
}

// Has no early return for an unchanged id: choosing the same client again also clears the location
// and emits changed().
void MachineFormController::setClient(const std::optional<QString>& id) {
    m_client = id;
    m_location.reset();
    updateAvailableLocations();
    Q_EMIT changed();
}

void MachineFormController::setLocation(const std::optional<QString>& id) {
    if (m_location == id)
        return;
    m_location = id;
    Q_EMIT changed();
}

void MachineFormController::checkSerial(const QString& typed) {
    // Kept so that load() can repeat the check once the serials in use have arrived.
    m_lastTyped = typed;
    const std::optional<QString> edited =
        m_machine ? std::optional<QString>(m_machine->serialNumber) : std::nullopt;
    const std::optional<QString> duplicate = checkSerialDuplicate(typed, m_existingSerials, edited);
    // Typing emits changed() only when the warning appears, disappears or names another serial,
    // not at every keystroke.
    if (duplicate == m_duplicateSerial)
        return;
    m_duplicateSerial = duplicate;
    Q_EMIT changed();
}

// Looks up the chosen client's locations and drops a chosen location that is not among them. A
// location in the bin still counts as present, since only the identifier is compared.
void MachineFormController::updateAvailableLocations() {
    m_availableLocations = availableLocations(m_clients, m_client);
    if (m_location && std::none_of(m_availableLocations.cbegin(), m_availableLocations.cend(),
                                   [&](const ClientLocation& l) { return l.locationId == *m_location; }))
        m_location.reset();
}

void MachineFormController::reload() {
    m_tasks.start(load());
}

QCoro::Task<> MachineFormController::load() {
    LoadState::Load load = m_loadState->startLoad();
    // The replies land in locals first, so a failed or outdated load leaves the form's lists as
    // they were.
    std::optional<QList<MachineType>> types;
    std::optional<QList<Client>> clients;
    std::optional<QList<Machine>> machines;
    try {
        if (m_api == nullptr)
            throw std::runtime_error("No API client");
        RequestGroup group;
        co_await m_tasks.guard([&] {
            group.add(m_api->getMachineTypes(), &types);
            group.add(m_api->getClients(), &clients);
            if (m_loadSerials)
                group.add(m_api->getMachines(), &machines);
            return group.wait();
        });
    } catch (const TaskCancelled&) {
        // Cancellation has to be caught before the general handler, which would otherwise report
        // it as a failed load.
        throw;
    } catch (...) {
        load.fail(std::current_exception());
        co_return;
    }
    // A load that is no longer current stops here, before it can overwrite the lists.
    if (!load.isCurrent())
        co_return;
    m_machineTypes = std::move(*types);
    m_clients = std::move(*clients);
    // Empty unless m_loadSerials asked for the machines; the serials given in the options then
    // stay in use.
    if (machines) {
        m_existingSerials.clear();
        for (const Machine& machine : *machines)
            m_existingSerials.append(machine.serialNumber);
    }
    // Without a client the available list would come out empty and the machine's stored location
    // would be cleared, so it is left alone.
    if (m_client)
        updateAvailableLocations();
    const std::optional<QString> edited =
        m_machine ? std::optional<QString>(m_machine->serialNumber) : std::nullopt;
    m_duplicateSerial = checkSerialDuplicate(m_lastTyped, m_existingSerials, edited);
    load.succeed();
    Q_EMIT changed();
}

void MachineFormController::startSave(const QString& typed) {
    m_tasks.start(runSave(typed));
}

// Takes the text by value: the coroutine may outlive the string that startSave() was given by
// reference.
QCoro::Task<> MachineFormController::runSave(QString typed) {
    co_await save(std::move(typed));
}

QCoro::Task<bool> MachineFormController::save(QString typed) {
    if (m_saving)
        co_return false;
    // Set before the first suspension, so a second call during the request returns false without
    // sending anything.
    m_saving = true;
    Q_EMIT changed();
    const QString serial = serialToSend(m_knowsSerial, typed, generatedUid());
    // What is sent is what the form showed when Save was pressed.
    const std::optional<QString> type = m_type;
    const std::optional<QString> client = m_client;
    const std::optional<QString> location = m_location;
    const bool edit = m_editMode;
    std::optional<Machine> written;
    try {
        if (m_api == nullptr)
            throw std::runtime_error("No API client");
        if (edit) {
            MachineUpdate update{serial, type, client, location};
            // The request is addressed by the serial the machine had when the form opened, while
            // the new one travels in the body. Changing "A1" to "B2" updates "A1" with
            // serial_number "B2".
            co_await m_tasks.guard([&] { return m_api->updateMachine(m_machine->serialNumber, update); });
            // The written record is put together from the stored machine and the values sent, so
            // the pending serial and the deletion mark keep their earlier values. A create takes
            // the record the call returns instead.
            Machine updated = *m_machine;
            updated.serialNumber = serial;
            updated.machineTypeId = type;
            updated.clientId = client;
            updated.locationId = location;
            written = std::move(updated);
        } else {
            MachineCreate create{serial, type, client, location};
            written = co_await m_tasks.guard([&] { return m_api->createMachine(create); });
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // Cleared before the signals, so a listener that reads isSaving() or saves again finds the
        // form free.
        m_saving = false;
        Q_EMIT changed();
        Q_EMIT noticeRequested(AppSharedLocalizations::error() + QStringLiteral(": ") +
                                   failureText(std::current_exception()),
                               true);
        co_return false;
    }
    m_saving = false;
    Q_EMIT noticeRequested(edit ? MachineTexts::updatedSuccessfully() : MachineTexts::createdSuccessfully(), false);
    // m_machine is not changed by a save, so this is still the serial the update was addressed to,
    // which lets a listener find the old entry after a rename.
    Q_EMIT saved(edit ? m_machine->serialNumber : QString(), *written);
    co_return true;
}
