/*
 * Stores the changes as a list of serial numbers in order, plus two hashes giving the operator and
 * the week of each. The three must hold the same serials, so every method that adds or removes one
 * updates all of them.
 */
#include "domain/route_planning/pending_changes.h"

void PendingChanges::set(const QString& serialNumber, const QString& operatorId, IsoWeek madeOn) {
    // Setting A, B, then A again leaves the order A, B, with A's new operator and week.
    if (!m_values.contains(serialNumber))
        m_order.append(serialNumber);
    m_values.insert(serialNumber, operatorId);
    m_weeks.insert(serialNumber, madeOn);
}

bool PendingChanges::remove(const QString& serialNumber) {
    if (!m_values.remove(serialNumber))
        return false;
    m_order.removeOne(serialNumber);
    m_weeks.remove(serialNumber);
    return true;
}

void PendingChanges::clear() {
    m_order.clear();
    m_values.clear();
    m_weeks.clear();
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

QList<IsoWeek> PendingChanges::weeksMadeOn() const {
    QList<IsoWeek> weeks;
    for (const QString& serial : m_order) {
        const IsoWeek week = m_weeks.value(serial);
        if (!weeks.contains(week))
            weeks.append(week);
    }
    return weeks;
}

PendingChanges PendingChanges::withoutSaved(const PendingChanges& saved) const {
    PendingChanges left;
    for (const QString& serial : m_order) {
        const QString value = m_values.value(serial);
        // A serial missing from `saved` gives nullopt, which differs from any value, so it stays.
        // M1 saved to operator A and since moved to B stays too. The week is not compared.
        if (saved.value(serial) != value)
            left.set(serial, value, m_weeks.value(serial));
    }
    return left;
}
