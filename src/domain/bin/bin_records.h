#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <optional>

// The bin's records use camel-case JSON keys, unlike the rest of the API.

// A kind of binned record: the key the server knows it by (also the bin's
// `type`), and the key of the kind whose records may still point at it.
struct BinKind {
    QLatin1String key;
    QLatin1String referredToBy;
};

// Every kind, in the order the application always lists them.
inline constexpr BinKind kBinKinds[] = {
    {QLatin1String("zones"), QLatin1String("clients")},
    {QLatin1String("clients"), QLatin1String("machines")},
    {QLatin1String("client_locations"), QLatin1String("machines")},
    {QLatin1String("visit_definitions"), QLatin1String("clients")},
    {QLatin1String("categories"), QLatin1String("items")},
    {QLatin1String("items"), QLatin1String("machine_types")},
    {QLatin1String("machine_types"), QLatin1String("machines")},
    {QLatin1String("machines"), QLatin1String("routes")},
};

// A record that still points at a binned one.
struct ActiveReference {
    QString id;
    QString name;

    static ActiveReference fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const ActiveReference&) const = default;
};

// A record deleted together with a binned one.
struct CascadedBinItem {
    QString id;
    QString name;

    static CascadedBinItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const CascadedBinItem&) const = default;
};

// One binned record.
struct BinItem {
    QString id;
    QString name;
    QString deletedAt; // ISO 8601 text as the server sends it
    int activeReferenceCount = 0;
    QList<ActiveReference> activeReferences;
    QList<CascadedBinItem> cascadedItems;
    // Every operator device has synchronised since the deletion; a server
    // that does not say leaves the purge to its own check.
    bool allDevicesSynced = true;
    QString parentName;

    static BinItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const BinItem&) const = default;
};

// One operator device's synchronisation state.
struct SyncStatusEntry {
    QString employeeId;
    QString employeeName;
    std::optional<QString> deviceName;
    QString lastSyncAt; // ISO 8601 text as the server sends it

    static SyncStatusEntry fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const SyncStatusEntry&) const = default;
};
