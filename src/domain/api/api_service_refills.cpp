/*
 * Fetches refill summaries for one week or for a range, checking that each reply is a JSON object
 * before building the record from it.
 */
#include "domain/api/api_service.h"

namespace {
// Both refill operations answer one JSON object.
QJsonObject requireObject(const QJsonValue& value, const char* record) {
    // Checked first because toObject() on any other value would silently return an empty object.
    // Null is refused too, unlike in decodeList, while an empty 2xx body arrives as an empty
    // object and passes.
    if (!value.isObject())
        throw DecodingError(QStringLiteral("%1: expected a JSON object").arg(QLatin1String(record)));
    return value.toObject();
}
} // namespace

QCoro::Task<DailySummaryResponse> ApiService::getDailySummary(int year, int weekNumber) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("year"), QString::number(year));
    query.addQueryItem(QStringLiteral("week"), QString::number(weekNumber));
    const QJsonValue reply = co_await getJson(QStringLiteral("/admin/refills/daily-summary"), query);
    co_return DailySummaryResponse::fromJson(requireObject(reply, "DailySummaryResponse"));
}

QCoro::Task<DailySummaryBatchResponse> ApiService::getDailySummaryBatch(int fromYear, int fromWeek) {
    QUrlQuery query;
    // Each bound is tested alone: 2024 and 0 send only from_year=2024.
    if (fromYear > 0)
        query.addQueryItem(QStringLiteral("from_year"), QString::number(fromYear));
    if (fromWeek > 0)
        query.addQueryItem(QStringLiteral("from_week"), QString::number(fromWeek));
    const QJsonValue reply = co_await getJson(QStringLiteral("/admin/refills/daily-summary/batch"), query);
    co_return DailySummaryBatchResponse::fromJson(requireObject(reply, "DailySummaryBatchResponse"));
}
