#pragma once

#include "domain/clients/client.h"
#include "domain/clients/client_form_rules.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class ApiService;
class ClientInfoFields;
class PaneHost;
#include <QDialog>
class QLabel;
class QStackedWidget;
class QVBoxLayout;
struct PaneServices;

// The client form on its own routes ("/clients/new", "/clients/edit"): one
// scrolling form with the information fields and the client's locations,
// which are edited here through a small dialog and written only when the
// client is saved.
class ClientFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClientFormScreen(const PaneServices& services, QWidget* parent = nullptr);

    bool isEditing() const { return m_client.has_value(); }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const QList<LocationItem>& rows() const { return m_rows; }
    ClientInfoFields* fields() const { return m_fields; }
    // The open location dialog, null when none is open.
    QDialog* locationDialog() const { return m_dialog; }

    // Opens the location dialog: adding when `editingIndex` is -1.
    void showLocationDialog(const QString& initialDescription = {}, int editingIndex = -1);
    void removeRow(int index);
    void save();

private:
    QCoro::Task<> loadFormData();
    QCoro::Task<> saveTask();
    // Before saving again after a failure: what the failed save did.
    QCoro::Task<> catchUpWithServer();
    void redraw();
    void redrawRows();
    // Validates the dialog's text; applies it and closes the dialog when valid.
    void acceptDialog(QDialog* dialog, int editingIndex);

    ApiService* m_api;
    PaneHost* m_host;
    std::optional<Client> m_client; // as the page opened it: none for a new client
    // The client as the server holds it, as far as this page knows: a save
    // that fails part-way leaves what it did, and the next one goes on from there.
    std::optional<Client> m_stored;
    // A creation whose answer never came: the server may hold it.
    std::optional<ClientCreate> m_unansweredCreate;
    bool m_saveFailed = false;
    QList<LocationItem> m_rows;
    bool m_loading = true;
    bool m_saving = false;

    QLabel* m_title = nullptr;
    QStackedWidget* m_body = nullptr;
    ClientInfoFields* m_fields = nullptr;
    QVBoxLayout* m_rowLayout = nullptr;
    QPointer<QDialog> m_dialog;
    TaskScope m_tasks; // last: cancelled first
};

// The pane table's builder of the client form: the route page on a route
// of its own, the pane form inside the dashboard.
QWidget* buildClientFormPane(const PaneServices& services, QWidget* parent);
