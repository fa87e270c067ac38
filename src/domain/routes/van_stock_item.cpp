/*
 * Converts stock lines between JSON and VanStockItem, with one writer behind both output forms.
 */
#include "domain/routes/van_stock_item.h"

#include "domain/json/fast_reader.h"
#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const VanStockItem& v) {
    json::ObjectWriter w;
    w.addString("item_id", v.itemId).addReal("loaded_quantity", v.loadedQuantity);
    return w;
}
} // namespace

template <class R> VanStockItem VanStockItem::read(const R& r) {
    // The values are positional and must follow the order in which the struct declares its
    // members.
    return VanStockItem{r.string("item_id"), r.number("loaded_quantity")};
}

template VanStockItem VanStockItem::read(const json::Reader&);
template VanStockItem VanStockItem::read(const json::FastReader&);

VanStockItem VanStockItem::fromJson(const QJsonObject& json) {
    return read(json::Reader(json, jsonRecord));
}

QJsonObject VanStockItem::toJson() const {
    return write(*this).toObject();
}
QByteArray VanStockItem::toJsonBytes() const {
    return write(*this).toBytes();
}

// Joins each item's own bytes instead of serialising a QJsonArray, so that whole quantities keep
// their decimal, 3.0 rather than 3.
QByteArray vanStockJsonBytes(const QList<VanStockItem>& items) {
    QList<QByteArray> texts;
    texts.reserve(items.size());
    for (const VanStockItem& item : items)
        texts.append(item.toJsonBytes());
    return json::arrayText(texts);
}
