#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// A model of machine and the items it uses.
struct MachineType {
    QString machineTypeId;
    QString name;
    QStringList itemIds;
    std::optional<QString> deletedAt;

    bool isDeleted() const { return deletedAt.has_value(); }

    static MachineType fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const MachineType&) const = default;
};

struct MachineTypeCreate {
    QString machineTypeId;
    QString name;
    QStringList itemIds;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};

// Only the name: the item list changes through addItemToMachineType and
// removeItemFromMachineType.
struct MachineTypeUpdate {
    QString name;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};
