#pragma once

#include "domain/bin/bin_records.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Translation context of the bin's rule texts.
class BinRules {
    Q_DECLARE_TR_FUNCTIONS(BinRules)
};

// ISO 8601 date-time as the server writes it ("2026-03-05T14:03:00Z",
// fractional seconds, an offset, or a space instead of "T"; no offset means
// local time). Nothing when the text is not a date-time.
std::optional<QDateTime> parseBinTimestamp(const QString& text);

// A record may be purged once every operator device has synchronised since
// its deletion. The server checks again and refuses an early purge.
bool canPurge(const BinItem& item);

// The devices holding the purge back, in the order of the sync-status list:
// those whose last synchronisation is before the deletion or unreadable.
// None when the record is purgeable or its deletion time is unreadable.
QList<SyncStatusEntry> blockingDevices(const BinItem& item, const QList<SyncStatusEntry>& syncStatus);

// "{name} : {days} j", days being the whole days since the last
// synchronisation (Clock); the name alone when that time is unreadable. The
// employee id stands in for an empty name.
QString deviceLine(const SyncStatusEntry& entry);

// "{count} items still reference this entity. ..."
QString binConfirmPurgeWithRefs(int count);

// The confirmation text of a purge: the plain irreversibility warning, or the
// one that names the active references.
QString purgeWarningText(const BinItem& item);

// The text of the purge confirmation: the record's name in quotes, with the
// record it belongs to when there is one, on a line of its own (the user sees
// what goes for good), an empty line, then purgeWarningText().
QString purgeConfirmationText(const BinItem& item);
