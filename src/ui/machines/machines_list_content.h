#pragma once

#include "domain/machines/machine.h"
#include "shared/utils/task_scope.h"
#include "ui/widgets/card_list_view.h"
#include "ui/widgets/record_table_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class LoadState;
class MachineCardDelegate;
class MachineFormContent;
class MachinesListController;
class ApiService;
class PaneHost;
class SearchableComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class StatusPane;
struct PaneServices;

// Pane 2 of the dashboard and the page of "/machines": every machine with
// its type, serial, client, location and pending serial, narrowed by search
// text, client and type, with the machine form beside the list.
class MachinesListContent : public QWidget {
    Q_OBJECT
public:
    explicit MachinesListContent(const PaneServices& services, QWidget* parent = nullptr);
    ~MachinesListContent() override;

    MachinesListController* controller() const { return m_controller; }
    LoadState* loadState() const;
    StatusPane* statusPane() const { return m_status; }
    CardListView* listView() const { return m_list; }
    MachineCardDelegate* cardDelegate() const { return m_delegate; }
    MachineFormContent* form() const;
    const QList<Machine>& machines() const;
    // The machines shown, in the list's order.
    const QList<Machine>& shownMachines() const;
    std::optional<QString> selectedSerial() const;
    bool isAdding() const;

    void reload();
    // The card of a shown row: select (or unselect) it.
    void activateRow(int row);
    // The shown machine `serial`: select (or unselect) it, ask to delete it
    // (card, keyboard, menu, screen reader). A machine no longer shown is
    // left alone; `noticeWhenGone` says so to the user.
    void activateMachine(const QString& serial, bool noticeWhenGone = false);
    void requestDelete(const QString& serial, bool noticeWhenGone = false);
    // Writes the shown rows to `path`; gives an error text, empty on success.
    QString exportShownTo(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* buildWelcome();
    QCoro::Task<> confirmDelete(QString serial);
    void showRecords();
    void fillFilterBoxes();
    void navigateToForm();
    void rebuildForm();
    void redraw();
    QCoro::Task<> exportCsv();
    // Reloads the list once anything reached the server.
    QCoro::Task<> importCsv();
    void showContextMenu(const QPoint& pos);
    // The serial of the machine at an index of the list's model; empty for none.
    QString serialAt(const QModelIndex& index) const;
    bool isShown(const QString& serial, bool noticeWhenGone) const;

    PaneHost* m_host;
    // Handed to the import, which writes through its own controller.
    ApiService* m_api;
    MachinesListController* m_controller;

    QLabel* m_countBadge = nullptr;
    QToolButton* m_exportButton = nullptr;
    QToolButton* m_importButton = nullptr;
    StatusPane* m_status = nullptr;
    QStackedWidget* m_contentStack = nullptr;
    QWidget* m_welcome = nullptr;
    QWidget* m_main = nullptr;
    QWidget* m_filterRow = nullptr;
    QLineEdit* m_search = nullptr;
    SearchableComboBox* m_clientFilter = nullptr;
    SearchableComboBox* m_typeFilter = nullptr;
    QStackedWidget* m_listStack = nullptr;
    CardListView* m_list = nullptr;
    QWidget* m_emptySmall = nullptr;
    QWidget* m_filteredEmpty = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_formHost = nullptr;
    QPointer<MachineFormContent> m_form;
    RecordTableModel<Machine>* m_model = nullptr;
    MachineCardDelegate* m_delegate = nullptr;
    bool m_fillingFilters = false;
    TaskScope m_tasks; // last: cancelled first
};
