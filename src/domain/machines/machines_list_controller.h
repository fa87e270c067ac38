#pragma once

#include "domain/machines/machine.h"
#include "domain/machines/machine_filters.h"
#include "domain/machines/machine_lookups.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

class ApiService;
class LoadState;

// What the machines pane shows and does, without a widget: the machines
// with the types and clients their cards and filters name, loaded together;
// the filters and the machines they let through; the machine open in the
// form; deletion by serial once the user has confirmed.
//
// After a confirmed write the list changes at once, then a quiet reload
// brings it in line with the server while the old list stays on screen.
class MachinesListController : public QObject {
    Q_OBJECT
public:
    // Without an API client a load fails.
    explicit MachinesListController(ApiService* api, QObject* parent = nullptr);
    ~MachinesListController() override;

    LoadState* loadState() const { return m_loadState; }
    ApiService* api() const { return m_api; }

    // Every machine of the last load, those in the bin included.
    const QList<Machine>& machines() const { return m_machines; }
    const MachineReferences& references() const { return m_refs; }
    const MachineFilters& filters() const { return m_filters; }
    // The machines that pass the filters, in the server's order.
    const QList<Machine>& shownMachines() const { return m_shown; }
    // The shown machine `serial`; none once it is no longer listed.
    std::optional<Machine> shownMachine(const QString& serial) const;
    // Every loaded serial, those in the bin too: the form warns of them.
    QStringList existingSerials() const;

    void setSearchText(const QString& text);
    void setClientFilter(const std::optional<QString>& clientId);
    void setMachineTypeFilter(const std::optional<QString>& machineTypeId);

    // The form beside the list: a machine being edited, or a new one.
    const std::optional<Machine>& selectedMachine() const { return m_selected; }
    std::optional<QString> selectedSerial() const;
    bool isAdding() const { return m_adding; }
    bool isFormOpen() const { return m_selected.has_value() || m_adding; }
    // What identifies the open form: the serial, "new", or empty when closed.
    QString formIdentity() const;
    void startAdding();
    // A tap on the card `serial`: opens it, or closes it when it is open.
    // A machine no longer shown is left alone (false).
    bool toggleMachine(const QString& serial);
    void closeForm();

    QCoro::Task<> load();
    void reload();

    // After the user confirmed. Deletes the machine named `serial` as last
    // loaded, wherever its card has moved; one no longer listed is left
    // alone and said so. The outcome goes out through noticeRequested.
    QCoro::Task<> deleteMachine(QString serial);
    // The form saved `saved` (formerly `previousSerial`, empty for a new
    // machine): the list shows it at once, the form closes, a reload follows.
    void machineSaved(const QString& previousSerial, const Machine& saved);

Q_SIGNALS:
    // Machines, references, filters or the shown list changed.
    void changed();
    // A load succeeded: the references (and maybe the filters) are new.
    void loaded();
    // The machine open in the form changed (or the form opened or closed).
    void formChanged();
    // A one-line outcome; `failure` for a failed action.
    void noticeRequested(const QString& text, bool failure);

private:
    void applyFilters();
    // A filter naming a record the last load no longer has is dropped.
    void dropVanishedFilters();
    void setForm(std::optional<Machine> selected, bool adding);

    ApiService* m_api;
    LoadState* m_loadState;
    QList<Machine> m_machines;
    MachineReferences m_refs;
    MachineFilters m_filters;
    QList<Machine> m_shown;
    std::optional<Machine> m_selected;
    bool m_adding = false;
    bool m_deleting = false;
    TaskScope m_tasks; // last: cancelled first
};
