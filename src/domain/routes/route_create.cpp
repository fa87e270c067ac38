/*
 * Serialises the create body through one shared writer, so the object and byte forms carry the
 * same keys and values.
 */
#include "domain/routes/route_create.h"

#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const RouteCreate& c) {
    json::ObjectWriter w;
    w.addString("employee_id", c.employeeId).addInt("year", c.year).addInt("week_number", c.weekNumber);
    return w;
}
} // namespace

QJsonObject RouteCreate::toJson() const {
    return write(*this).toObject();
}
QByteArray RouteCreate::toJsonBytes() const {
    return write(*this).toBytes();
}
