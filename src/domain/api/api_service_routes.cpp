// Route and van stock operations.
#include "domain/api/api_service.h"

namespace {
const QList<int> kCreated{201};
const QList<int> kOk{200};
const QList<int> kOkOrCreated{200, 201};

QString routePath(const QString& routeId) {
    return QLatin1String("/admin/routes/") + ApiService::encodeSegment(routeId);
}
} // namespace

// Routes stay on the Qt decoder: json::decodeRouteList measured only about
// 1.5 times faster on a week of 40 routes (bench_decode_lists), most of it
// the identifier lists' strings, which both paths copy alike; the clients and
// machines lists gain over 3 times and take it.
QCoro::Task<QList<RouteModel>> ApiService::getRoutes() {
    co_return decodeList<RouteModel>(co_await getJson(QStringLiteral("/admin/routes")), "routes");
}

QCoro::Task<QList<RouteModel>> ApiService::getRoutesByWeek(int year, int weekNumber) {
    const QString path = QLatin1String("/admin/routes/by-week/") + QString::number(year) + QLatin1Char('/') +
                         QString::number(weekNumber);
    co_return decodeList<RouteModel>(co_await getJson(path), "routes");
}

QCoro::Task<RouteModel> ApiService::createRoute(RouteCreate create) {
    co_return RouteModel::fromJson(
        co_await sendForObject("POST", QStringLiteral("/admin/routes"), create.toJsonBytes(), kCreated));
}

QCoro::Task<> ApiService::deleteRoute(QString routeId) {
    co_await send("DELETE", routePath(routeId), std::nullopt, kOk);
}

QCoro::Task<> ApiService::addClientToRoute(QString routeId, QString clientId) {
    const QString path = routePath(routeId) + QLatin1String("/clients/") + encodeSegment(clientId);
    co_await send("POST", path, std::nullopt, kOkOrCreated);
}

QCoro::Task<> ApiService::addMachineToRoute(QString routeId, QString machineId) {
    const QString path = routePath(routeId) + QLatin1String("/machines/") + encodeSegment(machineId);
    co_await send("POST", path, std::nullopt, kOkOrCreated);
}

QCoro::Task<> ApiService::removeMachineFromRoute(QString routeId, QString machineId) {
    const QString path = routePath(routeId) + QLatin1String("/machines/") + encodeSegment(machineId);
    co_await send("DELETE", path, std::nullopt, kOk);
}

QCoro::Task<> ApiService::setVanStock(QString routeId, QList<VanStockItem> items) {
    co_await send("PUT", routePath(routeId) + QLatin1String("/van-stock"), vanStockJsonBytes(items), kOk);
}

QCoro::Task<> ApiService::clearVanStock(QString routeId) {
    co_await send("DELETE", routePath(routeId) + QLatin1String("/van-stock"), std::nullopt, kOk);
}
