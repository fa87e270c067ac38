/*
 * Brings the stored schema version up to the number of migrations in the list, one step at a time.
 * run() reads the version once, then for each pending step awaits the migration, saves the new
 * number and checks that it was written before going on. Failures travel as exceptions through the
 * returned task, so a caller sees them by awaiting it.
 */
#include "shared/utils/data_migration_service.h"

#include <QDebug>
#include <QSettings>
#include <stdexcept>

namespace {
// "📦 [Migration] tavo_plin: "
const QString kPrefix = QStringLiteral("\U0001F4E6 [Migration] tavo_plin: ");
const QString kArrow = QStringLiteral("\u2192");

void checkStatus(const QSettings& settings, const char* action) {
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error(std::string("Cannot ") + action +
                                 " the preferences: " + settings.fileName().toStdString());
}

// A missing key counts as version 0, so every migration in the list is pending.
int storedVersion(const QSettings& settings) {
    const QVariant value = settings.value(QLatin1String(DataMigrationService::versionKey));
    if (!value.isValid())
        return 0;
    bool ok = false;
    const int version = value.toInt(&ok);
    // A version we cannot read must not be taken for 0: migrations would run again.
    if (!ok || version < 0)
        throw std::runtime_error("Unreadable " + std::string(DataMigrationService::versionKey) + ": " +
                                 value.toString().toStdString());
    return version;
}
} // namespace

// The list is taken by value so that it lives in the coroutine's frame, which keeps the captures
// of a migration lambda alive while it is suspended.
QCoro::Task<> DataMigrationService::run(QList<Migration> migrations) {
    if (migrations.isEmpty())
        co_return;

    const int from = [] {
        QSettings settings;
        checkStatus(settings, "read");
        return storedVersion(settings);
    }();
    // Positions in the list are version numbers, so new migrations go at the end and old ones keep
    // their place. With version 2 stored and 5 entries, indexes 2, 3 and 4 run.
    const int to = static_cast<int>(migrations.size());
    if (from >= to)
        co_return;

    qInfo().noquote()
        << kPrefix +
               QStringLiteral("v%1 %2 v%3 (%4 migration(s))").arg(from).arg(kArrow).arg(to).arg(to - from);
    for (int i = from; i < to; ++i) {
        qInfo().noquote() << kPrefix + QStringLiteral("exécution v%1 %2 v%3").arg(i).arg(kArrow).arg(i + 1);
        co_await migrations[i]();
        // A fresh QSettings per write: nothing is held across the await.
        QSettings settings;
        settings.setValue(QLatin1String(versionKey), i + 1);
        // sync() forces the write now, so that the status check reports a failure of this very
        // step.
        settings.sync();
        checkStatus(settings, "write");
    }
    qInfo().noquote() << kPrefix + QStringLiteral("terminé (v%1)").arg(to);
}
