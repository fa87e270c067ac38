#include "ui/app/start_sequence.h"

#include "domain/app/app_migrations.h"
#include "domain/app/application_identity.h"
#include "domain/auth/auth_controller.h"
#include "domain/l10n/translations.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "ui/navigation/service_registry.h"
#include "ui/app/tavo_plin_app.h"
#include "shared/utils/owner_only_files.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>

namespace {
QString messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Step 4: the services every screen looks up. Registered only once init has
// succeeded, so a failure leaves the registry as it was.
QCoro::Task<> initializeServices(Environment env, SecureStore store) {
    auto api = std::make_unique<ApiService>(std::move(store));
    std::exception_ptr failure;
    try {
        co_await api->init(env);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        throw StartupError(QStringLiteral("[ApiService] init failed: %1").arg(messageOf(failure)));
    ApiService* registered = ServiceRegistry::instance().put(api.release(), true);
    ServiceRegistry::instance().put(new AuthController(registered), true);
}

// Runs the start and hands its outcome to the event loop: the window shown,
// or the error on stderr and exit status 1.
QCoro::Task<> launch(std::unique_ptr<TavoPlinApp>* window) {
    try {
        *window = co_await startTavoPlin(StartOptions());
        (*window)->show();
    } catch (...) {
        qCritical().noquote() << messageOf(std::current_exception());
        QCoreApplication::exit(1);
    }
}
} // namespace

void configureApplicationIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Tavo"));
    QCoreApplication::setApplicationName(QStringLiteral("tavo-plin"));
    QGuiApplication::setApplicationDisplayName(QLatin1String(TavoPlinApp::title));
    // Lets the desktop match the window to its installed entry and icon.
    QGuiApplication::setDesktopFileName(applicationId());
}

QCoro::Task<std::unique_ptr<TavoPlinApp>> startTavoPlin(StartOptions options) {
    // Before the migrations write the first preference.
    keepPreferencesOwnerOnly();
    Environment env;
    try {
        env = Environment::loadPackaged(options.envResource);
    } catch (const std::exception& error) {
        throw StartupError(
            QStringLiteral("[Env] Cannot load .env.prod: %1").arg(QString::fromUtf8(error.what())));
    }
    Environment::setCurrent(env);
    qInfo().noquote() << QStringLiteral("[Env] Chargé: .env.prod");

    QList<DataMigrationService::Migration> migrations =
        options.migrations ? *options.migrations : appMigrations(options.store);
    std::exception_ptr failure;
    try {
        co_await DataMigrationService::run(std::move(migrations));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        throw StartupError(
            QStringLiteral("\U0001F4E6 [Migration] tavo_plin: failed: %1").arg(messageOf(failure)));

    co_await initializeServices(env, options.store);

    auto window = std::make_unique<TavoPlinApp>();
    window->start();
    co_return window;
}

int runTavoPlin(int argc, char* argv[]) {
    QApplication app(argc, argv);
    configureApplicationIdentity();
    installTranslations(QLocale::system());

    std::unique_ptr<TavoPlinApp> window;
    std::optional<QCoro::Task<>> start;
    // Inside the event loop, so that a failed step can end it with status 1.
    QTimer::singleShot(0, &app, [&] { start.emplace(launch(&window)); });
    const int status = app.exec();

    window.reset();
    ServiceRegistry::instance().clear();
    return status;
}
