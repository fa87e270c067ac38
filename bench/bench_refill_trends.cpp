// The Trends tab of the refill history over two years of stored weeks (104
// weeks as big as a week of the large data set, synthetic): from the click on
// the tab to the first paint of its charts, in 16.7 ms frames. A pane counts
// the default 12 weeks ahead, while its history waits for the week's reply,
// then the rest of the longest range a few weeks per turn of the event loop;
// the click comes half a second after the pane's load. A later look (the tab
// shown again) only draws. The pane is the application's own, on an
// offscreen display, against a loopback server that answers its first load
// with empty lists; the trends themselves send no request.
#include "bench_ratio.h"
#include "bench_support.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/refills/refill_trends_controller.h"
#include "domain/refills/refills_database.h"
#include "domain/refills/refills_history_controller.h"
#include "domain/status/load_state.h"
#include "large_refill_week.h"
#include "shared/utils/iso_week.h"
#include "ui/app/pane_page.h"
#include "ui/navigation/service_registry.h"
#include "ui/refills/refills_history_pane.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {
constexpr int kStoredWeeks = 104;

template <typename T> T wait(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

QByteArray replyBody(const QByteArray& target) {
    const QByteArray path = target.left(target.indexOf('?'));
    if (path.endsWith("/daily-summary/batch"))
        return R"({"weeks":[]})";
    if (path.endsWith("/daily-summary"))
        return R"({"operators":[]})";
    return "[]";
}

struct Store {
    QTemporaryDir dir;
    JsonReplyServer server{replyBody};
    bool ready = false;

    Store() {
        RefillsDatabase::setDirectoryForTesting(dir.path());
        QList<DailySummaryResponse> weeks;
        const IsoWeek current = IsoWeek::current();
        for (int back = kStoredWeeks; back >= 1; --back) {
            const IsoWeek week = current.addWeeks(-back);
            weeks.append(largeWeek(week.year, week.weekNumber));
        }
        wait(RefillsDatabase::instance().upsertWeeklySummaries(weeks));
        auto* api = ServiceRegistry::instance().put(new ApiService(benchKeyStore()), true);
        wait(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl()}})));
        ready = true;
    }
};

Store& store() {
    static Store instance;
    return instance;
}

// A refill history pane shown and idle on its History tab.
struct Pane {
    std::unique_ptr<PanePage> page;
    RefillsHistoryPane* pane = nullptr;
    PaintCounter* chartPaints = nullptr;

    bool open(int rangeWeeks) {
        page = std::make_unique<PanePage>(QStringLiteral("/refills"));
        page->resize(1280, 900);
        page->show();
        pane = qobject_cast<RefillsHistoryPane*>(page->pane());
        if (pane == nullptr)
            return false;
        auto* chart = page->findChild<QGraphicsView*>(QStringLiteral("categoriesChart"));
        if (chart == nullptr)
            return false;
        chartPaints = new PaintCounter(chart->viewport());
        QElapsedTimer timer;
        timer.start();
        RefillsHistoryController* history = pane->controller();
        RefillTrendsController* trends = pane->trendsController();
        while (timer.elapsed() < 10000 && (history->syncedVersion() == 0 || history->loadState()->showsProgress() ||
                                           trends->trendsVersion() == 0))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        pane->trendsController()->setRange(rangeWeeks);
        // A user's half second between the pane's load and the click, in
        // which the pane counts the longest range ahead.
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return history->syncedVersion() > 0;
    }

    // Clicks the Trends tab and waits for the charts' first paint of the
    // trends; gives the time it took, or a negative one.
    double showTrends() {
        RefillTrendsController* trends = pane->trendsController();
        const int paintsBefore = chartPaints->paints;
        QTabBar* tabs = pane->tabs()->tabBar();
        const QPoint trendsTab = tabs->tabRect(1).center();
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, trendsTab);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            const bool ready = trends->trends().weeks.size() == trends->rangeWeeks();
            if (ready && chartPaints->paints > paintsBefore)
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return -1;
    }

    void showHistory() {
        pane->tabs()->setCurrentIndex(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
};

// A new pane each time: its first look, after the weeks counted ahead.
void firstLook(benchmark::State& state, int rangeWeeks) {
    if (!store().ready) {
        state.SkipWithError("no store");
        return;
    }
    Percentile p95;
    for (auto _ : state) {
        Pane pane;
        if (!pane.open(rangeWeeks)) {
            state.SkipWithError("the pane never finished its first load");
            return;
        }
        const double seconds = pane.showTrends();
        if (seconds < 0) {
            state.SkipWithError("the trends were never painted");
            return;
        }
        if (pane.pane->trendsController()->trends().storedWeeks != rangeWeeks) {
            state.SkipWithError("the trends miss stored weeks");
            return;
        }
        state.SetIterationTime(seconds);
        p95.add(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    }
    state.counters["p95"] = p95.seconds(0.95);
}

void BM_TrendsTab_FirstLook_12Weeks(benchmark::State& state) {
    firstLook(state, 12);
}

void BM_TrendsTab_FirstLook_52Weeks(benchmark::State& state) {
    firstLook(state, 52);
}

// The tab shown again on the same pane: the weeks are counted already.
void BM_TrendsTab_LaterLook_52Weeks(benchmark::State& state) {
    if (!store().ready) {
        state.SkipWithError("no store");
        return;
    }
    Pane pane;
    if (!pane.open(52) || pane.showTrends() < 0) {
        state.SkipWithError("the pane never showed its trends");
        return;
    }
    Percentile p95;
    for (auto _ : state) {
        pane.showHistory();
        const double seconds = pane.showTrends();
        if (seconds < 0) {
            state.SkipWithError("the trends were never painted");
            return;
        }
        state.SetIterationTime(seconds);
        p95.add(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    }
    state.counters["p95"] = p95.seconds(0.95);
}

BENCHMARK(BM_TrendsTab_FirstLook_12Weeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_TrendsTab_FirstLook_52Weeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_TrendsTab_LaterLook_52Weeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    // No display needed: the pane paints into offscreen windows.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Never near the user's own store or settings.
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    quietOffscreenWarnings();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"Refill trends, 104 stored weeks (synthetic), first look at 12 weeks (counted ahead): click to first paint / one frame",
         "BM_TrendsTab_FirstLook_12Weeks", kFrame, "BM_TrendsTab_FirstLook_12Weeks:p95", 2},
        // No goal: a pane opens on 12 weeks, so no user reaches a first look
        // at 52; it shows what the charts cost to build at the longest range.
        {"Refill trends, 104 stored weeks (synthetic), 52 weeks set before the first click, half a second after the load: click to first paint / one frame",
         "BM_TrendsTab_FirstLook_52Weeks", kFrame, "BM_TrendsTab_FirstLook_52Weeks:p95"},
        {"Refill trends, 104 stored weeks (synthetic), later look at 52 weeks: click to first paint / one frame",
         "BM_TrendsTab_LaterLook_52Weeks", kFrame, "BM_TrendsTab_LaterLook_52Weeks:p95", 2},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    ServiceRegistry::instance().clear();
    RefillsDatabase::setDirectoryForTesting({});
    return 0;
}
