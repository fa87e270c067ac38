#pragma once

#include "domain/bin/bin_records.h"

#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

// How the bin screen presents its records, as plain functions.

// The records of one kind as listed: by name, compared case-insensitively
// (both lower-cased, then as plain text).
QList<BinItem> sortedByName(QList<BinItem> records);

// The index in kBinKinds of the first kind whose loaded list is not empty;
// none when the bin is empty.
std::optional<int> firstKindWithRecords(const QHash<QString, QList<BinItem>>& records);

// The deletion time in local time, "Mar 5, 2026 14:03" in every language;
// a text that does not parse is shown as received.
QString formatDeletedAt(const QString& deletedAt);

// The header of a card's active references, after the kind of the records
// that still point at the binned one.
struct ReferenceStyle {
    QString header; // "Clients", "Machines", "Items" …
    QString icon;   // material icon name
    QRgb color;
};
ReferenceStyle referenceStyle(const QString& kindKey);
