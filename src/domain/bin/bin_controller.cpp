/*
 * Loads the binned records and the devices' synchronisation state side by side, and carries out
 * restores and purges. loadAll() starts one coroutine per kind plus one for the sync status; these
 * write straight into m_records and m_syncStatus, and listeners are told once after the whole
 * group has ended. A restore or purge passes its request to runAction(), which reports the outcome
 * and starts a new load on success. Cancellation is rethrown throughout, so it never shows up as a
 * failure notice.
 */
#include "domain/bin/bin_controller.h"

#include "domain/api/api_service.h"
#include "domain/bin/bin_display.h"
#include "domain/bin/bin_texts.h"
#include "domain/status/connection_error.h"
#include "domain/status/load_state.h"
#include "shared/utils/request_group.h"

#include <iterator>

BinController::BinController(ApiService* api, QObject* parent)
    : QObject(parent), m_api(api), m_loadState(new LoadState(this)) {}

QString BinController::selectedKindKey() const {
    return kBinKinds[m_selectedKind].key;
}

void BinController::selectKind(int index) {
    if (index < 0 || index >= int(std::size(kBinKinds)))
        return;
    // Set before the equality test: picking the kind already on screen is a choice too, and a load
    // that ends later must not move away from it.
    m_kindSettled = true;
    if (index == m_selectedKind)
        return;
    m_selectedKind = index;
    Q_EMIT changed();
}

int BinController::totalCount() const {
    int total = 0;
    for (const QList<BinItem>& list : m_records)
        total += int(list.size());
    return total;
}

std::optional<BinItem> BinController::record(const QString& kindKey, const QString& id) const {
    for (const BinItem& item : m_records.value(kindKey)) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

QList<BinItem> BinController::shownRecords() const {
    return sortedByName(m_records.value(selectedKindKey()));
}

// Each answer lands as it arrives; a later answer for the same kind (a
// second Refresh) replaces an earlier one.
QCoro::Task<> BinController::fetchKind(QString kindKey) {
    // kindKey is a by-value parameter because loadAll() passes a temporary: the coroutine frame
    // keeps it alive while the lambda refers to it. If the request throws, the insert is skipped
    // and the previous list of this kind stays.
    QList<BinItem> items = co_await m_tasks.guard([&] { return m_api->getBinItems(kindKey); });
    m_records.insert(kindKey, std::move(items));
}

QCoro::Task<> BinController::fetchSyncStatus() {
    m_syncStatus = co_await m_tasks.guard([&] { return m_api->getSyncStatus(); });
}

QCoro::Task<> BinController::loadAll() {
    if (m_api == nullptr)
        co_return;
    LoadState::Load load = m_loadState->startLoad();
    RequestGroup group;
    for (const BinKind& kind : kBinKinds)
        group.add(fetchKind(QString(kind.key)));
    group.add(fetchSyncStatus());
    std::exception_ptr failure;
    try {
        co_await m_tasks.guard(group.wait());
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        // Held back instead of reported here, so that changed() goes out first for the lists that
        // did arrive.
        failure = std::current_exception();
    }
    // The bin opens where there is something to see; only once, so that a
    // restore emptying that kind does not move the user elsewhere.
    if (!m_kindSettled && !failure) {
        m_kindSettled = true;
        // With zones and clients empty and two client locations loaded, this selects index 2. An
        // empty bin keeps the current index and counts as settled as well.
        m_selectedKind = firstKindWithRecords(m_records).value_or(m_selectedKind);
    }
    // Redrawn once, when all nine have finished.
    Q_EMIT changed();
    if (failure)
        load.fail(failure);
    else
        load.succeed();
}

void BinController::reload() {
    m_tasks.start(loadAll());
}

QCoro::Task<> BinController::runAction(QCoro::Task<> guarded, QString doneText) {
    std::exception_ptr failure;
    try {
        co_await std::move(guarded);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The lists stay as they were: no reload.
        Q_EMIT noticeRequested(failedActionNotice(failure), true);
        co_return;
    }
    Q_EMIT noticeRequested(doneText, false);
    // Started in the scope, not awaited: the action's task ends once the outcome is told, without
    // waiting for the lists.
    m_tasks.start(loadAll());
}

QCoro::Task<> BinController::restoreItem(QString kindKey, BinItem item) {
    if (m_api == nullptr)
        co_return;
    // The lambda refers to kindKey and item in this coroutine's frame; awaiting runAction() keeps
    // that frame alive until the request has ended.
    co_await runAction(m_tasks.guard([&] { return m_api->restoreBinItem(kindKey, item.id); }),
                       BinTexts::itemRestored());
}

QCoro::Task<> BinController::purgeItem(QString kindKey, BinItem item) {
    if (m_api == nullptr)
        co_return;
    co_await runAction(m_tasks.guard([&] { return m_api->purgeBinItem(kindKey, item.id); }),
                       BinTexts::itemPermanentlyDeleted());
}
