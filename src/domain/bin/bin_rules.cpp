/*
 * Tells whether a deleted record may be purged for good, which devices hold that back, and how the
 * user is warned. The device functions read times through parseBinTimestamp(), so an unreadable
 * time reaches them as an empty optional they must handle. canPurge() and blockingDevices() rest
 * on the same flag of the item, so a purgeable record has no blocking devices.
 */
#include "domain/bin/bin_rules.h"

#include "shared/utils/clock.h"

std::optional<QDateTime> parseBinTimestamp(const QString& text) {
    QString normalised = text.trimmed();
    // Position 10 follows a date such as "2026-03-05"; the size test keeps the access in range for
    // shorter text.
    if (normalised.size() > 10 && normalised.at(10) == QLatin1Char(' '))
        normalised[10] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

bool canPurge(const BinItem& item) {
    return item.allDevicesSynced;
}

QList<SyncStatusEntry> blockingDevices(const BinItem& item, const QList<SyncStatusEntry>& syncStatus) {
    QList<SyncStatusEntry> blocking;
    if (item.allDevicesSynced)
        return blocking;
    // An empty list here does not mean purgeable: canPurge() is still false for this item.
    const std::optional<QDateTime> deletedAt = parseBinTimestamp(item.deletedAt);
    if (!deletedAt)
        return blocking;
    for (const SyncStatusEntry& entry : syncStatus) {
        // The comparison is strict, so a synchronisation at the very instant of the deletion does
        // not block.
        const std::optional<QDateTime> lastSync = parseBinTimestamp(entry.lastSyncAt);
        // A device whose last synchronisation cannot be read may still hold the record.
        if (!lastSync || *lastSync < *deletedAt)
            blocking.append(entry);
    }
    return blocking;
}

QString deviceLine(const SyncStatusEntry& entry) {
    const QString name = entry.employeeName.isEmpty() ? entry.employeeId : entry.employeeName;
    const std::optional<QDateTime> lastSync = parseBinTimestamp(entry.lastSyncAt);
    if (!lastSync)
        return name;
    // Integer division drops the part day: 47 hours give 1, 23 hours give 0.
    const qint64 days = lastSync->msecsTo(Clock::now()) / (24LL * 60 * 60 * 1000);
    return name + QStringLiteral(" : ") + QString::number(days) + QStringLiteral(" j");
}

QString binConfirmPurgeWithRefs(int count) {
    return BinRules::tr(
               "%1 items still reference this entity. Permanent deletion will remove these links. This "
               "action is irreversible.")
        .arg(count);
}

QString purgeWarningText(const BinItem& item) {
    if (item.activeReferenceCount < 1)
        return BinRules::tr("This action is irreversible. Are you sure?");
    return binConfirmPurgeWithRefs(item.activeReferenceCount);
}

QString purgeConfirmationText(const BinItem& item) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside the record's name
    // stays as it is.
    const QString name = item.parentName.isEmpty() ? BinRules::tr("\"%1\"").arg(item.name)
                                                   : BinRules::tr("\"%1\" (%2)").arg(item.name, item.parentName);
    return name + QStringLiteral("\n\n") + purgeWarningText(item);
}
