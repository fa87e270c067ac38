/*
 * Maps the machine type records to the API's JSON and back, with one write() overload per record
 * type shared by both output forms. The full record and the create body carry the item ids as an
 * array of strings, while the update body holds a single key.
 */
#include "domain/configuration/machine_type.h"

#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const MachineType& t) {
    json::ObjectWriter w;
    w.addString("machine_type_id", t.machineTypeId)
        .addString("name", t.name)
        .add("item_ids", QJsonArray::fromStringList(t.itemIds))
        .addIfSet("deleted_at", t.deletedAt);
    return w;
}

// A type without items passes an empty array for "item_ids", not a null.
json::ObjectWriter write(const MachineTypeCreate& t) {
    json::ObjectWriter w;
    w.addString("machine_type_id", t.machineTypeId)
        .addString("name", t.name)
        .add("item_ids", QJsonArray::fromStringList(t.itemIds));
    return w;
}

json::ObjectWriter write(const MachineTypeUpdate& t) {
    json::ObjectWriter w;
    w.addString("name", t.name);
    return w;
}
} // namespace

// Values are assigned by position, so this order must match the members of MachineType; the id and
// the name could otherwise be swapped unnoticed.
MachineType MachineType::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "MachineType");
    return MachineType{r.string("machine_type_id"), r.string("name"), r.strings("item_ids"),
                       r.optString("deleted_at")};
}

QJsonObject MachineType::toJson() const {
    return write(*this).toObject();
}
QByteArray MachineType::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject MachineTypeCreate::toJson() const {
    return write(*this).toObject();
}
QByteArray MachineTypeCreate::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject MachineTypeUpdate::toJson() const {
    return write(*this).toObject();
}
QByteArray MachineTypeUpdate::toJsonBytes() const {
    return write(*this).toBytes();
}
