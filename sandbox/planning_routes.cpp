// Weekly routes with their clients, machines and van stock.
#include "api_support.h"
#include "product_api.h"
#include "shared/utils/iso_week.h"

#include <QSet>

namespace {

const QString kMachineIds = QStringLiteral("machine_ids");
const QString kClientIds = QStringLiteral("client_ids");
const QString kVanStock = QStringLiteral("van_stock");

Record requireRoute(const Store& store, const QString& id) {
    return requireRecord(store, kinds::routes, id, QStringLiteral("route"));
}

void saveRoute(Store& store, Record& route) {
    route.data.insert(QStringLiteral("updated_at"), isoNow());
    store.updateData(kinds::routes, route.id, route.data);
}

void checkWeek(int year, int week) {
    if (year < 1 || year > 9999)
        badRequest(QStringLiteral("year %1 is out of range").arg(year));
    if (week < 1 || week > isoWeeksInYear(year))
        badRequest(QStringLiteral("week %1 does not exist in %2 (1 to %3)")
                       .arg(week)
                       .arg(year)
                       .arg(isoWeeksInYear(year)));
}

bool isInWeek(const Record& route, int year, int week) {
    return route.data.value(QStringLiteral("year")).toInt() == year &&
           route.data.value(QStringLiteral("week_number")).toInt() == week;
}

// "2026-W05", as the routes' identifiers write the week.
QString weekLabel(int year, int week) {
    return QStringLiteral("%1-W%2").arg(year).arg(week, 2, 10, QLatin1Char('0'));
}

// The planning week's rule: an operator has one route at most, a machine is
// in one route at most (routes without an operator only take part in the
// second). Each check runs in the same handler call as the write it guards,
// and that is atomic with respect to other requests: every request is
// handled whole, one at a time, on the main thread (QAbstractHttpServer calls
// HttpServer::handleRequest from the sockets' readyRead, which runs the
// handler synchronously; no handler spins an event loop), and the writer
// thread only copies committed batches to the file, never touching what the
// handlers read. Two racing requests are therefore served one after the
// other, and the second sees the first one's write. Should handlers ever run
// on several threads, each check and its write would need one lock.
void refuseSecondRouteOfOperator(const Store& store, const QString& employee, int year, int week) {
    for (const Record& route : store.list(kinds::routes))
        if (isInWeek(route, year, week) &&
            route.data.value(QStringLiteral("employee_id")).toString() == employee)
            conflict(QStringLiteral("operator '%1' already has route '%2' in %3")
                         .arg(employee, route.id, weekLabel(year, week)));
}

void refuseMachineOfAnotherRoute(const Store& store, const Record& route, const QString& machineId) {
    const int year = route.data.value(QStringLiteral("year")).toInt();
    const int week = route.data.value(QStringLiteral("week_number")).toInt();
    for (const Record& other : store.list(kinds::routes))
        if (other.id != route.id && isInWeek(other, year, week) &&
            other.data.value(kMachineIds).toArray().contains(machineId))
            conflict(QStringLiteral("machine '%1' is already in route '%2' in %3")
                         .arg(machineId, other.id, weekLabel(year, week)));
}

// Adds an identifier to one of the route's lists; 201 when added, 200 when it was there.
Reply addMember(Store& store, const QString& routeId, const QString& listKey, const QString& memberKind,
                const QString& memberId, const QString& what) {
    Record route = requireRoute(store, routeId);
    requireRecord(store, memberKind, memberId, what);
    QJsonArray ids = route.data.value(listKey).toArray();
    if (ids.contains(memberId))
        return Reply::json(200, route.data);
    if (listKey == kMachineIds)
        refuseMachineOfAnotherRoute(store, route, memberId);
    ids.append(memberId);
    route.data.insert(listKey, ids);
    saveRoute(store, route);
    return Reply::json(201, route.data);
}

QJsonArray vanStockOf(const Store& store, const QJsonArray& lines) {
    QJsonArray out;
    QSet<QString> seen;
    for (const QJsonValue& value : lines) {
        if (!value.isObject())
            badRequest(QStringLiteral("every van stock line must be a JSON object"));
        const QJsonObject line = value.toObject();
        const QString itemId = requiredString(line, QStringLiteral("item_id"));
        const double quantity = requiredNumber(line, QStringLiteral("loaded_quantity"));
        if (quantity < 0)
            badRequest(QStringLiteral("'loaded_quantity' of '%1' must not be negative").arg(itemId));
        requireReference(store, kinds::items, itemId, QStringLiteral("item_id"));
        if (seen.contains(itemId))
            badRequest(QStringLiteral("item '%1' is listed twice").arg(itemId));
        seen.insert(itemId);
        out.append(
            QJsonObject{{QStringLiteral("item_id"), itemId}, {QStringLiteral("loaded_quantity"), quantity}});
    }
    return out;
}

} // namespace

void addPlanningRoutes(ApiRouter& router, Store& store) {
    router.get(QStringLiteral("admin/routes"), [&store](const Request&, const RouteArgs&) {
        QJsonArray out;
        for (const Record& route : store.list(kinds::routes))
            out.append(route.data);
        return Reply::json(200, out);
    });
    router.get(QStringLiteral("admin/routes/by-week/*/*"), [&store](const Request&, const RouteArgs& args) {
        const int year = integerArgument(args[0], QStringLiteral("year"));
        const int week = integerArgument(args[1], QStringLiteral("week number"));
        checkWeek(year, week);
        QJsonArray out;
        for (const Record& route : store.list(kinds::routes))
            if (isInWeek(route, year, week))
                out.append(route.data);
        return Reply::json(200, out);
    });
    router.post(QStringLiteral("admin/routes"), [&store](const Request& request, const RouteArgs&) {
        const QJsonObject body = objectBody(request);
        const QString employee = requiredString(body, QStringLiteral("employee_id"));
        const int year = requiredInteger(body, QStringLiteral("year"));
        const int week = requiredInteger(body, QStringLiteral("week_number"));
        checkWeek(year, week);
        if (!store.exists(kinds::operators, employee))
            badRequest(QStringLiteral("'employee_id' names an unknown operator '%1'").arg(employee));
        refuseSecondRouteOfOperator(store, employee, year, week);
        const QString base =
            QStringLiteral("route-%1-W%2-%3").arg(year).arg(week, 2, 10, QLatin1Char('0')).arg(employee);
        QString id = base;
        for (int n = 2; store.exists(kinds::routes, id); ++n)
            id = base + QLatin1Char('-') + QString::number(n);
        QString company = store.meta(QStringLiteral("company_id"));
        if (company.isEmpty())
            company = QStringLiteral("company-sandbox");
        const QString now = isoNow();
        const QJsonObject data{{QStringLiteral("company_id"), company},
                               {QStringLiteral("route_id"), id},
                               {QStringLiteral("employee_id"), employee},
                               {QStringLiteral("year"), year},
                               {QStringLiteral("week_number"), week},
                               {QStringLiteral("created_at"), now},
                               {QStringLiteral("updated_at"), now},
                               {kClientIds, QJsonArray()},
                               {kMachineIds, QJsonArray()},
                               {kVanStock, QJsonArray()}};
        store.insert(kinds::routes, id, employee, data);
        return Reply::json(201, data);
    });
    router.del(QStringLiteral("admin/routes/*"), [&store](const Request&, const RouteArgs& args) {
        requireRoute(store, args[0]);
        store.remove(kinds::routes, args[0]);
        return Reply::ok();
    });
    router.post(QStringLiteral("admin/routes/*/clients/*"), [&store](const Request&, const RouteArgs& args) {
        return addMember(store, args[0], kClientIds, kinds::clients, args[1], QStringLiteral("client"));
    });
    router.post(QStringLiteral("admin/routes/*/machines/*"), [&store](const Request&, const RouteArgs& args) {
        return addMember(store, args[0], kMachineIds, kinds::machines, args[1], QStringLiteral("machine"));
    });
    router.del(QStringLiteral("admin/routes/*/machines/*"), [&store](const Request&, const RouteArgs& args) {
        Record route = requireRoute(store, args[0]);
        QJsonArray ids = route.data.value(kMachineIds).toArray();
        QJsonArray kept;
        for (const QJsonValue& id : ids)
            if (id.toString() != args[1])
                kept.append(id);
        // Already gone is what the caller asked for: a save working from a
        // slightly older state must not fail half-way over it.
        if (kept.size() == ids.size())
            return Reply::ok();
        route.data.insert(kMachineIds, kept);
        saveRoute(store, route);
        return Reply::ok();
    });
    router.put(QStringLiteral("admin/routes/*/van-stock"),
               [&store](const Request& request, const RouteArgs& args) {
                   Record route = requireRoute(store, args[0]);
                   route.data.insert(kVanStock, vanStockOf(store, arrayBody(request)));
                   saveRoute(store, route);
                   return Reply::json(200, route.data);
               });
    router.del(QStringLiteral("admin/routes/*/van-stock"), [&store](const Request&, const RouteArgs& args) {
        Record route = requireRoute(store, args[0]);
        route.data.insert(kVanStock, QJsonArray());
        saveRoute(store, route);
        return Reply::ok();
    });
}
