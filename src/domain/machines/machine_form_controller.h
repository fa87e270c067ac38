#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/machine_type.h"
#include "domain/machines/machine.h"
#include "domain/machines/machine_form_rules.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

class ApiService;
class LoadState;

// What the machine form edits and sends, without a widget: the machine
// (none for a new one), the serial switch, the three choices with the lists
// they are made from, the duplicate warning and the save.
class MachineFormController : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::optional<Machine> machine;
        // Serials in use, for the duplicate warning.
        QStringList existingSerials;
        // Loads the machines too and takes their serials as the ones in use.
        bool loadSerials = false;
    };

    // Without an API client a load fails.
    MachineFormController(ApiService* api, Options options, QObject* parent = nullptr);
    ~MachineFormController() override;

    LoadState* loadState() const { return m_loadState; }

    bool isEditMode() const { return m_editMode; }
    const std::optional<Machine>& machine() const { return m_machine; }
    bool knowsSerial() const { return m_knowsSerial; }
    const std::optional<QString>& machineTypeId() const { return m_type; }
    const std::optional<QString>& clientId() const { return m_client; }
    const std::optional<QString>& locationId() const { return m_location; }
    const std::optional<QString>& duplicateSerial() const { return m_duplicateSerial; }
    bool isSaving() const { return m_saving; }
    // The temporary serial the current choices give.
    QString generatedUid() const;

    // The entries after "None" of the three drop-downs.
    QList<ChoiceEntry> machineTypeItems() const;
    QList<ChoiceEntry> clientItems() const;
    QList<ChoiceEntry> locationItems() const;

    void setKnowsSerial(bool knows);
    void setMachineType(const std::optional<QString>& id);
    // Clears the location, even one the new client also has.
    void setClient(const std::optional<QString>& id);
    void setLocation(const std::optional<QString>& id);
    // At every change of the serial input.
    void checkSerial(const QString& typed);

    QCoro::Task<> load();
    void reload();

    // Sends the machine as the form holds it, with `typed` as the serial
    // input: an update of the edited machine or a create. True once the
    // server confirmed; the outcome goes out through noticeRequested, and
    // saved() carries the machine as written. Refused while a save runs.
    QCoro::Task<bool> save(QString typed);
    // The same, owned by the controller: for a view that only hears the outcome.
    void startSave(const QString& typed);

Q_SIGNALS:
    void changed();
    // `previousSerial` is the edited machine's serial, empty for a new one.
    void saved(const QString& previousSerial, const Machine& machine);
    void noticeRequested(const QString& text, bool failure);

private:
    QCoro::Task<> runSave(QString typed);
    void updateAvailableLocations();

    ApiService* m_api;
    LoadState* m_loadState;
    std::optional<Machine> m_machine;
    QStringList m_existingSerials;
    bool m_loadSerials;
    bool m_editMode;
    bool m_knowsSerial;
    std::optional<QString> m_type;
    std::optional<QString> m_client;
    std::optional<QString> m_location;
    QList<MachineType> m_machineTypes;
    QList<Client> m_clients;
    QList<ClientLocation> m_availableLocations;
    std::optional<QString> m_duplicateSerial;
    QString m_lastTyped;
    bool m_saving = false;
    TaskScope m_tasks; // last: cancelled first
};
