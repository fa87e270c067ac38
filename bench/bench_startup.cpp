// The whole application as a process, against the reference server's large
// data set (scripts/bench; TAVO_BENCH_API_URL, TAVO_BENCH_API_KEY):
// - process start → the paired dashboard painted, beside its floor: a
//   minimal Qt Widgets window process started and painted, plus the replies
//   the dashboard was sent decoded into records by the application's own
//   decoders; and beside the same floor plus the 500 ms the splash waits by
//   design before routing;
// - the resident memory once every pane of the sidebar and the week's
//   attribution have shown the data, above that of the minimal window,
//   beside the JSON bytes the application was sent.
// Each start is a process of its own (this program, run with a child flag),
// with a key in memory and fresh data folders, so nothing is cached from
// one start to the next. The replies of one untimed start (to learn what the
// dashboard asks for) and of the memory reading pass through a counting proxy.
#include "app_start.h"
#include "bench_ratio.h"
#include "bench_support.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "fault_proxy.h"
#include "pane_loaded.h"
#include "reply_decoding.h"
#include "ui/app/start_sequence.h"
#include "ui/app/tavo_plin_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <optional>

namespace {

constexpr const char* kMarker = "tavo-bench-painted";

qint64 residentKb() {
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void reportPainted() {
    std::printf("%s %lld\n", kMarker, residentKb());
    std::fflush(stdout);
}

// ---- the child processes ----

int minimalWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    window.show();
    (void)window.grab();
    reportPainted();
    return 0;
}

// The product's own start, paired: the key is in the store before it runs.
int application(int argc, char** argv, const QString& apiUrl, const QString& key, bool everyPane) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TavoPlinBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_startup"));
    installTranslations(QLocale(QStringLiteral("en")));
    const std::unique_ptr<TavoPlinApp> window =
        startPairedApplication(apiUrl, key, memoryStore(std::make_shared<MemorySecureStore>()));
    if (!window)
        return 2;
    window->resize(1280, 800);
    window->show();
    if (!QTest::qWaitFor([&window] { return paneLoaded(*window); }, 60000))
        return 3;
    (void)window->grab();
    if (everyPane) {
        // A pane without a loading body (About) counts as shown once clicked.
        const auto bodies = [&window](StatusPane::Body body) {
            for (StatusPane* pane : window->findChildren<StatusPane*>())
                if (pane->isVisible() && pane->body() == body)
                    return true;
            return false;
        };
        const auto showAndWait = [&](QAbstractButton* button) {
            button->click();
            QTest::qWait(200);
            const bool settled = QTest::qWaitFor([&] { return !bodies(StatusPane::Body::progress); }, 60000);
            (void)window->grab();
            return settled && !bodies(StatusPane::Body::error) && !bodies(StatusPane::Body::connectionError);
        };
        // Every pane of the sidebar, then the week's attribution from planning.
        const QList<QAbstractButton*> items =
            window->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^sidebarItem_\\d+$")));
        for (QAbstractButton* item : items)
            if (!showAndWait(item))
                return 4;
        auto* planning = window->findChild<QAbstractButton*>(
            QStringLiteral("sidebarItem_%1").arg(paneIndex(Pane::planning)));
        if (planning == nullptr || !showAndWait(planning))
            return 5;
        QAbstractButton* attribution = nullptr;
        for (const char* name : {"viewAttributionButton", "attributionButton"})
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>(QLatin1String(name)))
                if (button->isVisible())
                    attribution = button;
        if (attribution == nullptr || !showAndWait(attribution))
            return 6;
        // Late replies (a history's past weeks) land before the reading.
        QTest::qWait(1500);
    }
    reportPainted();
    return 0;
}

// ---- the parent ----

struct Child {
    double seconds = 0;
    qint64 residentKb = 0;
};

// Starts this program with `args` and waits, serving the proxy meanwhile,
// for the child to say it painted: the time from the start to that line.
std::optional<Child> runChild(const QStringList& args) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QLatin1String(folder), home.filePath(QLatin1String(folder)));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Woken by the child's output, never polling: the proxy relaying the
    // child's replies runs in this loop, and a wait here would be a delay
    // added to each of them.
    QEventLoop loop;
    QElapsedTimer clock;
    QByteArray out;
    std::optional<Child> child;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        out += process.readAllStandardOutput();
        if (const qsizetype at = out.indexOf(kMarker); at >= 0 && out.indexOf('\n', at) > at) {
            child = Child{clock.nsecsElapsed() / 1e9, out.mid(at).split(' ').value(1).trimmed().toLongLong()};
            loop.quit();
        }
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);
    clock.start();
    process.start(QCoreApplication::applicationFilePath(), args);
    loop.exec();
    process.waitForFinished(30000);
    if (process.state() != QProcess::NotRunning)
        process.kill();
    return child;
}

struct Setup {
    LargeDataServer server = LargeDataServer::fromEnvironment();
    FaultProxy proxy;
    // The path and body of each reply the paired dashboard was sent.
    QList<std::pair<QString, QByteArray>> dashboardReplies;
    qint64 minimalKb = 0;

    Setup() {
        if (server.present())
            proxy.setUpstream(server.apiUrl);
    }
};

// Made once, after the application object, and never destroyed: the proxy
// must not outlive the event loop's objects into static destruction.
Setup& setup() {
    static Setup* s = new Setup;
    return *s;
}

void BM_StartToPairedDashboard(benchmark::State& state) {
    Setup& s = setup();
    if (!s.server.present()) {
        state.SkipWithError("needs the large data set of scripts/bench");
        return;
    }
    // A first start through the proxy, not timed, tells what the dashboard
    // asks for; the timed ones talk to the server directly, as the product
    // does, so that no relaying is counted.
    s.proxy.arm(0, Fault::none);
    if (!runChild({QStringLiteral("--child-app"), s.proxy.apiUrl(), s.server.key, QStringLiteral("home")})) {
        state.SkipWithError("the application never painted its dashboard");
        return;
    }
    s.dashboardReplies.clear();
    for (const QByteArray& line : s.proxy.requestLines())
        if (line.startsWith("GET ")) {
            const QString path = QString::fromUtf8(line.mid(4)).remove(0, QUrl(s.server.apiUrl).path().size());
            s.dashboardReplies.append({path, s.server.get(path)});
        }
    Percentile percentile;
    for (auto _ : state) {
        const std::optional<Child> child =
            runChild({QStringLiteral("--child-app"), s.server.apiUrl, s.server.key, QStringLiteral("home")});
        if (!child) {
            state.SkipWithError("the application never painted its dashboard");
            return;
        }
        state.SetIterationTime(child->seconds);
        percentile.add(std::chrono::nanoseconds(qint64(child->seconds * 1e9)));
    }
    state.counters["p95"] = percentile.seconds(0.95);
}
BENCHMARK(BM_StartToPairedDashboard)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_MinimalWindow(benchmark::State& state) {
    for (auto _ : state) {
        const std::optional<Child> child = runChild({QStringLiteral("--child-minimal")});
        if (!child) {
            state.SkipWithError("the minimal window never painted");
            return;
        }
        state.SetIterationTime(child->seconds);
        setup().minimalKb = child->residentKb;
    }
}
BENCHMARK(BM_MinimalWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The splash's fixed wait before it routes to the dashboard, which the
// product keeps by design: the second start figure counts it in the floor.
void BM_SplashWait(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(0.5);
}
BENCHMARK(BM_SplashWait)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor's other half: decoding what the dashboard was sent into
// records, by the application's own decoders, and no more.
void BM_ParseDashboardReplies(benchmark::State& state) {
    const QList<std::pair<QString, QByteArray>>& replies = setup().dashboardReplies;
    if (replies.isEmpty()) {
        state.SkipWithError("no dashboard replies recorded (the start benchmark did not run)");
        return;
    }
    for (auto _ : state)
        for (const auto& [path, body] : replies)
            decodeReplyAsLoaded(path, body);
}
BENCHMARK(BM_ParseDashboardReplies)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResidentAfterEveryPane(benchmark::State& state) {
    Setup& s = setup();
    if (!s.server.present() || s.minimalKb <= 0) {
        state.SkipWithError("needs the large data set of scripts/bench and the minimal window's reading");
        return;
    }
    for (auto _ : state) {
        const qint64 before = s.proxy.bodyBytes();
        const std::optional<Child> child = runChild(
            {QStringLiteral("--child-app"), s.proxy.apiUrl(), s.server.key, QStringLiteral("every")});
        if (!child) {
            state.SkipWithError("the application did not show every pane");
            return;
        }
        state.SetIterationTime(child->seconds);
        state.counters["resident_bytes"] = double(child->residentKb - s.minimalKb) * 1024.0;
        state.counters["json_bytes"] = double(s.proxy.bodyBytes() - before);
    }
}
BENCHMARK(BM_ResidentAfterEveryPane)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--child-minimal") == 0)
        return minimalWindow(argc, argv);
    if (argc > 4 && qstrcmp(argv[1], "--child-app") == 0)
        return application(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           qstrcmp(argv[4], "every") == 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"Start → paired dashboard painted (large data set) / (minimal Qt window + bare parse of its "
         "replies)",
         "BM_StartToPairedDashboard", "BM_MinimalWindow+BM_ParseDashboardReplies",
         "BM_StartToPairedDashboard:p95", 1.5},
        {"Start → paired dashboard painted (large data set) / (the same + the splash's fixed 500 ms wait)",
         "BM_StartToPairedDashboard", "BM_MinimalWindow+BM_ParseDashboardReplies+BM_SplashWait",
         "BM_StartToPairedDashboard:p95", 1.5},
        {"Resident memory after every pane, above a minimal Qt window / JSON bytes sent (large data set)",
         "BM_ResidentAfterEveryPane:resident_bytes", "BM_ResidentAfterEveryPane:json_bytes", "", 3},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
