#pragma once

#include "store.h"

#include <QString>

struct SeedOptions {
    QString kind;        // "demo", "large" or empty
    quint64 number = 1;  // seed of the generator ("large" only; the demo is fixed)
    int clients = 10000; // "large" sizes
    int machines = 30000;
    int operators = 40;
    int historyWeeks = 104;
    int visitsPerDay = 5;
};

// Fills an empty database; a database that already holds records is left
// as it is, so a sandbox can be restarted on its file. Returns whether it seeded.
bool seedIfEmpty(Store& store, const SeedOptions& options);
