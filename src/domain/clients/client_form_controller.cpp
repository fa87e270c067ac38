/*
 * Keeps the state behind a client form and writes it to the server. m_stored is the client as the
 * server is last known to hold it, while m_locations is the list the form shows. With
 * LocationWriting::onSave, setRow() and removeRow() edit that list locally and save() sends the
 * client first and then the differences; with atOnce, addLocation(), renameLocation() and
 * removeLocation() send their change immediately if the client already has an identifier. These
 * requests are turned away while isWriting() holds, and a successful one updates m_stored and
 * announces it through clientStored.
 */
#include "domain/clients/client_form_controller.h"

#include "domain/api/api_service.h"
#include "domain/clients/clients_texts.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"
#include "shared/utils/identifiers.h"

#include <algorithm>

// Works out the stored client locally, as save() gets no record back to use from an update.
// Starting from a copy keeps what the update doesn't carry: identifier, locations, machine counts.
Client clientAfterUpdate(const Client& stored, const ClientUpdate& update) {
    Client client = stored;
    client.name = update.name;
    client.address = update.address;
    // Taken over even when none. That matches the server only if the value was none before or the
    // update carried its clear flag.
    client.zoneId = update.zoneId;
    client.visitId = update.visitId;
    // An unset phone or e-mail was left out of the update: the server keeps it.
    if (update.phone)
        client.phone = update.phone->isEmpty() ? std::nullopt : update.phone;
    if (update.email)
        client.email = update.email->isEmpty() ? std::nullopt : update.email;
    client.latitude = update.latitude;
    client.longitude = update.longitude;
    return client;
}

// m_client stays as the form was opened, while m_stored begins as its copy and moves on with each
// write. The copy relies on m_client being declared before m_stored, since members are initialised
// in declaration order.
ClientFormController::ClientFormController(ApiService* api, std::optional<Client> client,
                                           LocationWriting writing, QObject* parent)
    : QObject(parent), m_api(api), m_loadState(new LoadState(this)), m_writing(writing),
      m_client(std::move(client)), m_stored(m_client) {
    if (m_client) {
        m_locations = locationItems(m_client->locations);
        // The route page keeps the client's order.
        if (m_writing == LocationWriting::atOnce)
            sortLocations(m_locations);
    }
    connect(m_loadState, &LoadState::changed, this, &ClientFormController::changed);
}

bool ClientFormController::isLoading() const {
    return m_loadState->isLoading();
}

// Built from m_client and not m_stored, so a save in between doesn't shift the values the form was
// opened with.
ClientFormFields ClientFormController::openedFields() const {
    return m_client ? clientFormFields(*m_client) : ClientFormFields{};
}

void ClientFormController::fail(std::exception_ptr failure) {
    Q_EMIT noticeRequested(failedActionNotice(failure), true);
}

QCoro::Task<> ClientFormController::loadFormData() {
    LoadState::Load load = m_loadState->startLoad();
    if (m_api == nullptr)
        co_return;
    try {
        // Both answers go into locals first: if the second request fails, zones and visits both
        // keep their earlier contents.
        QList<Zone> zones = co_await m_tasks.guard([&] { return m_api->getZones(); });
        QList<VisitDefinition> visits = co_await m_tasks.guard([&] { return m_api->getVisitDefinitions(); });
        m_zones = std::move(zones);
        m_visits = std::move(visits);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // A notice, not an error page: the form stays usable without choices.
        fail(std::current_exception());
    }
    // Reached after a failed request too, so the load ends as succeeded and the notice alone tells
    // of the failure.
    load.succeed();
}

QCoro::Task<bool> ClientFormController::save(ClientFormFields fields) {
    if (isWriting() || m_api == nullptr)
        co_return false;
    m_saving = true;
    Q_EMIT changed();
    bool done = false;
    try {
        // The failed save may have stored the client and some of its rows. Repeating it from the
        // old m_stored could create the client twice or write rows again. A failure in here is
        // caught below like any other and leaves m_saveFailed set.
        if (m_writing == LocationWriting::onSave && m_saveFailed)
            co_await catchUpWithServer();
        if (!m_stored) {
            ClientCreate create = clientCreateFromFields(fields);
            // Remembered before the request goes out: if the connection breaks, the client may
            // exist on the server without an answer having come back, and the next save has to
            // look for it.
            m_unansweredCreate = create;
            try {
                m_stored = co_await m_tasks.guard([&] { return m_api->createClient(create); });
            } catch (...) {
                // A refusal is an answer: nothing was created, so there is nothing to look for
                // later.
                if (isRefusal(std::current_exception()))
                    m_unansweredCreate.reset();
                throw;
            }
            // From here m_stored is set. If a row fails afterwards, the next save takes the update
            // branch and doesn't create the client again.
            m_unansweredCreate.reset();
            Q_EMIT clientStored(*m_stored);
        } else {
            ClientUpdate update = clientUpdateFromFields(fields, m_stored);
            co_await m_tasks.guard([&] { return m_api->updateClient(m_stored->clientId, update); });
            m_stored = clientAfterUpdate(*m_stored, update);
            Q_EMIT clientStored(*m_stored);
        }
        if (m_writing == LocationWriting::onSave)
            co_await writeRows();
        done = true;
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        m_saveFailed = true;
        fail(std::current_exception());
    }
    // Cleared before the signals below, so that their receivers find the save finished.
    m_saving = false;
    if (!done) {
        Q_EMIT changed();
        co_return false;
    }
    // Read before m_created changes, so that the notice and the branch after it rest on the same
    // answer.
    const bool wasEditing = isEditing();
    Q_EMIT noticeRequested(wasEditing ? ClientsTexts::clientUpdated() : ClientsTexts::clientCreated(), false);
    if (!wasEditing && m_writing == LocationWriting::atOnce) {
        // Beside the list the form stays open, editing the new client.
        m_created = true;
        Q_EMIT changed();
        Q_EMIT created(m_stored->clientId);
    } else {
        Q_EMIT changed();
        Q_EMIT saved();
    }
    co_return true;
}

// One after the other, in order: a removal frees the identifier that a
// creation with the same description takes.
QCoro::Task<> ClientFormController::writeRows() {
    const QString clientId = m_stored->clientId;
    // Compares the server's list with the form's. If a request throws midway, the earlier writes
    // are already done on the server while m_stored->locations still shows the old list, which is
    // why the next save starts with catchUpWithServer().
    const QList<LocationWrite> writes = locationWrites(m_stored->locations, m_locations, clientId);
    for (const LocationWrite& write : writes) {
        switch (write.kind) {
        case LocationWrite::Kind::remove:
            co_await m_tasks.guard([&] { return m_api->deleteClientLocation(clientId, write.locationId); });
            break;
        case LocationWrite::Kind::create: {
            ClientLocationCreate create{write.newLocationId, clientId, write.description};
            co_await m_tasks.guard([&] { return m_api->createClientLocation(clientId, create); });
            break;
        }
        case LocationWrite::Kind::update: {
            // The request addresses the location by its old identifier; the body carries the new
            // one.
            ClientLocationUpdate update{write.newLocationId, clientId, write.description};
            co_await m_tasks.guard(
                [&] { return m_api->updateClientLocation(clientId, write.locationId, update); });
            break;
        }
        }
    }
}

// Before saving again after a failure: what the failed save did.
QCoro::Task<> ClientFormController::catchUpWithServer() {
    // With no stored client and no unanswered creation, the server has nothing of ours, and the
    // list needn't be fetched.
    if (m_stored || m_unansweredCreate) {
        const QList<Client> clients = co_await m_tasks.guard([&] { return m_api->getClients(); });
        if (std::optional<Client> held = clientAfterFailedSave(clients, m_stored, m_unansweredCreate)) {
            m_stored = std::move(held);
            adoptStoredLocations(m_locations, m_stored->locations);
        }
    }
    // Both are reset only once the fetch has gone through. If it throws, they stay, and the next
    // save tries to catch up again.
    m_unansweredCreate.reset();
    m_saveFailed = false;
}

// The caller has to reset m_locationWrite once its request has ended, on success and on failure,
// before it emits changed() again.
void ClientFormController::beginLocationWrite() {
    m_locationWrite = true;
    Q_EMIT changed();
}

// Replaces only the locations of the stored copy, so clientStored doesn't carry texts of the form
// that are not saved yet.
void ClientFormController::storeLocations(const QList<ClientLocation>& locations) {
    if (!m_stored)
        return;
    m_stored->locations = locations;
    Q_EMIT clientStored(*m_stored);
}

QCoro::Task<bool> ClientFormController::addLocation(QString description) {
    description = description.trimmed();
    if (description.isEmpty())
        co_return false;
    if (hasLocationDescription(m_locations, description)) {
        Q_EMIT noticeRequested(ClientsTexts::duplicateLocation(), false);
        co_return false;
    }
    if (m_api == nullptr || isWriting())
        co_return false;
    const QString id = clientId();
    if (id.isEmpty()) {
        // Without a client on the server there is nothing to attach the location to; the entry is
        // listed without an identifier.
        m_locations.append({std::nullopt, description});
    } else {
        const QString locationId = generateLocationId(description, id);
        ClientLocationCreate create{locationId, id, description};
        beginLocationWrite();
        try {
            co_await m_tasks.guard([&] { return m_api->createClientLocation(id, create); });
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            m_locationWrite = false;
            fail(std::current_exception());
            Q_EMIT changed();
            co_return false;
        }
        m_locationWrite = false;
        // Added only after the server accepted it, so a failed request leaves the list untouched.
        m_locations.append({locationId, description});
        QList<ClientLocation> stored = m_stored->locations;
        stored.append(ClientLocation{locationId, id, description, std::nullopt});
        storeLocations(stored);
    }
    sortLocations(m_locations);
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<bool> ClientFormController::renameLocation(LocationItem item, QString text) {
    text = text.trimmed();
    if (text.isEmpty() || text == item.description || !m_locations.contains(item) || m_api == nullptr ||
        isWriting())
        co_return false;
    const QString id = clientId();
    if (id.isEmpty() || !item.locationId) {
        // The client or this entry is not on the server yet, so changing the text here is enough.
        m_locations[m_locations.indexOf(item)].description = text;
    } else {
        // The identifier is derived from the description, so a new text brings a new identifier.
        // The old one, still in item, addresses the request and finds the entries to change
        // afterwards.
        const QString newId = generateLocationId(text, id);
        ClientLocationUpdate update{newId, id, text};
        beginLocationWrite();
        try {
            co_await m_tasks.guard([&] { return m_api->updateClientLocation(id, *item.locationId, update); });
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            m_locationWrite = false;
            fail(std::current_exception());
            Q_EMIT changed(); // the row shows the stored description again
            co_return false;
        }
        m_locationWrite = false;
        QList<ClientLocation> stored = m_stored->locations;
        for (ClientLocation& location : stored) {
            if (location.locationId == *item.locationId) {
                location.locationId = newId;
                location.description = text;
            }
        }
        storeLocations(stored);
        // The list may have moved while awaiting: find the entry again.
        const qsizetype at = m_locations.indexOf(item);
        // The entry has left the list meanwhile, yet the server and m_stored have the new name, so
        // the rename still counts as done.
        if (at < 0) {
            Q_EMIT changed();
            co_return true;
        }
        m_locations[at] = {newId, text};
    }
    sortLocations(m_locations);
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<bool> ClientFormController::removeLocation(LocationItem item) {
    if (!m_locations.contains(item) || m_api == nullptr || isWriting())
        co_return false;
    const QString id = clientId();
    // An entry without an identifier was never sent, so it only leaves the list.
    if (!id.isEmpty() && item.locationId) {
        beginLocationWrite();
        try {
            co_await m_tasks.guard([&] { return m_api->deleteClientLocation(id, *item.locationId); });
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            m_locationWrite = false;
            fail(std::current_exception());
            Q_EMIT changed();
            co_return false;
        }
        m_locationWrite = false;
        QList<ClientLocation> stored = m_stored->locations;
        stored.erase(std::remove_if(stored.begin(), stored.end(),
                                    [&](const ClientLocation& l) { return l.locationId == *item.locationId; }),
                     stored.end());
        storeLocations(stored);
    }
    // Does nothing if the entry has already gone from the list during the wait.
    m_locations.removeOne(item);
    Q_EMIT changed();
    co_return true;
}

// Returns the reason a row can't be taken, or an empty text when it can. The index of the edited
// row goes along to the duplicate test, so that the row is not held against itself.
QString ClientFormController::rowRefusal(const QString& text, int editingIndex) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return ClientsTexts::locationHint();
    if (hasLocationDescription(m_locations, trimmed, editingIndex))
        return ClientsTexts::duplicateLocation();
    return {};
}

// With three rows, an index from 0 to 2 changes that row, while -1 or 3 appends one. A changed row
// keeps its identifier, which ties it to its stored location at the next save. Neither empty nor
// duplicate texts are refused here; rowRefusal() has to be asked first.
void ClientFormController::setRow(int editingIndex, const QString& text) {
    if (editingIndex >= 0 && editingIndex < m_locations.size())
        m_locations[editingIndex].description = text.trimmed();
    else
        m_locations.append({std::nullopt, text.trimmed()});
    Q_EMIT changed();
}

void ClientFormController::removeRow(int index) {
    if (index < 0 || index >= m_locations.size())
        return;
    // Only the form's list changes. m_stored still has the location, and the comparison in
    // writeRows() finds the difference at the next save.
    m_locations.removeAt(index);
    Q_EMIT changed();
}
