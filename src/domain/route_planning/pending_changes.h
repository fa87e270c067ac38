#pragma once

#include "shared/utils/iso_week.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Unsaved assignments of the attribution screen: machine serial number ->
// operator id, "" meaning "to no operator". Kept in the order the machines
// were first touched, because saving replays them in that order; assigning a
// machine again keeps its place. Each entry remembers the week it was made on,
// since pending changes outlive a change of week and saving them into another
// week must be asked first.
class PendingChanges {
public:
    struct Entry {
        QString serialNumber;
        QString operatorId;
    };

    void set(const QString& serialNumber, const QString& operatorId, IsoWeek madeOn = {});
    bool remove(const QString& serialNumber);
    void clear();

    bool contains(const QString& serialNumber) const { return m_values.contains(serialNumber); }
    // The pending operator id ("" for none), or nothing when the machine is untouched.
    std::optional<QString> value(const QString& serialNumber) const;
    bool isEmpty() const { return m_order.isEmpty(); }
    qsizetype size() const { return m_order.size(); }

    // Serial numbers in insertion order.
    const QList<QString>& serialNumbers() const { return m_order; }
    QList<Entry> entries() const;
    // The weeks the entries were made on, each once, in entry order.
    QList<IsoWeek> weeksMadeOn() const;
    // These changes without the entries of `saved` that still hold the value
    // that was saved: what a save leaves to do when the user went on
    // assigning while it ran.
    PendingChanges withoutSaved(const PendingChanges& saved) const;

    friend bool operator==(const PendingChanges&, const PendingChanges&) = default;

private:
    QList<QString> m_order;
    QHash<QString, QString> m_values;
    QHash<QString, IsoWeek> m_weeks;
};
