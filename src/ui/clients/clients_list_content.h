#pragma once

#include "domain/clients/client.h"
#include "shared/utils/task_scope.h"
#include "ui/widgets/card_list_view.h"
#include "ui/widgets/record_table_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class ApiService;
class ClientCardDelegate;
class ClientsListController;
class LoadState;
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
// client as a card, narrowed by a search text and a zone, with delete,
// CSV export and import; the client form opens beside the list to create or edit one.
// What it shows and does is its controller's; the pane draws it and asks.
class ClientsListContent : public QWidget {
    Q_OBJECT
public:
    explicit ClientsListContent(const PaneServices& services, QWidget* parent = nullptr);
    ~ClientsListContent() override;

    StatusPane* statusPane() const { return m_status; }
    ClientsListController* controller() const { return m_controller; }
    LoadState* loadState() const;
    CardListView* listView() const { return m_list; }
    // The clients in the order shown.
    const QList<Client>& shownClients() const;
    const QList<Client>& allClients() const;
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
    QCoro::Task<> deleteClient(QString clientId, QString name);
    void redrawRecords();
    void redraw();
    void redrawZoneChoices();
    void rebuildForm();
    QCoro::Task<> exportCsv();
    // Reloads the list once anything reached the server.
    QCoro::Task<> importCsv();
    // The id of the client at a row of the list's model; empty for none.
    QString idAt(const QModelIndex& index) const;
    // Whether the client is still shown; `noticeWhenGone` says when not.
    bool isShown(const QString& clientId, bool noticeWhenGone) const;
    QString accessibleText(const Client& client) const;

    // Handed to the form, which writes through its own controller.
    ApiService* m_api;
    PaneHost* m_host;
    ClientsListController* m_controller;
    QString m_formIdentity; // "" closed, "new", or the client id

    QLabel* m_countBadge = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_importButton = nullptr;
    QLineEdit* m_search = nullptr;
    SearchableComboBox* m_zoneChoice = nullptr;
    RecordTableModel<Client>* m_model = nullptr;
    CardListView* m_list = nullptr;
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
    TaskScope m_tasks; // last: cancelled first
};
