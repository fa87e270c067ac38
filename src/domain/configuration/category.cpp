/*
 * Maps the category records to the API's JSON and back. Each record type has one write() overload
 * holding its keys, and both toJson() and toJsonBytes() go through it, so the object and the bytes
 * always carry the same fields. A new field therefore goes into write(), and for Category into
 * fromJson() as well.
 */
#include "domain/configuration/category.h"

#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const Category& c) {
    json::ObjectWriter w;
    w.addString("category_id", c.categoryId)
        .addString("category_name", c.categoryName)
        .addString("category_icon", c.categoryIcon)
        .addIfSet("deleted_at", c.deletedAt);
    return w;
}

json::ObjectWriter write(const CategoryCreate& c) {
    json::ObjectWriter w;
    w.addString("category_id", c.categoryId)
        .addString("category_name", c.categoryName)
        .addString("category_icon", c.categoryIcon);
    return w;
}

// The body has no id, because CategoryUpdate holds none; whoever sends it must name the category
// separately.
json::ObjectWriter write(const CategoryUpdate& c) {
    json::ObjectWriter w;
    w.addString("category_name", c.categoryName).addString("category_icon", c.categoryIcon);
    return w;
}
} // namespace

// The values fill the struct by position, and the first three are all strings, so a changed member
// order would still compile and swap them.
Category Category::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "Category");
    return Category{r.string("category_id"), r.string("category_name"), r.string("category_icon"),
                    r.optString("deleted_at")};
}

QJsonObject Category::toJson() const {
    return write(*this).toObject();
}
QByteArray Category::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject CategoryCreate::toJson() const {
    return write(*this).toObject();
}
QByteArray CategoryCreate::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject CategoryUpdate::toJson() const {
    return write(*this).toObject();
}
QByteArray CategoryUpdate::toJsonBytes() const {
    return write(*this).toBytes();
}
