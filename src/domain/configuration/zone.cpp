/*
 * Converts zones from JSON and to it. Each struct has its own write overload, the one place where
 * its keys are named. toJson and toJsonBytes both start from that writer, so the object and the
 * bytes are built from the same fields.
 */
#include "domain/configuration/zone.h"

#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const Zone& z) {
    json::ObjectWriter w;
    w.addString("zone_id", z.zoneId).addString("name", z.name).addIfSet("deleted_at", z.deletedAt);
    return w;
}

json::ObjectWriter write(const ZoneCreate& z) {
    json::ObjectWriter w;
    w.addString("zone_id", z.zoneId).addString("name", z.name);
    return w;
}

// The body holds the name alone; the identifier of the zone to rename has to be passed beside it.
json::ObjectWriter write(const ZoneUpdate& z) {
    json::ObjectWriter w;
    w.addString("name", z.name);
    return w;
}
} // namespace

Zone Zone::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "Zone");
    // The fields are filled by position, so this order must follow the declaration in Zone.
    // Swapping the first two would still compile, as both are strings.
    return Zone{r.string("zone_id"), r.string("name"), r.optString("deleted_at")};
}

QJsonObject Zone::toJson() const {
    return write(*this).toObject();
}
QByteArray Zone::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject ZoneCreate::toJson() const {
    return write(*this).toObject();
}
QByteArray ZoneCreate::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject ZoneUpdate::toJson() const {
    return write(*this).toObject();
}
QByteArray ZoneUpdate::toJsonBytes() const {
    return write(*this).toBytes();
}
