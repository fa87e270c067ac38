#pragma once

#include "domain/machines/machine.h"
#include "domain/machines/machine_form_rules.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class ApiService;
class MachineFormController;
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
        // The machine as written; `previousSerial` is empty for a new one.
        std::function<void(const QString& previousSerial, const Machine& saved)> onSaved;
        std::function<void()> onCancel;
        QStringList existingSerials;
    };

    MachineFormContent(ApiService* api, PaneHost* host, Inputs inputs, Host kind, QWidget* parent = nullptr);
    // The pane of the table: a page when built on a route page.
    MachineFormContent(const PaneServices& services, QWidget* parent = nullptr);
    ~MachineFormContent() override;

    MachineFormController* controller() const { return m_controller; }
    bool isEditMode() const;
    bool knowsSerial() const;
    std::optional<QString> duplicateSerial() const;
    QString generatedUid() const;
    bool isLoading() const;

    void reload();
    void save();

private:
    QWidget* buildBody();
    void fillChoices();
    void redraw();
    void goBack(bool saved);
    void savedBy(const QString& previousSerial, const Machine& machine);
    QString titleText() const;

    PaneHost* m_host;
    Inputs m_inputs;
    Host m_kind;
    MachineFormController* m_controller;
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
};
