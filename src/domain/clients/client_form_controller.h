#pragma once

#include "domain/clients/client.h"
#include "domain/clients/client_form_rules.h"
#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class ApiService;
class LoadState;

// Where the client form is shown, which decides how it writes locations.
enum class LocationWriting {
    // Beside the clients list or as a dashboard pane: each location change
    // is written at once, for a stored client only; the list stays sorted.
    atOnce,
    // The form's own route page: the rows are edited here, in the client's
    // order, and written together when the client is saved.
    onSave,
};

// What the client form shows and does, without a widget: the client being
// edited (or none for a new one), the zones and visit frequencies to choose
// from, the locations, and the writes. Validation of the typed fields is the
// view's; every outcome is told through noticeRequested, and every write the
// server confirmed through clientStored, so that a list showing the client is
// current at once.
class ClientFormController : public QObject {
    Q_OBJECT
public:
    // Without an API client nothing is loaded or written.
    ClientFormController(ApiService* api, std::optional<Client> client, LocationWriting writing,
                         QObject* parent = nullptr);

    LoadState* loadState() const { return m_loadState; }
    LocationWriting locationWriting() const { return m_writing; }
    // A client was given, or this form created one.
    bool isEditing() const { return m_client.has_value() || m_created; }
    QString clientId() const { return m_stored ? m_stored->clientId : QString(); }
    bool isLoading() const;
    bool isSaving() const { return m_saving; }
    // A save or a location write is awaiting the server: one write at a
    // time, so another is refused until it ends.
    bool isWriting() const { return m_saving || m_locationWrite; }
    // The fields of the client as opened; empty for a new client.
    ClientFormFields openedFields() const;
    const QList<Zone>& zones() const { return m_zones; }
    const QList<VisitDefinition>& visits() const { return m_visits; }
    const QList<LocationItem>& locations() const { return m_locations; }
    // The client as the server holds it, as far as this form knows.
    const std::optional<Client>& storedClient() const { return m_stored; }

    // Zones, then visit frequencies; a failure is a notice and leaves the
    // choices empty.
    QCoro::Task<> loadFormData();
    // Creates or updates the client from the fields (already validated),
    // then, on the route page, writes the rows. True when the server
    // confirmed everything; the notice "Client created" or "Client updated"
    // comes only then.
    QCoro::Task<bool> save(ClientFormFields fields);

    // Locations written at once (beside the list): by the entry, never by a
    // row number, as the list may move while a write is awaited. A duplicate
    // description is refused with the notice "Description", and any write
    // while another runs is refused. True when done.
    QCoro::Task<bool> addLocation(QString description);
    QCoro::Task<bool> renameLocation(LocationItem item, QString text);
    QCoro::Task<bool> removeLocation(LocationItem item);

    // Rows of the route page, written on save. The message that refuses the
    // trimmed `text` for the row `editingIndex` (-1 for a new row); empty
    // when it is accepted.
    QString rowRefusal(const QString& text, int editingIndex) const;
    // Appends (editingIndex -1) or renames a row; the text must be accepted.
    void setRow(int editingIndex, const QString& text);
    void removeRow(int index);

Q_SIGNALS:
    // Loading, saving, editing or the locations changed.
    void changed();
    void noticeRequested(const QString& text, bool failure);
    // The form created the client `clientId` (it stays open, editing it).
    void created(const QString& clientId);
    // A save that ends the form's work was confirmed: every save but the
    // creation beside the list, after which the form stays open on the new
    // client.
    void saved();
    // After every confirmed write: the client as the server now holds it.
    void clientStored(const Client& client);

private:
    QCoro::Task<> writeRows();
    QCoro::Task<> catchUpWithServer();
    void beginLocationWrite();
    void storeLocations(const QList<ClientLocation>& locations);
    void fail(std::exception_ptr failure);

    ApiService* m_api;
    LoadState* m_loadState;
    LocationWriting m_writing;
    std::optional<Client> m_client; // as opened: none for a new client
    std::optional<Client> m_stored;
    bool m_created = false;
    // A creation whose answer never came (route page): the server may hold it.
    std::optional<ClientCreate> m_unansweredCreate;
    bool m_saveFailed = false;
    bool m_saving = false;
    bool m_locationWrite = false;
    QList<Zone> m_zones;
    QList<VisitDefinition> m_visits;
    QList<LocationItem> m_locations;
    TaskScope m_tasks; // last: cancelled first
};

// The client after a confirmed update: the typed values over the stored
// client, its locations and counts kept.
Client clientAfterUpdate(const Client& stored, const ClientUpdate& update);
