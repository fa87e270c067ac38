/*
 * Maps the item records to the API's JSON and back, with one write() overload per record type
 * behind both output forms. The overloads differ on purpose in how they treat a missing category
 * and in which of them carry the id.
 */
#include "domain/configuration/item.h"

#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const Item& i) {
    json::ObjectWriter w;
    w.addString("item_id", i.itemId)
        .addString("name", i.name)
        .addIfSet("category_id", i.categoryId)
        .addString("unit", i.unit)
        .addReal("conversion_factor", i.conversionFactor)
        .addIfSet("deleted_at", i.deletedAt);
    return w;
}

// An item without a category is written with an explicit null here, while the overload for Item
// leaves the key out.
json::ObjectWriter write(const ItemCreate& i) {
    json::ObjectWriter w;
    w.addString("item_id", i.itemId)
        .addString("name", i.name)
        .addStringOrNull("category_id", i.categoryId)
        .addString("unit", i.unit)
        .addReal("conversion_factor", i.conversionFactor);
    return w;
}

// The same null is written on update, so the body states that there is no category and does not
// stay silent about it. The id is not part of the body.
json::ObjectWriter write(const ItemUpdate& i) {
    json::ObjectWriter w;
    w.addString("name", i.name)
        .addStringOrNull("category_id", i.categoryId)
        .addString("unit", i.unit)
        .addReal("conversion_factor", i.conversionFactor);
    return w;
}
} // namespace

// The values must follow the member order of Item, since they are assigned by position and several
// share a type.
Item Item::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "Item");
    return Item{r.string("item_id"),           r.string("name"),
                r.optString("category_id"),    r.string("unit"),
                r.number("conversion_factor"), r.optString("deleted_at")};
}

QJsonObject Item::toJson() const {
    return write(*this).toObject();
}
QByteArray Item::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject ItemCreate::toJson() const {
    return write(*this).toObject();
}
QByteArray ItemCreate::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject ItemUpdate::toJson() const {
    return write(*this).toObject();
}
QByteArray ItemUpdate::toJsonBytes() const {
    return write(*this).toBytes();
}
