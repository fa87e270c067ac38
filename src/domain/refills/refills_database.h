#pragma once

#include "domain/refills/refill_summary.h"

#include <QByteArray>
#include <QHash>
#include <QCoroTask>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <stdexcept>

// A stored week and when it was written: a week written again (by a later
// synchronisation) carries a later time.
struct StoredWeekStamp {
    RefillWeek week;
    QString syncedAt;
    bool operator==(const StoredWeekStamp&) const = default;
};

// A failure of the refill store itself (directory, file, statement), carrying
// SQLite's own message.
class RefillsDatabaseError : public std::runtime_error {
public:
    explicit RefillsDatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The local SQLite file of refill weeks already fetched, so that a past week
// is read from disk instead of the server. One instance and one connection
// for the whole process, opened at first use and kept open.
//
// Nothing is caught here: every failure (directory, open, statement, a stored
// week that no longer decodes) reaches the caller, and a failed batch leaves
// the table as it was.
class RefillsDatabase {
public:
    static constexpr int schemaVersion = 1;
    static constexpr const char* fileName = "tavo_plin_refills.db";

    static RefillsDatabase& instance();
    RefillsDatabase(const RefillsDatabase&) = delete;
    RefillsDatabase& operator=(const RefillsDatabase&) = delete;

    // Tests: keep the file in `directory` (empty: the platform's application
    // data directory again). Closes the open connection; no copy of it may be
    // held by the caller.
    static void setDirectoryForTesting(const QString& directory);

    // The open connection; the first call opens the file, creating it and its
    // schema when it is new.
    QCoro::Task<QSqlDatabase> database();

    // Replaces the stored row of the week, data and write time, whole.
    QCoro::Task<> upsertWeeklySummary(DailySummaryResponse summary);
    // All weeks in one transaction, with one write time; an empty list does
    // not even open the file.
    QCoro::Task<> upsertWeeklySummaries(QList<DailySummaryResponse> summaries);
    QCoro::Task<std::optional<DailySummaryResponse>> getWeeklySummary(int year, int weekNumber);
    QCoro::Task<std::optional<RefillWeek>> getLatestStoredWeek();
    // The stored weeks from `from` through `to`, oldest first, without their data.
    QCoro::Task<QList<StoredWeekStamp>> getStoredWeeks(RefillWeek from, RefillWeek to);
    // The stored text of each of `weeks` the store holds, as written.
    QCoro::Task<QHash<RefillWeek, QByteArray>> getWeeklySummaryTexts(QList<RefillWeek> weeks);

    // A stored week's text back into its record; throws DecodingError.
    static DailySummaryResponse decodeStoredWeek(const QByteArray& text);

private:
    RefillsDatabase() = default;
    QSqlDatabase connection();
    QSqlDatabase init();
    static void onCreate(QSqlDatabase& db, int version);
    static QByteArray summaryToJson(const DailySummaryResponse& summary);
    void writeWeeks(const QList<DailySummaryResponse>& summaries);
    void close();

    QString m_directoryOverride;
    QString m_connectionName; // empty until the file is open
};
