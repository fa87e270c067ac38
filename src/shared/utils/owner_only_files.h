#pragma once

#include <QString>

// Client names, addresses and operators end up in the application's own
// files (the refill store, the preferences), so these are kept to their
// owner: what is created here is 0700 (folders) or 0600 (files); what exists
// already loses its group and other permissions and keeps the owner's as
// they are (a folder made read-only stays so).

// The folder and any missing parent; false when it cannot be a folder.
bool makeOwnerOnlyDirectory(const QString& path);
// Creates the file empty when missing; false when it cannot be created.
bool makeOwnerOnlyFile(const QString& path);
// The file of QSettings() with the application's names, and its folder.
void keepPreferencesOwnerOnly();
