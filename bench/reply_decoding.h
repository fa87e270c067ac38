#pragma once

// The "bare parse" floors: a reply of the product API decoded into records by
// the decoder the application's own load uses for it, and nothing more.
#include "domain/api/api_service.h"
#include "domain/clients/client.h"
#include "domain/json/list_decoding.h"
#include "domain/machines/machine.h"
#include "domain/operators/operator.h"
#include "domain/routes/route_model.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <benchmark/benchmark.h>

inline void decodeReplyAsLoaded(const QString& path, const QByteArray& body) {
    if (path.endsWith(QLatin1String("/admin/clients"))) {
        benchmark::DoNotOptimize(json::decodeClientList(body));
    } else if (path.endsWith(QLatin1String("/admin/machines"))) {
        benchmark::DoNotOptimize(json::decodeMachineList(body));
    } else if (path.endsWith(QLatin1String("/admin/operators"))) {
        benchmark::DoNotOptimize(
            ApiService::decodeList<Operator>(QJsonValue(QJsonDocument::fromJson(body).array())));
    } else if (path.contains(QLatin1String("/admin/routes"))) {
        benchmark::DoNotOptimize(
            ApiService::decodeList<RouteModel>(QJsonValue(QJsonDocument::fromJson(body).array())));
    } else {
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
    }
}
