#pragma once

#include "domain/clients/client.h"
#include "domain/clients/client_form_rules.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class ApiService;
class ClientFormController;
class ClientInfoFields;
class PaneHost;
class QLineEdit;
class QPushButton;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
struct PaneServices;

// What the form beside the clients list reports; all optional.
struct ClientFormCallbacks {
    std::function<void()> saved;
    std::function<void()> close;
    std::function<void(const QString& clientId)> created;
};

// The client form as a pane (beside the clients list, or a pane of its own
// in the dashboard): the information fields on the Infos tab, and for a
// stored client the Locations tab, whose changes are written at once.
class ClientFormContent : public QWidget {
    Q_OBJECT
public:
    ClientFormContent(ApiService* api, PaneHost* host, std::optional<Client> client,
                      ClientFormCallbacks callbacks, QWidget* parent = nullptr);
    // A pane of its own: the client to edit is the pane's argument.
    ClientFormContent(const PaneServices& services, QWidget* parent = nullptr);

    ClientFormController* controller() const { return m_controller; }
    bool isEditing() const;
    QString clientId() const;
    bool isLoading() const;
    bool isSaving() const;
    const QList<LocationItem>& locations() const;
    QTabWidget* tabs() const { return m_tabs; }
    ClientInfoFields* fields() const { return m_fields; }

    void save();
    void addLocationFromField();
    void renameLocation(int index, const QString& text);
    void removeLocation(int index);

private:
    QCoro::Task<> loadFormData();
    QCoro::Task<> addLocationTask(QString description);
    void switchToEditMode();
    void goBack();
    void redraw();
    void redrawLocations();
    QWidget* buildLocationsTab();

    PaneHost* m_host;
    ClientFormController* m_controller;
    ClientFormCallbacks m_callbacks;
    // The rows drawn last: rebuilt only when the locations change.
    QList<LocationItem> m_drawnLocations;

    QLabel* m_title = nullptr;
    QStackedWidget* m_body = nullptr;
    QTabWidget* m_tabs = nullptr;
    ClientInfoFields* m_fields = nullptr;
    QWidget* m_locationsTab = nullptr;
    QLineEdit* m_newLocation = nullptr;
    QVBoxLayout* m_locationRows = nullptr;
    QLabel* m_noLocation = nullptr;
    QPushButton* m_locationsCancel = nullptr;
    QPushButton* m_locationsUpdate = nullptr;
    TaskScope m_tasks; // last: cancelled first
};
