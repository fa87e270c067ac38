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
    // The null test comes first, so hasApiKey() is only called on an existing service.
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

namespace {

template <typename Step>
void navigate(const QString& route, Step step) {
    Navigator* navigator = Navigator::instance();
    if (!navigator)
        return;
    try {
        step(*navigator);
    } catch (const std::exception& error) {
        qCritical().noquote() << QStringLiteral("[Navigator] %1: %2").arg(route, QString::fromUtf8(error.what()));
    }
}

} // namespace

void SplashScreen::checkAuth() {
    const QString target = routeAfterSplash(ServiceRegistry::instance().find<ApiService>());
    // The dashboard is built behind the splash on the event loop's first turn
    // (about a frame, before the splash's first paint), so that its replies
    // arrive during the wait instead of after it. Activation is not: its
    // code's countdown starts when it is built.
    if (target == QLatin1String("/dashboard"))
        QTimer::singleShot(0, this, [target] {
            navigate(target, [&target](Navigator& navigator) { navigator.prepareReplacement(target); });
        });
    QTimer::singleShot(delayMs, this, [target] {
        navigate(target, [&target](Navigator& navigator) { navigator.replaceAll(target); });
    });
}
