#include "domain/van_stock/van_stock_buffers.h"

#include "domain/van_stock/van_stock_rules.h"

bool VanStockBuffers::bind(const QString& operatorId, const std::optional<RouteModel>& route) {
    if (!route) {
        return m_buffers.remove(operatorId) > 0;
    }
    auto found = m_buffers.find(operatorId);
    if (found != m_buffers.end() && found->routeId == route->routeId)
        return false;
    Buffer& buffer = m_buffers[operatorId];
    buffer.routeId = route->routeId;
    fill(operatorId, route->vanStock);
    return true;
}

QString VanStockBuffers::routeOf(const QString& operatorId) const {
    return m_buffers.value(operatorId).routeId;
}

void VanStockBuffers::setText(const QString& operatorId, const QString& itemId, const QString& text) {
    Buffer& buffer = m_buffers[operatorId];
    buffer.texts.insert(itemId, text);
    buffer.edits.insert(itemId, parseQuantity(text));
}

void VanStockBuffers::fill(const QString& operatorId, const QList<VanStockItem>& stock) {
    Buffer& buffer = m_buffers[operatorId];
    buffer.edits.clear();
    buffer.texts.clear();
    for (const VanStockItem& line : stock) {
        buffer.edits.insert(line.itemId, line.loadedQuantity);
        buffer.texts.insert(line.itemId,
                            line.loadedQuantity == 0 ? QString() : formatQuantity(line.loadedQuantity));
    }
}

void VanStockBuffers::reset(const QString& operatorId) {
    auto found = m_buffers.find(operatorId);
    if (found == m_buffers.end())
        return;
    found->edits.clear();
    found->texts.clear();
}

QHash<QString, double> VanStockBuffers::edits(const QString& operatorId) const {
    return m_buffers.value(operatorId).edits;
}

double VanStockBuffers::quantity(const QString& operatorId, const QString& itemId) const {
    return m_buffers.value(operatorId).edits.value(itemId);
}

QString VanStockBuffers::text(const QString& operatorId, const QString& itemId) const {
    return m_buffers.value(operatorId).texts.value(itemId);
}

QHash<QString, QString> VanStockBuffers::texts(const QString& operatorId) const {
    return m_buffers.value(operatorId).texts;
}
