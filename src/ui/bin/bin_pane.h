#pragma once

#include "domain/bin/bin_records.h"
#include "shared/utils/task_scope.h"
#include "ui/bin/bin_kind_delegate.h"
#include "ui/widgets/record_table_model.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class BinCardDelegate;
class BinController;
class PaneHost;
class QLabel;
class CardListView;
class QListView;
class QStackedWidget;
class StatusPane;
struct PaneServices;

// Pane 16 of the dashboard and the page of "/bin" (BinContent): the binned
// records of one kind at a time, with restore and purge. The view draws
// BinController and asks the user before each action.
class BinPane : public QWidget {
    Q_OBJECT
public:
    explicit BinPane(const PaneServices& services, QWidget* parent = nullptr);
    ~BinPane() override;

    BinController* controller() const { return m_controller; }
    StatusPane* statusPane() const { return m_status; }
    CardListView* recordList() const { return m_records; }
    BinCardDelegate* cardDelegate() const { return m_cardDelegate; }

    // The confirmation, then the action, for the record `id` of a kind as it
    // is listed now (card buttons, keyboard, menu). A record no longer listed
    // is left alone; `noticeWhenGone` says so to the user.
    void requestRestore(const QString& kindKey, const QString& id, bool noticeWhenGone = false);
    void requestPurge(const QString& kindKey, const QString& id, bool noticeWhenGone = false);

private:
    QWidget* buildContent();
    void redraw();
    void runCardAction(const QString& id, const QString& action);
    std::optional<BinItem> listedRecord(const QString& kindKey, const QString& id, bool noticeWhenGone) const;
    QCoro::Task<> confirmRestore(QString kindKey, BinItem item);
    QCoro::Task<> confirmPurge(QString kindKey, BinItem item);

    PaneHost* m_host;
    BinController* m_controller;
    QLabel* m_countBadge = nullptr;
    QWidget* m_banner = nullptr;
    QListView* m_kinds = nullptr;
    RecordTableModel<BinKindEntry>* m_kindModel = nullptr;
    QStackedWidget* m_recordStack = nullptr;
    CardListView* m_records = nullptr;
    RecordTableModel<BinItem>* m_recordModel = nullptr;
    BinCardDelegate* m_cardDelegate = nullptr;
    QWidget* m_emptyView = nullptr;
    StatusPane* m_status = nullptr;
    TaskScope m_tasks; // last: cancelled first
};
