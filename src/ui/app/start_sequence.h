#pragma once

#include "shared/utils/data_migration_service.h"
#include "shared/utils/secure_store.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class TavoPlinApp;

// A start step failed. The text opens with the step's tag ("[Env]",
// "📦 [Migration]", "[ApiService]") and carries the underlying error's own
// message.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct StartOptions {
    // The packaged environment file. Only tests point elsewhere.
    QString envResource = QStringLiteral(":/.env.prod");
    // The credential store of ApiService and of the migrations.
    SecureStore store = SecureStore();
    // Empty: the product's migration list.
    std::optional<QList<DataMigrationService::Migration>> migrations;
};

// Names under which the preferences are kept.
void configureApplicationIdentity();

// Start steps after the toolkit is up, each awaited: the environment file,
// the migrations, ApiService and AuthController registered as permanent
// services, then the window on its initial route (not yet shown). Throws
// StartupError; nothing is registered or opened past the failed step.
QCoro::Task<std::unique_ptr<TavoPlinApp>> startTavoPlin(StartOptions options = StartOptions());

// Runs the whole start sequence and the event loop; returns the exit status
// (1 when a start step failed, its error written to stderr).
int runTavoPlin(int argc, char* argv[]);
