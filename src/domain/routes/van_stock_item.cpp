#include "domain/routes/van_stock_item.h"

#include "domain/json/json_read.h"

namespace {
json::ObjectWriter write(const VanStockItem& v) {
    json::ObjectWriter w;
    w.addString("item_id", v.itemId).addReal("loaded_quantity", v.loadedQuantity);
    return w;
}
} // namespace

VanStockItem VanStockItem::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "VanStockItem");
    return VanStockItem{r.string("item_id"), r.number("loaded_quantity")};
}

QJsonObject VanStockItem::toJson() const {
    return write(*this).toObject();
}
QByteArray VanStockItem::toJsonBytes() const {
    return write(*this).toBytes();
}

QByteArray vanStockJsonBytes(const QList<VanStockItem>& items) {
    QList<QByteArray> texts;
    texts.reserve(items.size());
    for (const VanStockItem& item : items)
        texts.append(item.toJsonBytes());
    return json::arrayText(texts);
}
