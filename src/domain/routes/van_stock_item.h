#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One line of a van's stock, in the item's own unit.
struct VanStockItem {
    QString itemId;
    double loadedQuantity = 0.0;

    // One reader per source: json::Reader over a QJsonObject, json::FastReader
    // over simdjson for the large lists. Instantiated for both in the .cpp.
    static constexpr const char* jsonRecord = "VanStockItem";
    template <class R> static VanStockItem read(const R& r);
    static VanStockItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // The quantity is always written as a real: 3 units are "3.0".
    QByteArray toJsonBytes() const;
    bool operator==(const VanStockItem&) const = default;
};

// A JSON array of the items, in the given order.
QByteArray vanStockJsonBytes(const QList<VanStockItem>& items);
