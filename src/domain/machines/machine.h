#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// A machine, identified by its serial number (or a temporary "uid:…").
struct Machine {
    QString serialNumber;
    std::optional<QString> machineTypeId;
    std::optional<QString> clientId;
    std::optional<QString> locationId;
    // A scheduled change of serial number not applied yet, and since when.
    std::optional<QString> pendingSerial;
    std::optional<QString> pendingSince;
    std::optional<QString> deletedAt;

    bool isDeleted() const { return deletedAt.has_value(); }

    // One reader per source: json::Reader over a QJsonObject, json::FastReader
    // over simdjson for the large lists. Instantiated for both in the .cpp.
    static constexpr const char* jsonRecord = "Machine";
    template <class R> static Machine read(const R& r);
    static Machine fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const Machine&) const = default;
};

// Type, client and location only when set and not empty.
struct MachineCreate {
    QString serialNumber;
    std::optional<QString> machineTypeId;
    std::optional<QString> clientId;
    std::optional<QString> locationId;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};

// `serialNumber` is the new serial, which may differ from the one addressed.
// Type, client and location always: a value as is (an empty string too),
// none as null, so that clearing a choice clears it on the server.
struct MachineUpdate {
    QString serialNumber;
    std::optional<QString> machineTypeId;
    std::optional<QString> clientId;
    std::optional<QString> locationId;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};
