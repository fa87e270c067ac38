#pragma once

#include "shared/utils/data_migration_service.h"
#include "shared/utils/secure_store.h"

// Migration 1: earlier versions kept the Tavo Korm credentials in the
// credential store; this product no longer uses them. A store that reports an
// error is left alone (the entry may simply be unreachable); any other failure
// propagates.
QCoro::Task<> deleteLegacyCredentials(SecureStore store);

// The product's migrations, in order; never reorder or remove an entry, only
// append: an installation's schema version counts the entries it has run.
QList<DataMigrationService::Migration> appMigrations(SecureStore store = SecureStore());
