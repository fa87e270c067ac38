#include "domain/route_planning/pending_changes.h"

void PendingChanges::set(const QString& serialNumber, const QString& operatorId) {
    if (!m_values.contains(serialNumber))
        m_order.append(serialNumber);
    m_values.insert(serialNumber, operatorId);
}

bool PendingChanges::remove(const QString& serialNumber) {
    if (!m_values.remove(serialNumber))
        return false;
    m_order.removeOne(serialNumber);
    return true;
}

void PendingChanges::clear() {
    m_order.clear();
    m_values.clear();
}

std::optional<QString> PendingChanges::value(const QString& serialNumber) const {
    const auto it = m_values.constFind(serialNumber);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QList<PendingChanges::Entry> PendingChanges::entries() const {
    QList<Entry> result;
    result.reserve(m_order.size());
    for (const QString& serial : m_order)
        result.append({serial, m_values.value(serial)});
    return result;
}
