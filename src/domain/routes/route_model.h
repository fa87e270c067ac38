#pragma once

#include "domain/routes/van_stock_item.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One operator's route for one ISO week.
struct RouteModel {
    QString companyId;
    QString routeId;
    std::optional<QString> employeeId; // none: a route without an operator
    int year = 0;
    int weekNumber = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    QStringList clientIds;  // client ids, server order
    QStringList machineIds; // machine serial numbers, server order
    QList<VanStockItem> vanStock;

    // One reader per source: json::Reader over a QJsonObject, json::FastReader
    // over simdjson for the large lists. Instantiated for both in the .cpp.
    static constexpr const char* jsonRecord = "RouteModel";
    template <class R> static RouteModel read(const R& r);
    static RouteModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const RouteModel&) const = default;
};
