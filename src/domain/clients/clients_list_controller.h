#pragma once

#include "domain/clients/client.h"
#include "domain/clients/clients_list_rules.h"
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

// What the clients pane shows and does, without a widget: every client with
// the zones and visit frequencies that name their details, the search text
// and zone filter and the clients they leave, which client's form is open,
// and deleting a client. A confirmed write shows at once in the list, which
// then refreshes quietly: the load state is left alone, so the list stays on
// screen.
class ClientsListController : public QObject {
    Q_OBJECT
public:
    // Without an API client nothing is loaded or written.
    explicit ClientsListController(ApiService* api, QObject* parent = nullptr);

    LoadState* loadState() const { return m_loadState; }

    // Every client the server returned, those in the bin too (they count in
    // the header); the shown ones are filtered and sorted by name.
    const QList<Client>& allClients() const { return m_allClients; }
    const QList<Client>& shownClients() const { return m_shown; }
    const QList<Zone>& zones() const { return m_zones; }
    const QList<VisitDefinition>& visits() const { return m_visits; }
    // The shown client `clientId`; none once it is no longer shown.
    std::optional<Client> shownClient(const QString& clientId) const;

    QString searchText() const { return m_search; }
    void setSearchText(const QString& text);
    // None shows every zone. A zone that a load no longer returns ends its
    // filter.
    std::optional<QString> zoneFilter() const { return m_zoneFilter; }
    void setZoneFilter(const std::optional<QString>& zoneId);

    // "{zone name} • {visit frequency text}", as a card shows it.
    QString detailLine(const Client& client) const;

    // The form beside the list: open on a client (by id), open for a new
    // client, or closed.
    std::optional<QString> selectedId() const { return m_selectedId; }
    bool isCreating() const { return m_creating; }
    // The client the form is open on, as last loaded; none when creating or closed.
    std::optional<Client> selectedClient() const;
    // "" closed, "new" while creating, else the client id: a new identity
    // means a form built afresh.
    QString formIdentity() const;
    bool isFormOpen() const { return m_selectedId.has_value() || m_creating; }
    // Opens the form on the shown client `clientId`, or closes it when it is
    // already open on it; false (nothing changes) when it is not shown.
    bool toggleClient(const QString& clientId);
    void startCreating();
    void closeForm();

    // The full load: clients, then zones, then visit frequencies.
    void reload();
    QCoro::Task<> load();
    // The same three lists without touching the load state; a failure is
    // ignored and the lists stay.
    void refreshQuietly();
    QCoro::Task<> refresh();

    // After the user confirmed: deletes the client `clientId` (whatever row
    // it is on by now). On success it leaves the list at once, its form
    // closes, the list refreshes quietly, and the notice says so; a failure
    // is a notice and changes nothing. True on success.
    QCoro::Task<bool> deleteClient(QString clientId);

    // A write elsewhere (the client form) that the server confirmed: the
    // client as it now holds it replaces the listed one (or joins the list)
    // at once, then the list refreshes quietly.
    void applyStoredClient(const Client& client);

Q_SIGNALS:
    // The clients, zones, visit frequencies, filters or shown clients changed.
    void changed();
    // The form was opened, closed or moved to another client.
    void formChanged();
    // A one-line outcome of a delete; `failure` for a failed action.
    void noticeRequested(const QString& text, bool failure);

private:
    void recompute();
    void dropUnknownZoneFilter();

    ApiService* m_api;
    LoadState* m_loadState;
    QList<Client> m_allClients;
    QList<Zone> m_zones;
    QList<VisitDefinition> m_visits;
    QList<Client> m_shown;
    // The list m_shown was last ordered from (shared, not copied), its search
    // index, its filter and the positions shown.
    struct {
        QList<Client> from;
        ClientSearchIndex index;
        ClientFilter filter;
        QList<qsizetype> order;
    } m_ordered;
    QString m_search;
    std::optional<QString> m_zoneFilter;
    std::optional<QString> m_selectedId;
    bool m_creating = false;
    quint64 m_refreshes = 0; // only the latest quiet refresh publishes
    TaskScope m_tasks;       // last: cancelled first
};
