// Opening a past week of refill history, as big as a week of the large data
// set (40 operators, five days, five clients a day, two machines each), from
// the local store to the first paint of the history pane, beside the bare
// store read of the same week. The pane is the application's own, built on
// an offscreen display against a loopback server that answers its first load
// with empty lists; stepping to a past week then touches only the store. The
// ratio printed at the end is what the screen adds to the read.
#include "bench_ratio.h"
#include "bench_support.h"
#include "large_refill_week.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/refills/refills_database.h"
#include "domain/refills/refills_history_controller.h"
#include "domain/status/load_state.h"
#include "shared/utils/iso_week.h"
#include "shared/utils/secure_store.h"
#include "ui/app/pane_page.h"
#include "ui/navigation/service_registry.h"
#include "ui/refills/refills_history_pane.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QListView>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {
// Two years of weeks, as the large data set keeps, in a year long past.
constexpr int kFirstYear = 2023;
constexpr int kWeeksPerYear = 52;
// The weeks the pane steps between: one at a time, so every step is a new week.
constexpr IsoWeek kWeekA{2024, 27};
constexpr IsoWeek kWeekB{2024, 28};

template <typename T> T wait(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

QList<DailySummaryResponse> largeHistory() {
    QList<DailySummaryResponse> weeks;
    for (int y = kFirstYear; y < kFirstYear + 2; ++y)
        for (int w = 1; w <= kWeeksPerYear; ++w)
            weeks.append(largeWeek(y, w));
    return weeks;
}

// The pane's first load: no weeks to synchronise, no catalogue, an empty
// current week. Past weeks are never asked.
QByteArray replyBody(const QByteArray& target) {
    const QByteArray path = target.left(target.indexOf('?'));
    if (path.endsWith("/daily-summary/batch"))
        return R"({"weeks":[]})";
    if (path.endsWith("/daily-summary")) {
        const QUrlQuery query(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
        DailySummaryResponse week;
        week.year = query.queryItemValue(QStringLiteral("year")).toInt();
        week.weekNumber = query.queryItemValue(QStringLiteral("week")).toInt();
        week.weekStartDate = IsoWeek{week.year, week.weekNumber}.monday().toString(Qt::ISODate);
        return QJsonDocument(week.toJson()).toJson(QJsonDocument::Compact);
    }
    return "[]";
}

// The store holding the two years, the server and the pane, shown and idle
// on the current week.
struct Fixture {
    QTemporaryDir dir;
    JsonReplyServer server{replyBody};
    std::unique_ptr<PanePage> page;
    RefillsHistoryController* controller = nullptr;
    PaintCounter* rowPaints = nullptr;
    bool ready = false;

    Fixture() {
        RefillsDatabase::setDirectoryForTesting(dir.path());
        wait(RefillsDatabase::instance().upsertWeeklySummaries(largeHistory()));
        auto* api = ServiceRegistry::instance().put(new ApiService(benchKeyStore()), true);
        wait(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl()}})));
        page = std::make_unique<PanePage>(QStringLiteral("/refills"));
        page->resize(1280, 800);
        page->show();
        auto* pane = qobject_cast<RefillsHistoryPane*>(page->pane());
        auto* rows = page->findChild<QListView*>(QStringLiteral("refillRows"));
        if (pane == nullptr || rows == nullptr)
            return;
        controller = pane->controller();
        rowPaints = new PaintCounter(rows->viewport());
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000 &&
               (controller->summary() == std::nullopt || controller->loadState()->showsProgress() ||
                controller->isSyncing()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ready = controller->summary().has_value();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// From the step to the week until the left panel's list has painted its rows.
void BM_OpenPastWeek_FirstPaint(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the pane never finished its first load");
        return;
    }
    bool toA = true;
    for (auto _ : state) {
        const IsoWeek week = toA ? kWeekA : kWeekB;
        toA = !toA;
        const int version = f.controller->summaryVersion() + 1;
        const int paintsBefore = f.rowPaints->paints;
        bool loaded = false;
        f.controller->goToWeek(week);
        QElapsedTimer timer;
        timer.start();
        // Paints that come before the week is in place show the old rows.
        int paintsAtLoad = paintsBefore;
        while (timer.elapsed() < 10000) {
            if (!loaded && f.controller->summaryVersion() >= version) {
                loaded = true;
                paintsAtLoad = f.rowPaints->paints;
            }
            if (loaded && f.rowPaints->paints > paintsAtLoad)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        if (!loaded || f.rowPaints->paints == paintsAtLoad) {
            state.SkipWithError("the week was never painted");
            break;
        }
        if (f.controller->summary()->weekNumber != week.weekNumber) {
            state.SkipWithError("another week is on screen");
            break;
        }
    }
}

// The read the pane's load starts with, alone.
void BM_ReadPastWeek_Store(benchmark::State& state) {
    if (!fixture().ready) {
        state.SkipWithError("no store");
        return;
    }
    bool toA = true;
    for (auto _ : state) {
        const IsoWeek week = toA ? kWeekA : kWeekB;
        toA = !toA;
        auto summary = wait(RefillsDatabase::instance().getWeeklySummary(week.year, week.weekNumber));
        if (!summary)
            state.SkipWithError("week not found");
        benchmark::DoNotOptimize(summary);
    }
}

BENCHMARK(BM_OpenPastWeek_FirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPastWeek_Store)->Unit(benchmark::kMillisecond)->UseRealTime();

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
        {"Past refill week (synthetic, 2,000 machine visits), click to first paint / bare store read",
         "BM_OpenPastWeek_FirstPaint", "BM_ReadPastWeek_Store"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fixture().page.reset();
    ServiceRegistry::instance().clear();
    RefillsDatabase::setDirectoryForTesting({});
    return 0;
}
