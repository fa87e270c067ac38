/*
 * Converts client locations between JSON and their three structs. Reading uses one template for
 * both reader types; for writing, each struct has a write() overload whose ObjectWriter serves
 * both toJson() and toJsonBytes(), so a member added there appears in both. client.cpp relies on
 * these functions for the locations nested in a client.
 */
#include "domain/clients/client_location.h"

#include "domain/json/fast_reader.h"
#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const ClientLocation& l) {
    json::ObjectWriter w;
    w.addString("location_id", l.locationId)
        .addString("client_id", l.clientId)
        .addString("description", l.description)
        .addIfSet("deleted_at", l.deletedAt);
    return w;
}

json::ObjectWriter write(const ClientLocationCreate& l) {
    json::ObjectWriter w;
    w.addIfNotEmpty("location_id", l.locationId)
        .addString("client_id", l.clientId)
        .addString("description", l.description);
    return w;
}

json::ObjectWriter write(const ClientLocationUpdate& l) {
    json::ObjectWriter w;
    w.addString("location_id", l.locationId)
        .addString("client_id", l.clientId)
        .addString("description", l.description);
    return w;
}
} // namespace

template <class R> ClientLocation ClientLocation::read(const R& r) {
    // The values are assigned by position and must follow the order of the struct's members. The
    // first three are all strings, so swapping two would still compile and mix up the ids
    // silently.
    return ClientLocation{r.string("location_id"), r.string("client_id"), r.string("description"),
                          r.optString("deleted_at")};
}

// These instantiations let other source files link against read(), whose body is visible only
// here.
template ClientLocation ClientLocation::read(const json::Reader&);
template ClientLocation ClientLocation::read(const json::FastReader&);

ClientLocation ClientLocation::fromJson(const QJsonObject& json) {
    return read(json::Reader(json, jsonRecord));
}

QJsonObject ClientLocation::toJson() const {
    return write(*this).toObject();
}
QByteArray ClientLocation::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject ClientLocationCreate::toJson() const {
    return write(*this).toObject();
}
QByteArray ClientLocationCreate::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject ClientLocationUpdate::toJson() const {
    return write(*this).toObject();
}
QByteArray ClientLocationUpdate::toJsonBytes() const {
    return write(*this).toBytes();
}
