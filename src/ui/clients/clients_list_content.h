#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"
#include "domain/status/load_state.h"
#include "shared/utils/task_scope.h"
#include "ui/widgets/record_table_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class ApiService;
class ClientCardDelegate;
class PaneHost;
class SearchableComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class StatusPane;
struct PaneServices;

// The clients pane of the dashboard and the page of "/clients": every live
// client as a card, narrowed by a search text and a zone, with delete and
// CSV export; the client form opens beside the list to create or edit one.
class ClientsListContent : public QWidget {
    Q_OBJECT
public:
    explicit ClientsListContent(const PaneServices& services, QWidget* parent = nullptr);
    ~ClientsListContent() override;

    StatusPane* statusPane() const { return m_status; }
    LoadState* loadState() { return &m_loadState; }
    QListView* listView() const { return m_list; }
    // The clients in the order shown.
    QList<Client> shownClients() const;
    const QList<Client>& allClients() const { return m_allClients; }
    // The form beside the list, null while closed.
    QWidget* form() const { return m_form; }

    // Full load of clients, zones and visit frequencies (Refresh, Retry).
    void reload();
    // Asks, then deletes the shown client `clientId` (card button, Delete key,
    // menu). A client no longer shown is left alone; `noticeWhenGone` says so.
    void requestDelete(const QString& clientId, bool noticeWhenGone = false);
    // Opens the form on the shown client `clientId`, or closes it when it is
    // the selected one; a client no longer shown is left alone.
    void toggleClient(const QString& clientId, bool noticeWhenGone = false);
    // Writes the shown rows to `path`; false (and a notice) on failure.
    bool exportCsvTo(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilters();
    QWidget* buildContent();
    QCoro::Task<> loadData();
    QCoro::Task<> refreshClientsList();
    QCoro::Task<> deleteClient(Client client);
    void filterClients();
    void redraw();
    void redrawZoneChoices();
    void openForm(std::optional<Client> client);
    void closeForm();
    void rebuildForm();
    void exportCsv();
    void showContextMenu(const QPoint& pos);
    // The id of the client at a row of the list's model; empty for none.
    QString idAt(const QModelIndex& index) const;
    std::optional<Client> shownClient(const QString& clientId, bool noticeWhenGone) const;
    QString detailLine(const Client& client) const;
    QString accessibleText(const Client& client) const;

    ApiService* m_api;
    PaneHost* m_host;
    QList<Client> m_allClients;
    QList<Zone> m_zones;
    QList<VisitDefinition> m_visits;
    QString m_lowerSearch;
    std::optional<QString> m_zoneFilter;
    std::optional<Client> m_selected;
    bool m_creating = false;
    QString m_formIdentity; // "" closed, "new", or the client id

    QLabel* m_countBadge = nullptr;
    QPushButton* m_exportButton = nullptr;
    QLineEdit* m_search = nullptr;
    SearchableComboBox* m_zoneChoice = nullptr;
    RecordTableModel<Client>* m_model = nullptr;
    RecordFilterProxy<Client>* m_proxy = nullptr;
    QListView* m_list = nullptr;
    ClientCardDelegate* m_delegate = nullptr;
    QStackedWidget* m_listStack = nullptr;
    QLabel* m_emptyText = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QWidget* m_emptyView = nullptr;
    QWidget* m_listColumn = nullptr;
    QFrame* m_divider = nullptr;
    QWidget* m_formColumn = nullptr;
    QPointer<QWidget> m_form;
    StatusPane* m_status = nullptr;
    LoadState m_loadState;
    TaskScope m_tasks; // last: cancelled first
};
