/*
 * Tests the navigator's stack of pages together with the service registry, whose non-permanent
 * objects live and die with the page they are bound to, and then the splash screen that chooses
 * between activation and the dashboard. Most pages are labels named after their route, so the page
 * shown can be told by its object name. Registered probes write their life into one shared log,
 * which the tests compare as a whole to check order as well as presence. Removed pages are deleted
 * later by the event loop, so tests flush those deletions before they look for leftovers.
 */
#include "domain/l10n/translations.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "run_task.h"
#include "screenshots.h"
#include "test_env.h"
#include "ui/navigation/navigator.h"
#include "ui/app/routes.h"
#include "ui/navigation/service_registry.h"
#include "ui/app/splash_screen.h"
#include "ui/app/tavo_plin_app.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Records its hooks, so tests can see when the registry ran them.
struct Probe {
    // Shared by all probes, including those of the derived type, so one list shows the order of
    // events across objects. It outlives the probes, which is why a destructor can still write to
    // it.
    static inline QStringList events;
    explicit Probe(QString name) : name(std::move(name)) {}
    ~Probe() { events.append(QStringLiteral("destroyed ") + name); }
    void onInit() { events.append(QStringLiteral("init ") + name); }
    void onClose() { events.append(QStringLiteral("close ") + name); }
    QString name;
};
// A separate type with the same hooks. The registry looks objects up by type, so this one can be
// registered without replacing a Probe.
struct OtherProbe : Probe {
    using Probe::Probe;
};
// No hooks at all: the registry must cope.
struct Plain {};

QWidget* page(const QString& name) {
    auto* widget = new QLabel(name);
    widget->setObjectName(name);
    return widget;
}

// A navigator with plain pages; "/bind" registers a Probe while it is built,
// "/broken" registers one and then fails.
std::unique_ptr<Navigator> testNavigator() {
    auto nav = std::make_unique<Navigator>();
    // Each lambda copies the pointer, not the loop variable's reference. The pointer leads to a
    // string literal, so it stays valid for as long as the navigator keeps the route.
    for (const char* route : {"/", "/a", "/b", "/dashboard", "/pairing"})
        nav->registerRoute(QLatin1String(route),
                           [route](const QVariant&) { return page(QLatin1String(route)); });
    nav->registerRoute(QStringLiteral("/bind"), [](const QVariant& arg) {
        // Registering while the page is being built binds the probe to that page. The navigation
        // argument becomes its name, which lets tests tell two instances of the route apart.
        ServiceRegistry::instance().put(new Probe(arg.toString()));
        return page(QStringLiteral("/bind"));
    });
    nav->registerRoute(QStringLiteral("/lazy"), [](const QVariant&) {
        // Registers only the way to make a probe. The probe itself is created by the first lookup.
        ServiceRegistry::instance().lazyPut<Probe>([] { return new Probe(QStringLiteral("lazy")); });
        return page(QStringLiteral("/lazy"));
    });
    // The return type is spelled out because the body only throws and would otherwise be deduced
    // as void.
    nav->registerRoute(QStringLiteral("/broken"), [](const QVariant&) -> QWidget* {
        ServiceRegistry::instance().put(new Probe(QStringLiteral("broken")));
        throw std::runtime_error("cannot build");
    });
    return nav;
}

// Carries out pending deleteLater() calls for all objects at once. A test function does not return
// to the event loop by itself, so removed pages would otherwise still exist when they are checked.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The route is taken by value so that the coroutine keeps its own copy while it is suspended. The
// navigator is only pointed to and has to outlive the task.
QCoro::Task<QVariant> awaitResult(Navigator* nav, QString route) {
    co_return co_await nav->pushForResult(route);
}

// The store of these tests only: a key set here is seen by no other test.
SecureStore testStore() {
    return SecureStore(QStringLiteral("tavo_plin_test_splash"));
}
} // namespace

class TestSplashNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_splash_navigation"); }
    // Clearing the registry in cleanup() may still log the end of leftover probes, so the log is
    // emptied before each test instead of after it.
    void init() { Probe::events.clear(); }
    void cleanup() {
        ServiceRegistry::instance().clear();
        flushDeletes();
    }

    void stackOperations();
    void unknownRouteAndFailedBuildLeaveStackAsItWas();
    void pushForResultResolves();
    void preparedReplacementIsThePageShown();
    void boundObjectsGoWithTheirRouteInstance();
    void permanentAndLazyRegistration();
    void routeTableHasEveryRoute();
    void splashRoutes_data();
    void splashRoutes();
    void splashContent_data();
    void splashContent();
};

void TestSplashNavigation::stackOperations() {
    auto nav = testNavigator();
    QCOMPARE(Navigator::instance(), nav.get());
    nav->push(QStringLiteral("/"));
    nav->push(QStringLiteral("/a"));
    nav->push(QStringLiteral("/b"));
    QCOMPARE(nav->routeStack(), (QStringList{"/", "/a", "/b"}));
    QCOMPARE(nav->widget()->currentWidget()->objectName(), QStringLiteral("/b"));

    QPointer<QWidget> b = nav->widget()->currentWidget();
    nav->pop();
    flushDeletes();
    QVERIFY(b.isNull());
    QCOMPARE(nav->currentRoute(), QStringLiteral("/a"));
    QCOMPARE(nav->widget()->currentWidget()->objectName(), QStringLiteral("/a"));

    QSignalSpy removed(nav.get(), &Navigator::routeRemoved);
    nav->replaceAll(QStringLiteral("/dashboard"));
    QCOMPARE(nav->routeStack(), QStringList{"/dashboard"});
    // One signal for "/" and one for "/a". The page "/b" was popped before the spy was attached
    // and is not counted.
    QCOMPARE(removed.size(), 2);
    flushDeletes();
    QCOMPARE(nav->widget()->count(), 1);

    // The bottom page is never popped.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("pop ignored"));
    nav->pop();
    QCOMPARE(nav->routeStack(), QStringList{"/dashboard"});
}

void TestSplashNavigation::unknownRouteAndFailedBuildLeaveStackAsItWas() {
    auto nav = testNavigator();
    nav->push(QStringLiteral("/"));
    nav->push(QStringLiteral("/a"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, nav->push(QStringLiteral("/nowhere")));
    // The new page has to be built before the old ones are removed. Otherwise the exception would
    // leave the navigator without the pages it should fall back to.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, nav->replaceAll(QStringLiteral("/broken")));
    QCOMPARE(nav->routeStack(), (QStringList{"/", "/a"}));
    QCOMPARE(nav->widget()->currentWidget()->objectName(), QStringLiteral("/a"));
    // What the failed page registered went with it.
    QVERIFY(!ServiceRegistry::instance().find<Probe>());
    // The probe was fully registered before the build failed, so it goes through the normal order
    // of init, close and destroy and is not simply forgotten.
    QCOMPARE(Probe::events, (QStringList{"init broken", "close broken", "destroyed broken"}));
}

void TestSplashNavigation::preparedReplacementIsThePageShown() {
    auto nav = testNavigator();
    int built = 0;
    nav->registerRoute(QStringLiteral("/counted"), [&built](const QVariant&) {
        ++built;
        ServiceRegistry::instance().put(new Probe(QStringLiteral("prepared")));
        return page(QStringLiteral("/counted"));
    });
    nav->push(QStringLiteral("/"));
    QSignalSpy removed(nav.get(), &Navigator::routeRemoved);

    // Built at once, behind the page shown, with what it registers.
    nav->prepareReplacement(QStringLiteral("/counted"));
    QCOMPARE(built, 1);
    QCOMPARE(nav->preparedRoute(), QStringLiteral("/counted"));
    QCOMPARE(nav->routeStack(), QStringList{"/"});
    QCOMPARE(nav->widget()->currentWidget()->objectName(), QStringLiteral("/"));
    // The probe can already be found although its page is not shown yet, so a prepared page can
    // start working with its services at once.
    QCOMPARE(ServiceRegistry::instance().find<Probe>()->name, QStringLiteral("prepared"));

    // The replacement shows that very page.
    nav->replaceAll(QStringLiteral("/counted"));
    QCOMPARE(built, 1);
    QCOMPARE(nav->routeStack(), QStringList{"/counted"});
    QCOMPARE(nav->widget()->currentWidget()->objectName(), QStringLiteral("/counted"));
    QCOMPARE(removed.size(), 1);
    QVERIFY(nav->preparedRoute().isEmpty());
    // The probe stays registered when its page turns from prepared to shown. It must not be
    // treated as part of the pages being replaced.
    QVERIFY(ServiceRegistry::instance().find<Probe>());

    // Any other navigation discards a prepared page and what it registered.
    nav->prepareReplacement(QStringLiteral("/bind"));
    nav->push(QStringLiteral("/a"));
    flushDeletes();
    QCOMPARE(nav->routeStack(), (QStringList{"/counted", "/a"}));
    // The first removal was "/", and the second is the prepared "/bind" page. A discarded page is
    // announced as removed although it was never shown.
    QCOMPARE(removed.size(), 2);
    // Preparing "/bind" registered a new Probe in place of the one from "/counted", and the
    // discard removed that one too, so none is left.
    QVERIFY(!ServiceRegistry::instance().find<Probe>());
    QVERIFY(!nav->widget()->findChild<QWidget*>(QStringLiteral("/bind")));
    nav->prepareReplacement(QStringLiteral("/counted"));
    nav->replaceAll(QStringLiteral("/b"));
    QCOMPARE(nav->routeStack(), QStringList{"/b"});
    // The second preparation built the page again, raising the count from 1 to 2. Replacing with
    // another route then discarded it unused.
    QCOMPARE(built, 2);
    QVERIFY(nav->preparedRoute().isEmpty());
}

void TestSplashNavigation::pushForResultResolves() {
    auto nav = testNavigator();
    nav->push(QStringLiteral("/"));
    std::optional<QVariant> popped;
    // Queued before runTask() starts waiting, so the pop runs inside its event loop, when "/a" is
    // on top and the coroutine is waiting for the result.
    QTimer::singleShot(0, nav.get(), [&] { nav->pop(QStringLiteral("saved")); });
    popped = runTask(awaitResult(nav.get(), QStringLiteral("/a")));
    QCOMPARE(*popped, QVariant(QStringLiteral("saved")));

    // A page replaced away resolves with no result.
    QTimer::singleShot(0, nav.get(), [&] { nav->replaceAll(QStringLiteral("/dashboard")); });
    const QVariant none = runTask(awaitResult(nav.get(), QStringLiteral("/b")));
    // The task must finish even when no one pops the page, or the caller would wait for ever. The
    // invalid QVariant tells that there is no result.
    QVERIFY(!none.isValid());
}

void TestSplashNavigation::boundObjectsGoWithTheirRouteInstance() {
    auto nav = testNavigator();
    nav->push(QStringLiteral("/"));
    nav->push(QStringLiteral("/bind"), QStringLiteral("first"));
    QCOMPARE(ServiceRegistry::instance().find<Probe>()->name, QStringLiteral("first"));
    // Registered again on a second instance of the same route: the first
    // object is closed, the new one bound to the top instance only.
    nav->push(QStringLiteral("/bind"), QStringLiteral("second"));
    QCOMPARE(ServiceRegistry::instance().find<Probe>()->name, QStringLiteral("second"));
    // Only the second instance leaves the stack, taking its probe along. The first instance is now
    // on top again, but its own probe was closed when the second was registered, so nothing is
    // found.
    nav->pop();
    QVERIFY(!ServiceRegistry::instance().find<Probe>());
    QCOMPARE(Probe::events, (QStringList{"init first", "close first", "destroyed first", "init second",
                                         "close second", "destroyed second"}));

    // Bound to the page on top when registered outside any page build.
    ServiceRegistry::instance().put(new OtherProbe(QStringLiteral("other")));
    nav->push(QStringLiteral("/a"));
    nav->pop();
    QVERIFY(ServiceRegistry::instance().find<OtherProbe>());
    nav->replaceAll(QStringLiteral("/dashboard"));
    QVERIFY(!ServiceRegistry::instance().find<OtherProbe>());
}

void TestSplashNavigation::permanentAndLazyRegistration() {
    auto nav = testNavigator();
    nav->push(QStringLiteral("/"));
    // The second argument makes the registration permanent, so no page owns it. It is still found
    // at the end of the test, after the stack has been replaced twice.
    auto* plain = ServiceRegistry::instance().put(new Plain, true);
    QCOMPARE(ServiceRegistry::instance().find<Plain>(), plain);

    nav->replaceAll(QStringLiteral("/lazy"));
    QVERIFY(ServiceRegistry::instance().isRegistered<Probe>());
    QVERIFY(Probe::events.isEmpty()); // nothing built before the first lookup
    Probe* lazy = ServiceRegistry::instance().find<Probe>();
    QVERIFY(lazy);
    // A second lookup returns the object made by the first one, so the log below holds a single
    // init.
    QCOMPARE(ServiceRegistry::instance().find<Probe>(), lazy);
    QCOMPARE(Probe::events, QStringList{"init lazy"});

    nav->replaceAll(QStringLiteral("/pairing"));
    // The probe belongs to the page that registered it lazily, not to the moment of its first
    // lookup, so leaving "/lazy" closes it.
    QVERIFY(!ServiceRegistry::instance().isRegistered<Probe>());
    QCOMPARE(Probe::events, (QStringList{"init lazy", "close lazy", "destroyed lazy"}));
    QCOMPARE(ServiceRegistry::instance().find<Plain>(), plain);
}

void TestSplashNavigation::routeTableHasEveryRoute() {
    Navigator nav;
    registerAppRoutes(nav);
    const QStringList names = appRouteNames();
    // The fixed number catches a route that is dropped from the list of names, which the loop
    // below could not notice. Adding a route means raising it here.
    QCOMPARE(names.size(), 20);
    for (const QString& name : names)
        QVERIFY2(nav.hasRoute(name), qPrintable(name));
}

void TestSplashNavigation::splashRoutes_data() {
    QTest::addColumn<int>("keyCase"); // 0: no ApiService, 1: no key, 2: empty key, 3: key
    QTest::addColumn<QString>("target");
    QTest::newRow("no service") << 0 << "/pairing";
    QTest::newRow("no key") << 1 << "/pairing";
    QTest::newRow("empty key") << 2 << "/pairing";
    QTest::newRow("key") << 3 << "/dashboard";
}

void TestSplashNavigation::splashRoutes() {
    QFETCH(int, keyCase);
    QFETCH(QString, target);
    // The store can keep a key from an earlier run, so it is emptied first. Rows 2 and 3 then
    // write theirs before the service is initialised, which lets the service start with it.
    runTask(testStore().remove(QStringLiteral("api_key")));
    if (keyCase >= 2)
        runTask(testStore().write(QStringLiteral("api_key"), keyCase == 3 ? QStringLiteral("k") : QString()));
    ApiService* api = nullptr;
    if (keyCase >= 1) {
        api = ServiceRegistry::instance().put(new ApiService(testStore()), true);
        runTask(api->init(Environment()));
    }

    auto nav = testNavigator();
    // Registering "/" a second time replaces the plain label page with the real splash screen.
    nav->registerRoute(QStringLiteral("/"), [](const QVariant&) { return new SplashScreen; });
    QElapsedTimer clock;
    clock.start();
    nav->replaceAll(QStringLiteral("/"));
    // The dashboard is built behind the splash at once, so its loads run
    // during the wait; activation is built when it is shown.
    QCoreApplication::processEvents();
    // On a slow machine the splash delay may already be over at this point. The checks on the
    // state during the wait are skipped then, since they would no longer apply.
    if (clock.elapsed() < SplashScreen::delayMs) {
        QCOMPARE(nav->currentRoute(), QStringLiteral("/"));
        QCOMPARE(nav->preparedRoute(), target == QLatin1String("/dashboard") ? target : QString());
    }
    // The decision is taken before the wait: a key arriving meanwhile changes nothing.
    if (api)
        runTask(api->setApiKey(keyCase == 3 ? QString() : QStringLiteral("late")));
    // The key was just changed to the opposite case: emptied in the row with a key, set to "late"
    // in those without a usable one. The route must still be the one the old key called for.
    QTRY_COMPARE_WITH_TIMEOUT(nav->currentRoute(), target, 3000);
    // Qt's default timers are coarse and may fire slightly early, hence the 20 ms of slack.
    QVERIFY2(clock.elapsed() >= SplashScreen::delayMs - 20, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(nav->routeStack(), QStringList{target});
    runTask(testStore().remove(QStringLiteral("api_key")));
}

void TestSplashNavigation::splashContent_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<int>("mode");
    QTest::newRow("English, light") << "en_US"
                                    << "Route Management" << int(Theme::Mode::Light);
    QTest::newRow("French, dark") << "fr_CA"
                                  << "Gestion des Routes" << int(Theme::Mode::Dark);
    // There are no German texts, so the subtitle has to be the English one and not an empty string
    // or a key.
    QTest::newRow("German falls back to English") << "de_DE"
                                                  << "Route Management" << int(Theme::Mode::Light);
}

void TestSplashNavigation::splashContent() {
    QFETCH(QString, locale);
    QFETCH(QString, subtitle);
    QFETCH(int, mode);
    // Language and theme are set before the splash is built, so that it is created with them.
    installTranslations(QLocale(locale));
    Theme::apply(*qApp, Theme::Mode(mode));
    auto nav = testNavigator();
    nav->registerRoute(QStringLiteral("/"), [](const QVariant&) { return new SplashScreen; });
    nav->replaceAll(QStringLiteral("/"));
    QWidget* splash = nav->widget()->currentWidget();
    QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("splashTitle"))->text(), QStringLiteral("Tavo Plin"));
    QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("splashSubtitle"))->text(), subtitle);
    auto* icon = splash->findChild<QLabel*>(QStringLiteral("splashIcon"));
    QVERIFY(!icon->text().isEmpty());
    // The icon is a character drawn as text, so a non-empty text alone does not prove that it is
    // visible. Counting pixels of exactly the primary colour does, and more than 500 rules out a
    // few stray ones. Blended edge pixels do not count.
    const QImage glyph = icon->grab().toImage();
    int primaryPixels = 0;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            primaryPixels += glyph.pixelColor(x, y) == Theme::primary();
    QVERIFY2(primaryPixels > 500, qPrintable(QString::number(primaryPixels)));

    // A look at the splash for people: <build>/screenshots/splash_<row>.png.
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(nav->widget());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(250); // the spinner mid-turn
    // Turns each run of other characters in the row's name into one underscore, so "English,
    // light" becomes English_light and is fit for a file name.
    const QString name =
        QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z]+"), "_");
    QVERIFY(window.grab().save(screenshotPath(QStringLiteral("splash_%1").arg(name))));
    // The window is declared after the navigator and is destroyed first, and a QWidget deletes its
    // children. Taking the navigator's widget out of it keeps the widget alive for the navigator.
    layout->removeWidget(nav->widget());
    nav->widget()->setParent(nullptr);
    installTranslations(QLocale(QLocale::English));
}

QTEST_MAIN(TestSplashNavigation)
#include "test_splash_navigation.moc"
