/*
 * Converts the bin's records between JSON objects and plain structs. Each fromJson reads through a
 * json::Reader given the type's name, and each toJson writes the same keys back. BinItem delegates
 * its two nested lists to ActiveReference and CascadedBinItem. Optional fields get their defaults
 * while reading, so the rest of the program need not test for them.
 */
#include "domain/bin/bin_records.h"

#include "domain/json/json_read.h"

ActiveReference ActiveReference::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "ActiveReference");
    // Filled by position: both members are strings, so swapping them in the struct would still
    // compile and exchange id and name.
    return ActiveReference{r.string("id"), r.string("name")};
}

QJsonObject ActiveReference::toJson() const {
    return QJsonObject{{QLatin1String("id"), id}, {QLatin1String("name"), name}};
}

CascadedBinItem CascadedBinItem::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "CascadedBinItem");
    return CascadedBinItem{r.string("id"), r.string("name")};
}

QJsonObject CascadedBinItem::toJson() const {
    return QJsonObject{{QLatin1String("id"), id}, {QLatin1String("name"), name}};
}

BinItem BinItem::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "BinItem");
    BinItem item;
    item.id = r.string("id");
    item.name = r.string("name");
    item.deletedAt = r.string("deletedAt");
    // Read on its own and not taken from the list below, so the count and the list's length may
    // differ.
    item.activeReferenceCount = r.optInteger("activeReferenceCount").value_or(0);
    // Older servers send other shapes here; the lists are informative only.
    item.activeReferences = r.objects<ActiveReference>("activeReferences", /*lenient=*/true);
    item.cascadedItems = r.objects<CascadedBinItem>("cascadedItems", /*lenient=*/true);
    // When the server gives no value, the record counts as synced.
    item.allDevicesSynced = r.optBool("allDevicesSynced").value_or(true);
    item.parentName = r.stringOrEmpty("parentName");
    return item;
}

QJsonObject BinItem::toJson() const {
    QJsonArray references;
    // The array keeps the list's order, which matters because comparing two BinItems compares
    // their lists element by element.
    for (const ActiveReference& reference : activeReferences)
        references.append(reference.toJson());
    QJsonArray cascaded;
    for (const CascadedBinItem& cascadedItem : cascadedItems)
        cascaded.append(cascadedItem.toJson());
    // These keys are written even when they hold defaults: a record read without a count is
    // written with 0.
    QJsonObject json{{QLatin1String("id"), id},
                     {QLatin1String("name"), name},
                     {QLatin1String("deletedAt"), deletedAt},
                     {QLatin1String("activeReferenceCount"), activeReferenceCount},
                     {QLatin1String("activeReferences"), references},
                     {QLatin1String("cascadedItems"), cascaded},
                     {QLatin1String("allDevicesSynced"), allDevicesSynced}};
    // An empty parent name is left out instead of being written as an empty string.
    if (!parentName.isEmpty())
        json.insert(QLatin1String("parentName"), parentName);
    return json;
}

SyncStatusEntry SyncStatusEntry::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "SyncStatusEntry");
    // Also filled by position, so the arguments must follow the order in which the struct declares
    // its members.
    return SyncStatusEntry{r.string("employeeId"), r.stringOrEmpty("employeeName"), r.optString("deviceName"),
                           r.string("lastSyncAt")};
}

QJsonObject SyncStatusEntry::toJson() const {
    QJsonObject json{{QLatin1String("employeeId"), employeeId},
                     {QLatin1String("employeeName"), employeeName},
                     {QLatin1String("lastSyncAt"), lastSyncAt}};
    // Tests for presence, not for content: a device name that is present but empty is still
    // written, unlike the parent name of a BinItem.
    if (deviceName)
        json.insert(QLatin1String("deviceName"), *deviceName);
    return json;
}
