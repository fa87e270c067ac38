/*
 * Builds the main window around the widget of its Navigator and registers the routes before any
 * page is opened. A logout signalled by AuthController sends the navigator to the pairing route,
 * while start() opens the initial one.
 */
#include "ui/app/tavo_plin_app.h"

#include "domain/auth/auth_controller.h"
#include "ui/app/routes.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/theme.h"
#include "ui/widgets/enter_activates_buttons.h"

#include <QApplication>
#include <QDebug>
#include <QStackedWidget>

TavoPlinApp::TavoPlinApp(QWidget* parent) : QMainWindow(parent), m_navigator(new Navigator(this)) {
    setObjectName(QStringLiteral("tavoPlinApp"));
    setWindowTitle(QLatin1String(title));
    resize(1280, 800);
    setMinimumSize(900, 600);
    Theme::apply(*qApp);
    qApp->installEventFilter(new EnterActivatesButtons(this));
    setCentralWidget(m_navigator->widget());
    registerAppRoutes(*m_navigator);

    // Logout forgets the key; the session starts again on device activation.
    if (auto* auth = ServiceRegistry::instance().find<AuthController>()) {
        // AuthController is looked up once, here, so it has to be registered before the window is
        // built.
        connect(auth, &AuthController::loggedOut, this, [this] {
            try {
                m_navigator->replaceAll(QStringLiteral("/pairing"));
            } catch (const std::exception& error) {
                // Qt does not support exceptions leaving a slot, so a failed navigation ends in
                // the log.
                qCritical().noquote()
                    << QStringLiteral("[Navigator] /pairing: %1").arg(QString::fromUtf8(error.what()));
            }
        });
    }
}

void TavoPlinApp::start() {
    m_navigator->replaceAll(QLatin1String(initialRoute));
}
