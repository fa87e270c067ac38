/*
 * Keeps the field texts of each operator next to the saved stock they came from, so that a reload
 * can tell the user's edits from old numbers. sync() decides between refilling and keeping, fill()
 * overwrites, and the readers work on copies of the buffer. Texts stay as typed and are parsed
 * only when a quantity is asked for.
 */
#include "domain/van_stock/van_stock_buffers.h"

#include "domain/van_stock/van_stock_rules.h"

bool VanStockBuffers::sync(const QString& operatorId, const std::optional<RouteModel>& route,
                           const QList<Item>& catalogue) {
    // True only if there was a buffer to drop, so repeated calls without a route do not ask for
    // another refill.
    if (!route)
        return m_buffers.remove(operatorId) > 0;
    const auto found = m_buffers.find(operatorId);
    if (found == m_buffers.end() || found->routeId != route->routeId) {
        fill(operatorId, *route);
        return true;
    }
    if (!stockDiffers(catalogue, found->texts, found->filledFrom, m_locale)) {
        // No edits of the user's own: the fields follow the saved stock.
        if (found->filledFrom == route->vanStock)
            return false;
        // Example: filled from 5 and untouched, while the saved stock is now 8: the field is
        // refilled with 8. Had the user typed 6, the field would keep 6 until a save brings 6
        // back.
        fill(operatorId, *route);
        return true;
    }
    // Edits kept; once saved, they are what the fields were filled from.
    if (!stockDiffers(catalogue, found->texts, route->vanStock, m_locale))
        found->filledFrom = route->vanStock;
    return false;
}

void VanStockBuffers::fill(const QString& operatorId, const RouteModel& route) {
    Buffer& buffer = m_buffers[operatorId];
    buffer.routeId = route.routeId;
    buffer.filledFrom = route.vanStock;
    buffer.texts.clear();
    // A saved 0 becomes an empty text, and an item without a line has no entry at all; text()
    // returns an empty string for both.
    for (const VanStockItem& line : route.vanStock)
        buffer.texts.insert(line.itemId,
                            line.loadedQuantity == 0 ? QString() : formatQuantity(line.loadedQuantity));
}

QString VanStockBuffers::routeOf(const QString& operatorId) const {
    return m_buffers.value(operatorId).routeId;
}

QList<VanStockItem> VanStockBuffers::filledFrom(const QString& operatorId) const {
    return m_buffers.value(operatorId).filledFrom;
}

bool VanStockBuffers::hasEdits(const QString& operatorId, const QList<Item>& catalogue) const {
    const auto found = m_buffers.constFind(operatorId);
    return found != m_buffers.cend() && stockDiffers(catalogue, found->texts, found->filledFrom, m_locale);
}

void VanStockBuffers::setText(const QString& operatorId, const QString& itemId, const QString& text) {
    // This creates a buffer if there is none, with an empty routeId. Such a buffer belongs to no
    // route, so the next sync() with a real route id replaces the typed text.
    m_buffers[operatorId].texts.insert(itemId, text);
}

void VanStockBuffers::reset(const QString& operatorId) {
    auto found = m_buffers.find(operatorId);
    // The routeId stays as well, so routeOf() still names the route to save to after the fields
    // are emptied.
    if (found != m_buffers.end())
        found->texts.clear();
}

QHash<QString, double> VanStockBuffers::edits(const QString& operatorId) const {
    QHash<QString, double> out;
    const QHash<QString, QString> texts = m_buffers.value(operatorId).texts;
    // Only ids with a text entry appear in the result, so an item without one is absent rather
    // than 0.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        out.insert(it.key(), parseQuantity(it.value(), m_locale).value_or(0.0));
    return out;
}

double VanStockBuffers::quantity(const QString& operatorId, const QString& itemId) const {
    return parseQuantity(text(operatorId, itemId), m_locale).value_or(0.0);
}

QString VanStockBuffers::text(const QString& operatorId, const QString& itemId) const {
    return m_buffers.value(operatorId).texts.value(itemId);
}

QHash<QString, QString> VanStockBuffers::texts(const QString& operatorId) const {
    return m_buffers.value(operatorId).texts;
}
