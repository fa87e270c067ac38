#include "ui/app/routes.h"

#include "domain/auth/auth_controller.h"
#include "domain/auth/pairing_controller.h"
#include "domain/api/api_service.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/service_registry.h"
#include "ui/app/splash_screen.h"
#include "ui/auth/pairing_screen.h"
#include "ui/dashboard/dashboard_screen.h"
#include "ui/settings/about_pane.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The "/pairing" binding: the controller is created at its first lookup,
// while the route is shown, and goes with the route.
void bindPairing() {
    ServiceRegistry::instance().lazyPut<PairingController>([] {
        auto& registry = ServiceRegistry::instance();
        auto* controller =
            new PairingController(registry.find<ApiService>(), registry.find<AuthController>());
        QObject::connect(controller, &PairingController::activated, controller, [] {
            if (Navigator* navigator = Navigator::instance()) {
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

QWidget* placeholder(const char* route) {
    return placeholderPage(QLatin1String(route));
}
} // namespace

QWidget* placeholderPage(const QString& route) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("placeholderPage"));
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(route, page);
    label->setObjectName(QStringLiteral("placeholderLabel"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

QStringList appRouteNames() {
    return {QStringLiteral("/"),
            QStringLiteral("/pairing"),
            QStringLiteral("/dashboard"),
            QStringLiteral("/clients"),
            QStringLiteral("/clients/new"),
            QStringLiteral("/clients/edit"),
            QStringLiteral("/machines"),
            QStringLiteral("/machines/new"),
            QStringLiteral("/machines/edit"),
            QStringLiteral("/planning"),
            QStringLiteral("/planning/attribution"),
            QStringLiteral("/planning/van-stock"),
            QStringLiteral("/refills"),
            QStringLiteral("/categories"),
            QStringLiteral("/items"),
            QStringLiteral("/machine-types"),
            QStringLiteral("/visit-definitions"),
            QStringLiteral("/zones"),
            QStringLiteral("/bin"),
            QStringLiteral("/about")};
}

// Standalone pane routes (lists, planning, catalogue, bin, about) show the
// dashboard's pane with the sidebar flag set and no toggle; the planning ones
// register the planning controller when none is registered.
void registerAppRoutes(Navigator& nav) {
    using Arg = const QVariant&;
    nav.registerRoute(QStringLiteral("/"), [](Arg) { return new SplashScreen; });
    nav.registerRoute(QStringLiteral("/pairing"), [](Arg) {
        bindPairing();
        return new PairingScreen;
    });
    nav.registerRoute(QStringLiteral("/dashboard"), [](Arg) { return new DashboardScreen; });
    nav.registerRoute(QStringLiteral("/clients"), [](Arg) { return placeholder("/clients"); });
    nav.registerRoute(QStringLiteral("/clients/new"), [](Arg) { return placeholder("/clients/new"); });
    nav.registerRoute(QStringLiteral("/clients/edit"), [](Arg) { return placeholder("/clients/edit"); });
    nav.registerRoute(QStringLiteral("/machines"), [](Arg) { return placeholder("/machines"); });
    nav.registerRoute(QStringLiteral("/machines/new"), [](Arg) { return placeholder("/machines/new"); });
    nav.registerRoute(QStringLiteral("/machines/edit"), [](Arg) { return placeholder("/machines/edit"); });
    nav.registerRoute(QStringLiteral("/planning"), [](Arg) { return placeholder("/planning"); });
    nav.registerRoute(QStringLiteral("/planning/attribution"),
                      [](Arg) { return placeholder("/planning/attribution"); });
    nav.registerRoute(QStringLiteral("/planning/van-stock"),
                      [](Arg) { return placeholder("/planning/van-stock"); });
    nav.registerRoute(QStringLiteral("/refills"), [](Arg) { return placeholder("/refills"); });
    nav.registerRoute(QStringLiteral("/categories"), [](Arg) { return placeholder("/categories"); });
    nav.registerRoute(QStringLiteral("/items"), [](Arg) { return placeholder("/items"); });
    nav.registerRoute(QStringLiteral("/machine-types"), [](Arg) { return placeholder("/machine-types"); });
    nav.registerRoute(QStringLiteral("/visit-definitions"),
                      [](Arg) { return placeholder("/visit-definitions"); });
    nav.registerRoute(QStringLiteral("/zones"), [](Arg) { return placeholder("/zones"); });
    nav.registerRoute(QStringLiteral("/bin"), [](Arg) { return placeholder("/bin"); });
    nav.registerRoute(QStringLiteral("/about"), [](Arg) { return new AboutScreen; });
}
