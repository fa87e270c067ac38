// Weekly refill summaries: one week, or a batch from a week on.
#include "api_support.h"
#include "product_api.h"
#include "refill_history.h"
#include "shared/utils/clock.h"

namespace {

// Both keys are required. The year is tested first, so isoWeeksInYear sees only years 1 to 9999.
// Week 53 passes for 2026, which has 53 ISO weeks, but is refused for 2025, which has 52.
IsoWeek weekArgument(const Request& request, const QString& yearKey, const QString& weekKey) {
    if (!request.hasQuery(yearKey) || !request.hasQuery(weekKey))
        badRequest(QStringLiteral("the query needs '%1' and '%2'").arg(yearKey, weekKey));
    const int year = integerArgument(request.queryValue(yearKey), yearKey);
    const int week = integerArgument(request.queryValue(weekKey), weekKey);
    if (year < 1 || year > 9999 || week < 1 || week > isoWeeksInYear(year))
        badRequest(QStringLiteral("week %1 of %2 does not exist").arg(week).arg(year));
    return {year, week};
}

} // namespace

void addRefillRoutes(ApiRouter& router, Store& store) {
    // The year and week keys declared at the end of this call become part of the cache key in
    // ProductApi::handleApi; without them different weeks would share one reply.
    router.get(QStringLiteral("admin/refills/daily-summary"),
               [&store](const Request& request, const RouteArgs&) {
                   const IsoWeek week = weekArgument(request, QStringLiteral("year"), QStringLiteral("week"));
                   // Must run before the read below, since a planned week does not exist in the
                   // store until it is first asked for.
                   ensureHistory(store, week, week);
                   const std::optional<QByteArray> stored = store.refillWeek(week.year, week.weekNumber);
                   // A week outside the plan with nothing stored is answered with 200 and an empty
                   // operator list, not with an error.
                   return Reply::rawJson(200, stored ? *stored : emptyWeekJson(week.year, week.weekNumber));
               },
               {QStringLiteral("year"), QStringLiteral("week")});

    // The weeks from the given one (included) through the current week; every
    // stored week without a query. Only weeks that hold refills are sent.
    // Not cached: its range ends with the current week.
    router.add(
        "GET", QStringLiteral("admin/refills/daily-summary/batch"),
        [&store](const Request& request, const RouteArgs&) {
            const IsoWeek current = IsoWeek::of(Clock::today());
            // Without a query the range is left wide open; ensureHistory narrows it to the planned
            // weeks.
            IsoWeek from{1, 1};
            IsoWeek to{9999, 52};
            const bool hasYear = request.hasQuery(QStringLiteral("from_year"));
            const bool hasWeek = request.hasQuery(QStringLiteral("from_week"));
            if (hasWeek && !hasYear)
                badRequest(QStringLiteral("'from_week' needs 'from_year'"));
            if (hasYear) {
                from.year = integerArgument(request.queryValue(QStringLiteral("from_year")),
                                            QStringLiteral("from_year"));
                // A year alone starts at its week 1.
                from.weekNumber = hasWeek ? integerArgument(request.queryValue(QStringLiteral("from_week")),
                                                      QStringLiteral("from_week"))
                                    : 1;
                if (from.year < 1 || from.year > 9999 || from.weekNumber < 1 ||
                    from.weekNumber > isoWeeksInYear(from.year))
                    badRequest(QStringLiteral("week %1 of %2 does not exist").arg(from.weekNumber).arg(from.year));
                // A start after the current week leaves the range empty, and the reply is an empty
                // weeks list.
                to = current;
            }
            ensureHistory(store, from, to);
            QByteArray body = "{\"weeks\":[";
            bool first = true;
            for (const auto& [year, week] : store.refillWeeks()) {
                const IsoWeek w{year, week};
                if (w < from || to < w)
                    continue;
                if (!first)
                    body += ',';
                first = false;
                // Stored weeks are already JSON text, so they are joined as bytes without parsing;
                // an empty object keeps the array valid if a week cannot be read.
                body += store.refillWeek(year, week).value_or(QByteArray("{}"));
            }
            body += "]}";
            return Reply::rawJson(200, body);
        },
        false);
}
