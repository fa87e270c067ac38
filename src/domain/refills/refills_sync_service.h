#pragma once

#include "domain/refills/refill_summary.h"

#include <QCoroTask>

class ApiService;
class RefillsDatabase;

// Decides where a refill week comes from: the current week and later ones
// always from the server (operators are still reporting visits), a past week
// from the local store, or fetched once and then stored. Failures are never turned into
// values; the caller shows them.
class RefillsSyncService {
public:
    explicit RefillsSyncService(ApiService& api);
    RefillsSyncService(ApiService& api, RefillsDatabase& store);

    QCoro::Task<DailySummaryResponse> getWeeklySummary(int year, int weekNumber);
    // Stores every finished week the server published since the latest
    // stored week; gives how many were written.
    QCoro::Task<int> syncPastWeeks();

private:
    // Only weeks strictly before the current one (Clock) go to the store.
    static bool isStorable(const RefillWeek& week);

    ApiService& m_api;
    RefillsDatabase& m_store;
};
