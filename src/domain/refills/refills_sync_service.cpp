#include "domain/refills/refills_sync_service.h"

#include "domain/refills/refills_database.h"
#include "domain/api/api_service.h"
#include "domain/api/errors.h"

#include <QDebug>

namespace {
// A request abandoned with its screen failed nothing worth a line.
bool isAbandoned(const std::exception& error) {
    const auto* network = dynamic_cast<const TransportError*>(&error);
    return network != nullptr && network->isAbandoned();
}
} // namespace

RefillsSyncService::RefillsSyncService(ApiService& api)
    : RefillsSyncService(api, RefillsDatabase::instance()) {}

RefillsSyncService::RefillsSyncService(ApiService& api, RefillsDatabase& store)
    : m_api(api), m_store(store) {}

bool RefillsSyncService::isStorable(const RefillWeek& week) {
    // Operators still report visits for the current week, and a later week
    // has not happened yet: stored now, either would be read from disk for
    // ever once it is past, and would move the latest stored week ahead of
    // weeks that are still incomplete.
    return week.year > 0 && week.weekNumber > 0 && week < IsoWeek::current();
}

// The service belongs to a screen that may close while a request is in
// flight: nothing below touches `this` after the first suspension, only the
// API client and the store, which outlive every screen.
QCoro::Task<DailySummaryResponse> RefillsSyncService::getWeeklySummary(int year, int weekNumber) {
    ApiService& api = m_api;
    RefillsDatabase& store = m_store;

    const RefillWeek asked{year, weekNumber};
    if (!isStorable(asked)) {
        try {
            co_return co_await api.getDailySummary(year, weekNumber);
        } catch (const std::exception& error) {
            if (!isAbandoned(error))
                qDebug().noquote() << QStringLiteral("[RefillsSync] Server fetch failed for current week: %1")
                                          .arg(errorText(error));
            throw;
        }
    }

    // A failing store read reaches the caller as it is, without a line.
    if (std::optional<DailySummaryResponse> stored = co_await store.getWeeklySummary(year, weekNumber))
        co_return std::move(*stored);

    try {
        DailySummaryResponse fetched = co_await api.getDailySummary(year, weekNumber);
        // Kept under the week asked for, whatever week the answer names (an
        // answer without one would otherwise land in a row no view reads).
        fetched.year = year;
        fetched.weekNumber = weekNumber;
        co_await store.upsertWeeklySummary(fetched);
        co_return fetched;
    } catch (const std::exception& error) {
        if (!isAbandoned(error))
            qDebug().noquote() << QStringLiteral("[RefillsSync] Server fetch failed for %1: %2")
                                      .arg(RefillWeek{year, weekNumber}.toString(), errorText(error));
        throw;
    }
}

QCoro::Task<int> RefillsSyncService::syncPastWeeks() {
    ApiService& api = m_api;
    RefillsDatabase& store = m_store;

    const RefillWeek from = (co_await store.getLatestStoredWeek()).value_or(RefillWeek{0, 0});
    qDebug().noquote() << QStringLiteral("[RefillsSync] Syncing past weeks from %1").arg(from.toString());

    const DailySummaryBatchResponse batch = co_await api.getDailySummaryBatch(from.year, from.weekNumber);
    if (batch.weeks.isEmpty()) {
        qDebug().noquote() << QStringLiteral("[RefillsSync] No new weeks to sync");
        co_return 0;
    }
    // The server decides which weeks it sends; only the finished ones are kept.
    QList<DailySummaryResponse> finished;
    for (const DailySummaryResponse& week : batch.weeks) {
        if (isStorable(RefillWeek{week.year, week.weekNumber}))
            finished.append(week);
    }
    co_await store.upsertWeeklySummaries(finished);
    const int count = static_cast<int>(finished.size());
    qDebug().noquote() << QStringLiteral("[RefillsSync] Synced %1 weeks").arg(count);
    co_return count;
}
