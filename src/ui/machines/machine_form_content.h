#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/machine_type.h"
#include "domain/machines/machine.h"
#include "domain/machines/machine_form_rules.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class ApiService;
class SearchableComboBox;
class PaneHost;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
struct PaneServices;

// Creates a machine or edits one: its serial (typed, or a temporary one
// generated from the type and location while the real one is unknown),
// type, client and location. Hosted beside the machines list (with save and
// cancel callbacks and the serials in use), as the dashboard's form pane, or
// on the pages "/machines/new" and "/machines/edit".
class MachineFormContent : public QWidget {
    Q_OBJECT
public:
    enum class Host {
        list, // beside the machines list: the card has its title row
        pane, // the dashboard pane: a back bar above the card as well
        page, // a route page: a title bar, no title row, loads the serials in use
    };

    struct Inputs {
        std::optional<Machine> machine;
        std::function<void()> onSaved;
        std::function<void()> onCancel;
        QStringList existingSerials;
    };

    MachineFormContent(ApiService* api, PaneHost* host, Inputs inputs, Host kind, QWidget* parent = nullptr);
    // The pane of the table: a page when built on a route page.
    MachineFormContent(const PaneServices& services, QWidget* parent = nullptr);
    ~MachineFormContent() override;

    bool isEditMode() const { return m_editMode; }
    bool knowsSerial() const { return m_knowsSerial; }
    std::optional<QString> duplicateSerial() const { return m_duplicateSerial; }
    QString generatedUid() const;
    bool isLoading() const { return m_loading; }

    void reload();
    void save();

private:
    QWidget* buildBody();
    QCoro::Task<> loadData();
    QCoro::Task<> saveMachine();
    void updateAvailableLocations(const std::optional<QString>& clientId);
    void onClientChanged(const std::optional<QString>& clientId);
    void checkSerialDuplicate(const QString& text);
    void fillChoices();
    void redraw();
    void goBack(bool saved);
    QString titleText() const;

    ApiService* m_api;
    PaneHost* m_host;
    Inputs m_inputs;
    Host m_kind;
    bool m_editMode;
    bool m_knowsSerial;
    std::optional<QString> m_type;
    std::optional<QString> m_client;
    std::optional<QString> m_location;
    QList<MachineType> m_machineTypes;
    QList<Client> m_clients;
    QList<ClientLocation> m_availableLocations;
    bool m_loading = true;
    std::optional<QString> m_errorText;
    bool m_saving = false;
    std::optional<QString> m_duplicateSerial;
    bool m_filling = false;
    // The entries each drop-down was last filled with.
    QList<ChoiceEntry> m_shownTypes;
    QList<ChoiceEntry> m_shownClients;
    QList<ChoiceEntry> m_shownLocations;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_errorView = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_formView = nullptr;
    QCheckBox* m_switch = nullptr;
    QWidget* m_serialGroup = nullptr;
    QLineEdit* m_serial = nullptr;
    QLabel* m_serialError = nullptr;
    QWidget* m_generatedGroup = nullptr;
    QLineEdit* m_generated = nullptr;
    QFrame* m_duplicateBox = nullptr;
    SearchableComboBox* m_typeBox = nullptr;
    SearchableComboBox* m_clientBox = nullptr;
    SearchableComboBox* m_locationBox = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_primary = nullptr;
    QWidget* m_primarySpinner = nullptr;
    TaskScope m_tasks; // last: cancelled first
};
