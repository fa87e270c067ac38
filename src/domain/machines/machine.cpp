/*
 * Converts the three machine records to and from JSON. Each record has one private write()
 * overload that lists its members, and overload resolution picks it from the type of *this.
 * toJson() and toJsonBytes() both go through that overload, so the object and the bytes come from
 * the same member list. Reading is one template shared by both reader types.
 */
#include "domain/machines/machine.h"

#include "domain/json/fast_reader.h"
#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const Machine& m) {
    json::ObjectWriter w;
    w.addString("serial_number", m.serialNumber)
        .addIfSet("machine_type_id", m.machineTypeId)
        .addIfSet("client_id", m.clientId)
        .addIfSet("location_id", m.locationId)
        .addIfSet("pending_serial", m.pendingSerial)
        .addIfSet("pending_since", m.pendingSince)
        .addIfSet("deleted_at", m.deletedAt);
    return w;
}

// Leaves empty references out altogether: serial "A1" with an empty client id and nothing else set
// gives only serial_number.
json::ObjectWriter write(const MachineCreate& m) {
    json::ObjectWriter w;
    w.addString("serial_number", m.serialNumber)
        .addIfNotEmpty("machine_type_id", m.machineTypeId)
        .addIfNotEmpty("client_id", m.clientId)
        .addIfNotEmpty("location_id", m.locationId);
    return w;
}

json::ObjectWriter write(const MachineUpdate& m) {
    json::ObjectWriter w;
    // A server that merges updates keeps what is left out: a cleared
    // reference has to be sent as null to be cleared.
    w.addString("serial_number", m.serialNumber)
        .addStringOrNull("machine_type_id", m.machineTypeId)
        .addStringOrNull("client_id", m.clientId)
        .addStringOrNull("location_id", m.locationId);
    return w;
}
} // namespace

// Fills the aggregate by position, so the arguments must stay in the order in which Machine
// declares its fields. Six of the seven are optional strings, and swapping two would still
// compile.
template <class R> Machine Machine::read(const R& r) {
    return Machine{r.string("serial_number"),  r.optString("machine_type_id"), r.optString("client_id"),
                   r.optString("location_id"), r.optString("pending_serial"),  r.optString("pending_since"),
                   r.optString("deleted_at")};
}

// The template's body is visible only here, so other sources such as the list decoder link against
// these two instantiations.
template Machine Machine::read(const json::Reader&);
template Machine Machine::read(const json::FastReader&);

Machine Machine::fromJson(const QJsonObject& json) {
    return read(json::Reader(json, jsonRecord));
}

QJsonObject Machine::toJson() const {
    return write(*this).toObject();
}
QByteArray Machine::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject MachineCreate::toJson() const {
    return write(*this).toObject();
}
QByteArray MachineCreate::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject MachineUpdate::toJson() const {
    return write(*this).toObject();
}
QByteArray MachineUpdate::toJsonBytes() const {
    return write(*this).toBytes();
}
