/*
 * Converts client records to and from the JSON of the API. Each write() overload names the keys of
 * one record type once, and toJson() and toJsonBytes() both draw on that writer, so the two output
 * forms share their keys and their rules for leaving members out. In the other direction a single
 * template, Client::read(), serves both reader types. A new member of Client therefore needs a
 * line in write() and one in read(), unless it goes one way only, as the machine counts do.
 */
#include "domain/clients/client.h"

#include "domain/json/fast_reader.h"
#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const Client& c) {
    json::ObjectWriter w;
    w.addString("client_id", c.clientId)
        .addString("name", c.name)
        .addString("address", c.address)
        .addIfSet("zone_id", c.zoneId)
        .addIfSet("visit_id", c.visitId)
        .addIfSet("phone", c.phone)
        .addIfSet("email", c.email)
        .addRealIfSet("latitude", c.latitude)
        .addRealIfSet("longitude", c.longitude);
    // The locations are written in both forms, as JSON values and as finished texts, because the
    // writer can be asked for an object or for bytes. Both lists are filled in the same loop and
    // so keep the same order.
    if (!c.locations.isEmpty()) {
        QJsonArray array;
        QList<QByteArray> texts;
        for (const ClientLocation& location : c.locations) {
            array.append(location.toJson());
            texts.append(location.toJsonBytes());
        }
        w.addWritten("locations", array, json::arrayText(texts));
    }
    w.addIfSet("deleted_at", c.deletedAt);
    return w;
}

json::ObjectWriter write(const ClientCreate& c) {
    json::ObjectWriter w;
    w.addIfNotEmpty("client_id", c.clientId)
        .addString("name", c.name)
        .addString("address", c.address)
        .addIfNotEmpty("zone_id", c.zoneId)
        .addIfNotEmpty("visit_id", c.visitId)
        .addIfNotEmpty("phone", c.phone)
        .addIfNotEmpty("email", c.email)
        .addRealIfSet("latitude", c.latitude)
        .addRealIfSet("longitude", c.longitude);
    return w;
}

json::ObjectWriter write(const ClientUpdate& c) {
    const auto text = [](json::ObjectWriter& w, const char* key, const std::optional<QString>& value,
                         bool clear) -> json::ObjectWriter& {
        // A value wins over the clear flag. With no value, the flag decides: zoneId none and
        // clearZone true sends "zone_id" as null, while clearZone false leaves the key out.
        return value || !clear ? w.addIfSet(key, value) : w.addNull(key);
    };
    const auto real = [](json::ObjectWriter& w, const char* key, const std::optional<double>& value,
                         bool clear) -> json::ObjectWriter& {
        // The test is on the optional, not on the number, so a latitude of 0.0 counts as a value
        // and is sent.
        return value || !clear ? w.addRealIfSet(key, value) : w.addNull(key);
    };
    json::ObjectWriter w;
    w.addString("name", c.name).addString("address", c.address);
    text(w, "zone_id", c.zoneId, c.clearZone);
    text(w, "visit_id", c.visitId, c.clearVisit);
    w.addIfSet("phone", c.phone).addIfSet("email", c.email);
    real(w, "latitude", c.latitude, c.clearLatitude);
    real(w, "longitude", c.longitude, c.clearLongitude);
    return w;
}
} // namespace

template <class R> Client Client::read(const R& r) {
    Client c;
    c.clientId = r.string("client_id");
    c.name = r.string("name");
    c.address = r.string("address");
    c.zoneId = r.optString("zone_id");
    c.visitId = r.optString("visit_id");
    c.phone = r.optString("phone");
    c.email = r.optString("email");
    c.latitude = r.optNumber("latitude");
    c.longitude = r.optNumber("longitude");
    // The template keyword is required because the type of r depends on R; without it the compiler
    // reads the angle bracket as a comparison.
    c.locations = r.template objects<ClientLocation>("locations");
    // A count the server leaves out becomes 0 and can't be told from a real zero afterwards.
    c.machineCount = r.optInteger("machine_count").value_or(0);
    c.criticalMachineCount = r.optInteger("critical_machine_count").value_or(0);
    c.frictionMachineCount = r.optInteger("friction_machine_count").value_or(0);
    c.deletedAt = r.optString("deleted_at");
    return c;
}

// The template's body is visible in this source file only, so other files link against these two
// instantiations. A further reader type needs its own line here, or its callers fail to link.
template Client Client::read(const json::Reader&);
template Client Client::read(const json::FastReader&);

Client Client::fromJson(const QJsonObject& json) {
    return read(json::Reader(json, jsonRecord));
}

QJsonObject Client::toJson() const {
    return write(*this).toObject();
}
QByteArray Client::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject ClientCreate::toJson() const {
    return write(*this).toObject();
}
QByteArray ClientCreate::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject ClientUpdate::toJson() const {
    return write(*this).toObject();
}
QByteArray ClientUpdate::toJsonBytes() const {
    return write(*this).toBytes();
}
