/*
 * Converts an operator to and from JSON with two plain string fields, where one write function
 * feeds both output forms so they carry the same keys.
 */
#include "domain/operators/operator.h"

#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const Operator& o) {
    json::ObjectWriter w;
    w.addString("employee_id", o.employeeId).addString("name", o.name);
    return w;
}
} // namespace

Operator Operator::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "Operator");
    return Operator{r.string("employee_id"), r.string("name")};
}

QJsonObject Operator::toJson() const {
    return write(*this).toObject();
}
QByteArray Operator::toJsonBytes() const {
    return write(*this).toBytes();
}
