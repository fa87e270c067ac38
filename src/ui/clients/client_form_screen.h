#pragma once

#include "domain/clients/client.h"
#include "domain/clients/client_form_rules.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <optional>

class ClientFormController;
class ClientInfoFields;
class PaneHost;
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

    ClientFormController* controller() const { return m_controller; }
    bool isEditing() const;
    bool isLoading() const;
    bool isSaving() const;
    const QList<LocationItem>& rows() const;
    ClientInfoFields* fields() const { return m_fields; }
    // The open location dialog, null when none is open.
    QDialog* locationDialog() const { return m_dialog; }

    // Opens the location dialog: adding when `editingIndex` is -1.
    void showLocationDialog(const QString& initialDescription = {}, int editingIndex = -1);
    void removeRow(int index);
    void save();

private:
    QCoro::Task<> loadFormData();
    void redraw();
    void redrawRows();
    // Validates the dialog's text; applies it and closes the dialog when valid.
    void acceptDialog(QDialog* dialog, int editingIndex);

    PaneHost* m_host;
    ClientFormController* m_controller;
    QList<LocationItem> m_drawnRows;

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
