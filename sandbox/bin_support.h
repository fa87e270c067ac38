#pragma once

#include "store.h"

#include <QString>

// Deletion moves a record to the bin; what else a deletion changes (the
// records binned with it, the clients moved off a zone) is undone by restore.
// deletedAt defaults to now.
void binRecord(Store& store, const QString& kind, const QString& id, const QString& deletedAt = {});
