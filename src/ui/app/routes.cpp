#include "ui/app/routes.h"

#include "domain/auth/auth_controller.h"
#include "domain/auth/pairing_controller.h"
#include "domain/api/api_service.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/service_registry.h"
#include "ui/app/pane_page.h"
#include "ui/app/pane_table.h"
#include "ui/app/splash_screen.h"
#include "ui/auth/pairing_screen.h"
#include "ui/app/dashboard_screen.h"

#include <QDebug>

namespace {
// The "/pairing" binding: the controller is created at its first lookup,
// while the route is shown, and goes with the route.
void bindPairing() {
    ServiceRegistry::instance().lazyPut<PairingController>([] {
        auto& registry = ServiceRegistry::instance();
        auto* controller =
            new PairingController(registry.find<ApiService>(), registry.find<AuthController>());
        // The controller is sender and context at once, so the connection ends with it.
        QObject::connect(controller, &PairingController::activated, controller, [] {
            if (Navigator* navigator = Navigator::instance()) {
                // An exception must not escape into the signal's emission, so a failed change of
                // route is logged here.
                try {
                    navigator->replaceAll(QStringLiteral("/dashboard"));
                } catch (const std::exception& error) {
                    qCritical().noquote()
                        << QStringLiteral("[Navigator] /dashboard: %1").arg(QString::fromUtf8(error.what()));
                }
            }
        });
        return controller;
    });
}

} // namespace

QStringList appRouteNames() {
    QStringList names{QStringLiteral("/"), QStringLiteral("/pairing"), QStringLiteral("/dashboard")};
    for (const PaneRow& row : paneTable())
        names += row.routes;
    return names;
}

void registerAppRoutes(Navigator& nav) {
    using Arg = const QVariant&;
    nav.registerRoute(QStringLiteral("/"), [](Arg) { return new SplashScreen; });
    nav.registerRoute(QStringLiteral("/pairing"), [](Arg) {
        // Bound before the screen is made, so the controller can be looked up from the
        // PairingScreen constructor onwards.
        bindPairing();
        return new PairingScreen;
    });
    nav.registerRoute(QStringLiteral("/dashboard"), [](Arg) { return new DashboardScreen; });
    for (const PaneRow& row : paneTable()) {
        // A form row yields two factories, and each keeps its own copy of the route to tell
        // PanePage which one was opened.
        for (const QString& route : row.routes)
            nav.registerRoute(route, [route](Arg argument) { return new PanePage(route, argument); });
    }
}
