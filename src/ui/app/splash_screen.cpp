#include "ui/app/splash_screen.h"

#include "domain/l10n/app_localizations.h"
#include "domain/api/api_service.h"
#include "ui/widgets/circular_spinner.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/service_registry.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDebug>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

QString routeAfterSplash(const ApiService* api) {
    return api && api->hasApiKey() ? QStringLiteral("/dashboard") : QStringLiteral("/pairing");
}

SplashScreen::SplashScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splashScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("splashIcon"));
    ensureMaterialIconFont();
    QFont iconFont(materialIconFamily());
    iconFont.setPixelSize(80);
    icon->setFont(iconFont);
    icon->setText(materialGlyph(QStringLiteral("local_shipping")));
    // A style hook, as the application's sheet would override a palette.
    icon->setProperty("tone", QStringLiteral("primary"));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    auto* title = new QLabel(QStringLiteral("Tavo Plin"), this);
    title->setObjectName(QStringLiteral("splashTitle"));
    title->setProperty("textStyle", QStringLiteral("headline"));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    auto* subtitle = new QLabel(AppLocalizations::routeManagement(), this);
    subtitle->setObjectName(QStringLiteral("splashSubtitle"));
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPointSizeF(subtitleFont.pointSizeF() * 1.15);
    subtitle->setFont(subtitleFont);
    // Mid grey on both themes.
    subtitle->setProperty("tone", QStringLiteral("faint"));
    layout->addWidget(subtitle, 0, Qt::AlignHCenter);
    layout->addSpacing(48);

    auto* spinner = new CircularSpinner(this);
    spinner->setObjectName(QStringLiteral("splashSpinner"));
    spinner->setColor(Theme::primary());
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    checkAuth();
}

void SplashScreen::checkAuth() {
    const QString target = routeAfterSplash(ServiceRegistry::instance().find<ApiService>());
    QTimer::singleShot(
        delayMs, this, [target] {
            Navigator* navigator = Navigator::instance();
            if (!navigator)
                return;
            try {
                navigator->replaceAll(target);
            } catch (const std::exception& error) {
                qCritical().noquote()
                    << QStringLiteral("[Navigator] %1: %2").arg(target, QString::fromUtf8(error.what()));
            }
        });
}
