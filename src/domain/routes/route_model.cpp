/*
 * Converts a route between JSON and RouteModel. Decoding runs through one template for both reader
 * types, and both output forms come from one writer, so a new field has to be added to read() and
 * write() alike. Timestamps and the van stock need the extra handling found here.
 */
#include "domain/routes/route_model.h"

#include "domain/json/fast_reader.h"
#include "domain/json/json_read.h"

namespace {
// An absent value gives nullopt, but a text that cannot be parsed throws, which rejects the whole
// route.
template <class R> std::optional<QDateTime> optionalDateTime(const R& r, const char* key) {
    const std::optional<QString> text = r.optString(key);
    if (!text)
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        // Servers also write a space between date and time.
        QString withT = *text;
        // Index 10 follows the ten characters of the date, as in "2026-01-05 08:30:00"; the size
        // test keeps at(10) in range.
        if (withT.size() > 10 && withT.at(10) == QLatin1Char(' '))
            withT[10] = QLatin1Char('T');
        parsed = QDateTime::fromString(withT, Qt::ISODateWithMs);
    }
    if (!parsed.isValid())
        throw DecodingError::wrongType(RouteModel::jsonRecord, QString::fromLatin1(key), "an ISO 8601 date-time");
    return parsed;
}

json::ObjectWriter write(const RouteModel& route) {
    json::ObjectWriter w;
    w.addString("company_id", route.companyId)
        .addString("route_id", route.routeId)
        .addIfSet("employee_id", route.employeeId)
        .addInt("year", route.year)
        .addInt("week_number", route.weekNumber);
    // An unset timestamp leaves its key out instead of writing null.
    if (route.createdAt)
        w.addString("created_at", route.createdAt->toString(Qt::ISODateWithMs));
    if (route.updatedAt)
        w.addString("updated_at", route.updatedAt->toString(Qt::ISODateWithMs));
    w.add("client_ids", QJsonArray::fromStringList(route.clientIds))
        .add("machine_ids", QJsonArray::fromStringList(route.machineIds));
    QJsonArray stock;
    for (const VanStockItem& item : route.vanStock)
        stock.append(item.toJson());
    // The stock is passed both as an array and as finished text, because Qt would print a quantity
    // of 3.0 as 3. Both must hold the same items in the same order.
    w.addWritten("van_stock", stock, vanStockJsonBytes(route.vanStock));
    return w;
}
} // namespace

template <class R> RouteModel RouteModel::read(const R& r) {
    RouteModel route;
    route.companyId = r.string("company_id");
    route.routeId = r.string("route_id");
    route.employeeId = r.optString("employee_id");
    route.year = r.integer("year");
    route.weekNumber = r.integer("week_number");
    route.createdAt = optionalDateTime(r, "created_at");
    route.updatedAt = optionalDateTime(r, "updated_at");
    route.clientIds = r.strings("client_ids");
    route.machineIds = r.strings("machine_ids");
    route.vanStock = r.template objects<VanStockItem>("van_stock");
    return route;
}

// The template's body is visible only in this source file, so another reader type needs its own
// instantiation here or linking fails.
template RouteModel RouteModel::read(const json::Reader&);
template RouteModel RouteModel::read(const json::FastReader&);

RouteModel RouteModel::fromJson(const QJsonObject& json) {
    return read(json::Reader(json, jsonRecord));
}

QJsonObject RouteModel::toJson() const {
    return write(*this).toObject();
}
QByteArray RouteModel::toJsonBytes() const {
    return write(*this).toBytes();
}
