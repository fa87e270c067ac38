#pragma once

#include "domain/bin/bin_records.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class ApiService;
class LoadState;

// What the bin pane shows and does, without a widget: the binned records of
// every kind and the devices' synchronisation state, loaded together; the
// kind on screen; restore and purge.
class BinController : public QObject {
    Q_OBJECT
public:
    // Without an API client nothing is loaded.
    explicit BinController(ApiService* api, QObject* parent = nullptr);

    LoadState* loadState() const { return m_loadState; }

    // Index into kBinKinds; 0 (zones) at first, then, once a load has
    // finished, the first kind holding records, unless the user chose one.
    int selectedKind() const { return m_selectedKind; }
    QString selectedKindKey() const;
    // The user's choice, kept over every later load.
    void selectKind(int index);

    // The last loaded list of a kind; empty when none arrived.
    QList<BinItem> records(const QString& kindKey) const { return m_records.value(kindKey); }
    int count(const QString& kindKey) const { return int(m_records.value(kindKey).size()); }
    // The record `id` of a kind as last loaded; none once it is no longer listed.
    std::optional<BinItem> record(const QString& kindKey, const QString& id) const;
    // The sum of every loaded list.
    int totalCount() const;
    const QList<SyncStatusEntry>& syncStatus() const { return m_syncStatus; }
    // The selected kind's records, by name, case-insensitively.
    QList<BinItem> shownRecords() const;

    // The nine requests at once (every kind and the sync status); one
    // failure fails the load, while the lists that did arrive stay.
    QCoro::Task<> loadAll();
    void reload();

    // After the user confirmed: asks the server, then tells the outcome
    // through noticeRequested and, on success, loads everything again.
    QCoro::Task<> restoreItem(QString kindKey, BinItem item);
    QCoro::Task<> purgeItem(QString kindKey, BinItem item);

Q_SIGNALS:
    // Records, counts, the sync status or the selected kind changed.
    void changed();
    // A one-line outcome of restore or purge; `failure` for a failed action.
    void noticeRequested(const QString& text, bool failure);

private:
    QCoro::Task<> fetchKind(QString kindKey);
    QCoro::Task<> fetchSyncStatus();
    // `guarded`: the action's request, already started through m_tasks.
    QCoro::Task<> runAction(QCoro::Task<> guarded, QString doneText);

    ApiService* m_api;
    LoadState* m_loadState;
    int m_selectedKind = 0;
    bool m_kindSettled = false; // chosen by the user, or opened on after a full load
    QHash<QString, QList<BinItem>> m_records;
    QList<SyncStatusEntry> m_syncStatus;
    TaskScope m_tasks; // last: cancelled first
};
