/*
 * Supplies the list of data migrations, at present one that removes an obsolete credential entry
 * and only logs a SecureStoreError.
 */
#include "domain/app/app_migrations.h"

#include <QDebug>

QCoro::Task<> deleteLegacyCredentials(SecureStore store) {
    try {
        co_await store.remove(QStringLiteral("tavo_korm_credentials"));
    } catch (const SecureStoreError& error) {
        qDebug().noquote() << QStringLiteral(
                                  "\U0001F4E6 [Migration] tavo_plin: tavo_korm_credentials ignoré (%1)")
                                  .arg(QString::fromUtf8(error.what()));
    }
}

QList<DataMigrationService::Migration> appMigrations(SecureStore store) {
    // The lambda keeps its own copy of the store, since the parameter is gone once this function
    // returns.
    return {[store] {
        return deleteLegacyCredentials(store);
    }};
}
