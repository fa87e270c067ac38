/*
 * Keeps the clients, zones and visit definitions fetched from the API, derives the filtered list
 * to show, and tracks which client form is open. Both load and refresh fetch the three lists into
 * locals and publish them together, after which recompute rebuilds m_shown and emits changed. The
 * counter m_refreshes lets a refresh notice that it has been overtaken. A confirmed deletion or
 * stored client is applied to m_allClients at once and then followed by a quiet refresh. The form
 * state is a selected id or the creating flag, and its changes are told through formChanged.
 */
#include "domain/clients/clients_list_controller.h"

#include "domain/api/api_service.h"
#include "domain/clients/clients_list_rules.h"
#include "domain/clients/clients_texts.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"

#include <QDateTime>
#include <algorithm>

ClientsListController::ClientsListController(ApiService* api, QObject* parent)
    : QObject(parent), m_api(api), m_loadState(new LoadState(this)) {}

std::optional<Client> ClientsListController::shownClient(const QString& clientId) const {
    // Searches the filtered list, so a client hidden by the search text or zone filter is not
    // found here, although selectedClient would still find it.
    const auto found = std::find_if(m_shown.cbegin(), m_shown.cend(),
                                    [&](const Client& client) { return client.clientId == clientId; });
    if (clientId.isEmpty() || found == m_shown.cend())
        return std::nullopt;
    return *found;
}

void ClientsListController::setSearchText(const QString& text) {
    if (text == m_search)
        return;
    m_search = text;
    recompute();
}

void ClientsListController::setZoneFilter(const std::optional<QString>& zoneId) {
    if (zoneId == m_zoneFilter)
        return;
    m_zoneFilter = zoneId;
    recompute();
}

QString ClientsListController::detailLine(const Client& client) const {
    return getZoneName(client.zoneId, m_zones) + QStringLiteral(" • ") +
           visitFrequencyText(client.visitId, m_visits);
}

// Looks through all clients rather than the shown ones, so typing a search that hides the selected
// client does not take it away from the open form. The result is empty once a refresh no longer
// brings that id, even though m_selectedId is still set.
std::optional<Client> ClientsListController::selectedClient() const {
    if (!m_selectedId)
        return std::nullopt;
    const auto found = std::find_if(m_allClients.cbegin(), m_allClients.cend(),
                                    [&](const Client& client) { return client.clientId == *m_selectedId; });
    if (found == m_allClients.cend())
        return std::nullopt;
    return *found;
}

QString ClientsListController::formIdentity() const {
    if (m_selectedId)
        return *m_selectedId;
    return m_creating ? QStringLiteral("new") : QString();
}

bool ClientsListController::toggleClient(const QString& clientId) {
    if (!shownClient(clientId))
        return false;
    // Choosing the client that is already open closes its form; choosing another switches straight
    // to it with a single formChanged.
    if (m_selectedId == clientId) {
        closeForm();
        return true;
    }
    m_selectedId = clientId;
    m_creating = false;
    Q_EMIT formChanged();
    return true;
}

void ClientsListController::startCreating() {
    m_selectedId.reset();
    m_creating = true;
    Q_EMIT formChanged();
}

void ClientsListController::closeForm() {
    if (!isFormOpen())
        return;
    m_selectedId.reset();
    m_creating = false;
    Q_EMIT formChanged();
}

void ClientsListController::reload() {
    m_tasks.start(load());
}

QCoro::Task<> ClientsListController::load() {
    if (m_api == nullptr)
        co_return;
    LoadState::Load load = m_loadState->startLoad();
    ++m_refreshes; // a quiet refresh already running would publish older lists
    // One after the other, as the list needs all three.
    std::optional<QList<Client>> clients = co_await load.run(m_tasks, [&] { return m_api->getClients(); });
    // An empty result ends the load before any member is touched, so the previous lists stay whole
    // instead of mixing new clients with old zones.
    if (!clients)
        co_return;
    std::optional<QList<Zone>> zones = co_await load.run(m_tasks, [&] { return m_api->getZones(); });
    if (!zones)
        co_return;
    std::optional<QList<VisitDefinition>> visits =
        co_await load.run(m_tasks, [&] { return m_api->getVisitDefinitions(); });
    if (!visits)
        co_return;
    m_allClients = std::move(*clients);
    m_zones = std::move(*zones);
    m_visits = std::move(*visits);
    // Has to run between taking over the new zones and recompute, or the list would be filtered
    // once more by a zone that no longer exists.
    dropUnknownZoneFilter();
    recompute();
    load.succeed();
}

void ClientsListController::refreshQuietly() {
    m_tasks.start(refresh());
}

QCoro::Task<> ClientsListController::refresh() {
    if (m_api == nullptr)
        co_return;
    // Each run takes its own number: if this one holds 5 and another starts, the counter becomes 6
    // and this one drops its results when it finishes.
    const quint64 generation = ++m_refreshes;
    QList<Client> clients;
    QList<Zone> zones;
    QList<VisitDefinition> visits;
    try {
        clients = co_await m_tasks.guard([&] { return m_api->getClients(); });
        zones = co_await m_tasks.guard([&] { return m_api->getZones(); });
        visits = co_await m_tasks.guard([&] { return m_api->getVisitDefinitions(); });
    } catch (const TaskCancelled&) {
        // Cancellation is passed on, as the catch-all below would otherwise treat it as an
        // ordinary failure and end the coroutine normally.
        throw;
    } catch (...) {
        co_return; // quiet: the lists stay as they were
    }
    // A newer load or refresh has the fresher lists.
    if (generation != m_refreshes || m_loadState->isLoading())
        co_return;
    m_allClients = std::move(clients);
    m_zones = std::move(zones);
    m_visits = std::move(visits);
    dropUnknownZoneFilter();
    recompute();
}

// The id is taken by value because the coroutine uses it again after waiting for the server, when
// a caller's string may be gone.
QCoro::Task<bool> ClientsListController::deleteClient(QString clientId) {
    if (m_api == nullptr)
        co_return false;
    try {
        co_await m_tasks.guard([&] { return m_api->deleteClient(clientId); });
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        Q_EMIT noticeRequested(failedActionNotice(std::current_exception()), true);
        co_return false;
    }
    if (m_selectedId == clientId)
        closeForm();
    // The server bins it: until the refresh brings its own date, it is
    // marked here, so it still counts in the header but is no longer shown.
    for (Client& client : m_allClients) {
        // A client that already has a bin date keeps it; only an unset one gets the local time in
        // UTC.
        if (client.clientId == clientId && !client.deletedAt)
            client.deletedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    }
    recompute();
    refreshQuietly();
    Q_EMIT noticeRequested(ClientsTexts::clientDeleted(), false);
    co_return true;
}

void ClientsListController::applyStoredClient(const Client& client) {
    const auto found = std::find_if(m_allClients.begin(), m_allClients.end(),
                                    [&](const Client& listed) { return listed.clientId == client.clientId; });
    if (found != m_allClients.end())
        *found = client;
    else
        m_allClients.append(client);
    recompute();
    // Starting a refresh also raises m_refreshes, so one begun before this write cannot put the
    // older client back when it finishes.
    refreshQuietly();
}

void ClientsListController::dropUnknownZoneFilter() {
    if (m_zoneFilter && std::none_of(m_zones.cbegin(), m_zones.cend(),
                                     [this](const Zone& zone) { return zone.zoneId == *m_zoneFilter; }))
        m_zoneFilter.reset();
}

// The index depends on the clients alone, the order on the clients and the filter. Typing a letter
// therefore redoes only the order, while a changed name redoes both.
void ClientsListController::recompute() {
    const ClientFilter filter{m_search, m_zoneFilter};
    // A reload that brings the same names, addresses, zones and bin marks in
    // the same order (the usual refresh) keeps the index and the order
    // already worked out; a keystroke keeps the index.
    const bool sameInputs = sameFilterInputs(m_ordered.from, m_allClients);
    if (!sameInputs)
        m_ordered.index = ClientSearchIndex::of(m_allClients);
    if (!(sameInputs && m_ordered.filter == filter))
        m_ordered.order = filteredClientOrder(m_allClients, m_ordered.index, filter);
    // Stored together with the index and order they belong to, since the next call compares
    // against them to decide what can be reused.
    m_ordered.from = m_allClients;
    m_ordered.filter = filter;
    QList<Client> shown;
    shown.reserve(m_ordered.order.size());
    // The order holds positions in m_allClients, not copies. The shown list is rebuilt even when
    // the order is reused, so a client whose phone alone changed still appears with its new data.
    for (const qsizetype i : std::as_const(m_ordered.order))
        shown.append(m_allClients[i]);
    m_shown = std::move(shown);
    Q_EMIT changed();
}
