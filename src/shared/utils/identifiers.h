#pragma once

#include <QString>
#include <optional>

// Identifiers of new records are computed from their names, so the same name
// always gives the same readable identifier. Pure functions; uniqueness is
// the caller's concern.

// Full Unicode lower-casing, then the Latin accents folded to plain letters.
QString foldAccents(const QString& text);

QString generateSlugId(const QString& name, const QString& prefix);
QString generateCategoryId(const QString& name);
QString generateItemId(const QString& name);
QString generateMachineTypeId(const QString& name);
QString generateZoneId(const QString& name);
QString generateClientId(const QString& name);

// "site:{clientId}:{slug of description}".
QString generateLocationId(const QString& description, const QString& clientId);

// The temporary serial number "uid:{type}:{client}:{site}" of a machine whose
// real serial number is still unknown.
QString generateMachineUid(const std::optional<QString>& locationId, const QString& machineTypeId);
