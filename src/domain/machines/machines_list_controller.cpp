/*
 * Keeps the loaded machines, derives the shown list from them through the filters, and tracks
 * which machine the form holds. A load replaces machines and references together; filter changes,
 * deletions and saves recompute the shown list and emit changed(). Deleting and saving first
 * adjust the local list, then start a reload that replaces it with the server's answer. The form's
 * machine is a separate copy, which a load leaves as it is.
 */
#include "domain/machines/machines_list_controller.h"

#include "domain/api/api_service.h"
#include "domain/l10n/app_localizations.h"
#include "domain/machines/machine_texts.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"
#include "shared/l10n/app_shared_localizations.h"
#include "shared/utils/request_group.h"

#include <algorithm>
#include <stdexcept>

MachinesListController::MachinesListController(ApiService* api, QObject* parent)
    : QObject(parent), m_api(api), m_loadState(new LoadState(this)) {}

MachinesListController::~MachinesListController() = default;

// Returns a copy, so the result stays valid when a later load or filter change replaces m_shown.
// Searches only the filtered list: a loaded machine hidden by a filter is not found.
std::optional<Machine> MachinesListController::shownMachine(const QString& serial) const {
    for (const Machine& machine : m_shown) {
        if (machine.serialNumber == serial)
            return machine;
    }
    return std::nullopt;
}

QStringList MachinesListController::existingSerials() const {
    QStringList serials;
    serials.reserve(m_machines.size());
    for (const Machine& machine : m_machines)
        serials.append(machine.serialNumber);
    return serials;
}

// An unchanged text returns early, sparing a recomputation and a changed() signal; the other two
// setters do the same.
void MachinesListController::setSearchText(const QString& text) {
    if (m_filters.searchText == text)
        return;
    m_filters.searchText = text;
    applyFilters();
}

void MachinesListController::setClientFilter(const std::optional<QString>& clientId) {
    if (m_filters.clientId == clientId)
        return;
    m_filters.clientId = clientId;
    applyFilters();
}

void MachinesListController::setMachineTypeFilter(const std::optional<QString>& machineTypeId) {
    if (m_filters.machineTypeId == machineTypeId)
        return;
    m_filters.machineTypeId = machineTypeId;
    applyFilters();
}

void MachinesListController::applyFilters() {
    m_shown = applyMachineFilters(m_machines, m_filters);
    Q_EMIT changed();
}

// Looks the ids up in m_refs, so it must run after the references are replaced and before the list
// is filtered. Otherwise a filter on a vanished client would stay active.
void MachinesListController::dropVanishedFilters() {
    if (m_filters.clientId && m_refs.client(*m_filters.clientId) == nullptr)
        m_filters.clientId.reset();
    if (m_filters.machineTypeId && m_refs.machineType(*m_filters.machineTypeId) == nullptr)
        m_filters.machineTypeId.reset();
}

std::optional<QString> MachinesListController::selectedSerial() const {
    return m_selected ? std::optional<QString>(m_selected->serialNumber) : std::nullopt;
}

QString MachinesListController::formIdentity() const {
    if (m_adding)
        return QStringLiteral("new");
    return selectedSerial().value_or(QString());
}

// Single point of change for the form's state. formChanged() goes out only when the identity
// differs: going from "A12" to "A12" is silent, even if the machine's other fields changed.
void MachinesListController::setForm(std::optional<Machine> selected, bool adding) {
    const QString before = formIdentity();
    m_selected = std::move(selected);
    m_adding = adding;
    if (formIdentity() != before)
        Q_EMIT formChanged();
}

void MachinesListController::startAdding() {
    setForm(std::nullopt, true);
}

bool MachinesListController::toggleMachine(const QString& serial) {
    // Looked up before the open form is considered, so a tap on a card no longer shown cannot
    // close the form either.
    std::optional<Machine> machine = shownMachine(serial);
    if (!machine)
        return false;
    if (m_selected && m_selected->serialNumber == serial)
        setForm(std::nullopt, false);
    else
        setForm(std::move(machine), false);
    return true;
}

void MachinesListController::closeForm() {
    setForm(std::nullopt, false);
}

void MachinesListController::reload() {
    m_tasks.start(load());
}

QCoro::Task<> MachinesListController::load() {
    LoadState::Load load = m_loadState->startLoad();
    // Results land in locals first, so a failed or superseded load leaves the current list and
    // references untouched.
    std::optional<QList<Machine>> machines;
    std::optional<QList<MachineType>> types;
    std::optional<QList<Client>> clients;
    try {
        if (m_api == nullptr)
            throw std::runtime_error("No API client");
        RequestGroup group;
        co_await m_tasks.guard([&] {
            group.add(m_api->getMachines(), &machines);
            group.add(m_api->getMachineTypes(), &types);
            group.add(m_api->getClients(), &clients);
            return group.wait();
        });
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        load.fail(std::current_exception());
        co_return;
    }
    // Another load may have started during the wait; the outdated answer is dropped without any
    // signal.
    if (!load.isCurrent())
        co_return;
    // Data, references, filters and shown list are all in place before succeed() and the signals,
    // so listeners read one consistent state.
    m_machines = std::move(*machines);
    m_refs = MachineReferences(std::move(*types), std::move(*clients));
    dropVanishedFilters();
    m_shown = applyMachineFilters(m_machines, m_filters);
    load.succeed();
    Q_EMIT loaded();
    Q_EMIT changed();
}

QCoro::Task<> MachinesListController::deleteMachine(QString serial) {
    // One deletion at a time: a second request during the wait ends here without a notice.
    if (m_deleting)
        co_return;
    // This copy is what the code after the wait relies on, since a load finishing meanwhile may
    // replace m_shown.
    const std::optional<Machine> machine = shownMachine(serial);
    if (!machine) {
        Q_EMIT noticeRequested(AppLocalizations::noLongerListed(), false);
        co_return;
    }
    m_deleting = true;
    try {
        if (m_api == nullptr)
            throw std::runtime_error("No API client");
        co_await m_tasks.guard([&] { return m_api->deleteMachine(machine->serialNumber); });
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // Cleared before the notice, so the user can try again; list and form stay as they were.
        m_deleting = false;
        Q_EMIT noticeRequested(AppSharedLocalizations::error() + QStringLiteral(": ") +
                                   failureText(std::current_exception()),
                               true);
        co_return;
    }
    m_deleting = false;
    // Checked after the wait, because the user may have opened another machine meanwhile, and that
    // form must stay open.
    if (m_selected && m_selected->serialNumber == machine->serialNumber)
        closeForm();
    // Gone from the list now; the server may also have moved others.
    m_machines.erase(std::remove_if(m_machines.begin(), m_machines.end(),
                                    [&](const Machine& m) { return m.serialNumber == machine->serialNumber; }),
                     m_machines.end());
    applyFilters();
    Q_EMIT noticeRequested(MachineTexts::itemDeleted(), false);
    reload();
}

void MachinesListController::machineSaved(const QString& previousSerial, const Machine& saved) {
    // A changed serial must be found under its old value: with "uid:7" saved as "A12", the entry
    // "uid:7" is overwritten in place and keeps its position. For a new machine the saved serial
    // is searched, so one already listed is replaced rather than doubled; otherwise it is
    // appended.
    const QString replaced = previousSerial.isEmpty() ? saved.serialNumber : previousSerial;
    const auto it = std::find_if(m_machines.begin(), m_machines.end(),
                                 [&](const Machine& m) { return m.serialNumber == replaced; });
    if (it != m_machines.end())
        *it = saved;
    else
        m_machines.append(saved);
    closeForm();
    applyFilters();
    reload();
}
