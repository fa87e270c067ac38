#pragma once

#include <QCoroTask>
#include <QList>
#include <functional>

// Runs the local data migrations that this installation has not applied yet.
// The schema version lives in the preferences; it is saved after every
// migration, so a failure leaves the last one that succeeded and the next
// start resumes with the one that failed.
class DataMigrationService {
public:
    using Migration = std::function<QCoro::Task<>()>;

    // Preferences key holding the number of migrations applied.
    static constexpr const char* versionKey = "tavo_plin_data_schema_version";

    // Migration number n is the entry at index n - 1. Throws whatever a
    // migration throws, or std::runtime_error when the preferences cannot be
    // read or written.
    static QCoro::Task<> run(QList<Migration> migrations);
};
