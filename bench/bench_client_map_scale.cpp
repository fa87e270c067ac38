// The client map on a week of the large data set's size: 10,000 clients,
// about 9,200 of them with coordinates around twelve towns of Mauritius,
// forty operators. Each figure is the 95th percentile (or the worst) of a
// batch of frames, beside the 16.7 ms a frame lasts at 60 Hz: the redraw
// after an assignment, another selected client or a new snapshot of the
// week (a save, a reload), and the steps of a long drag,
// the strips a drag uncovers included, at the zoom that fits every client
// (clusters) and at a zoom where every client is a marker of its own.
#include "bench_ratio.h"
#include "bench_support.h"
#include "bench_tile_server.h"
#include "ui/map/slippy_map.h"
#include "ui/map/tile_loader.h"
#include "ui/route_planning/client_map.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

namespace {
constexpr int kClients = 10000;
constexpr int kOperators = 40;

// As the large data set places them: each client near one of twelve towns,
// up to 6 % of a degree away on each axis; one in twelve without
// coordinates; one to five machines; one in eight unplanned; a few split
// between two operators.
PlanningState largeWeek() {
    const QList<QPointF> towns{{-20.1619, 57.4989}, {-20.0130, 57.5810}, {-20.2650, 57.4790},
                               {-20.1890, 57.7150}, {-20.4080, 57.7000}, {-20.1380, 57.5210},
                               {-20.2330, 57.5760}, {-20.3160, 57.5260}, {-20.2980, 57.4780},
                               {-20.3250, 57.3770}, {-20.4000, 57.5970}, {-20.5170, 57.5160}};
    QList<Operator> operators;
    QList<RouteModel> routes;
    for (int o = 0; o < kOperators; ++o) {
        operators.append({QStringLiteral("op-%1").arg(o), QStringLiteral("Op\u00e9rateur %1").arg(o)});
        RouteModel route;
        route.companyId = QStringLiteral("co");
        route.routeId = QStringLiteral("r-%1").arg(o);
        route.employeeId = operators[o].employeeId;
        route.year = 2026;
        route.weekNumber = 10;
        routes.append(route);
    }
    quint32 seed = 20260301;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    QList<Client> clients;
    QList<Machine> machines;
    for (int c = 0; c < kClients; ++c) {
        const int town = std::min(int(next() * towns.size()), int(towns.size()) - 1);
        Client client;
        client.clientId = QStringLiteral("client-%1").arg(c);
        client.name = QStringLiteral("Boulangerie du March\u00e9 %1").arg(c);
        client.zoneId = QStringLiteral("zone-%1").arg(town);
        const double latitude = towns[town].x() + (next() * 2 - 1) * 0.06;
        const double longitude = towns[town].y() + (next() * 2 - 1) * 0.06;
        if (c % 12 != 5) {
            client.latitude = latitude;
            client.longitude = longitude;
        }
        client.machineCount = 1 + int(next() * 5) % 5;
        for (int m = 0; m < client.machineCount; ++m) {
            Machine machine;
            machine.serialNumber = QStringLiteral("SN-%1-%2").arg(c).arg(m);
            machine.clientId = client.clientId;
            machines.append(machine);
            if (c % 8 != 0)
                routes[(town * 3 + c % 3 + (c % 17 == 0 ? m : 0)) % kOperators].machineIds.append(
                    machine.serialNumber);
        }
        clients.append(client);
    }
    return PlanningState(2026, 10, operators, clients, machines, routes);
}

struct Fixture {
    TileServer server;
    PlanningState week = largeWeek();
    std::unique_ptr<ClientMap> view;
    MapCamera fitted;
    bool ready = false;

    Fixture() {
        QDir(TileLoader::cacheDirectory()).removeRecursively();
        qputenv("TAVO_TILE_URL", server.urlTemplate().toUtf8());
        view = std::make_unique<ClientMap>();
        view->resize(1280, 800);
        view->setData(week, {}, QStringLiteral("client-7"), {});
        view->show();
        ready = waitForTiles();
        fitted = view->map()->camera();
        ready = ready && view->map()->markers().size() == week.clientsWithCoords().size();
    }

    // Until every tile of the view has arrived.
    bool waitForTiles() {
        SlippyMap* map = view->map();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            bool all = map->width() > 0;
            for (const auto& placement : WebMercator::visibleTiles(map->camera(), map->size()))
                all = all && !map->tileLoader()->tile(placement.tile).isNull();
            if (all)
                return true;
        }
        return false;
    }

    // The fitted view, or the same centre zoomed in until no client is in a cluster.
    void showZoom(bool close) {
        view->map()->setCamera(close ? MapCamera{fitted.center, SlippyMap::kNoClusterZoom} : fitted);
        waitForTiles();
        view->map()->repaint();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// The processor time of this thread, where the whole redraw runs: on a
// machine shared with other work, the wall clock also counts the time the
// thread waited for a core.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

enum class Figure { mean, worst };
enum class Clock { wall, thread };

// Each iteration times `frames` frames one by one; the iteration's time is
// their mean, or the worst of them, and the counters "mean" and "p95" (in
// seconds) hold the mean and the 95th percentile of every frame timed.
template <typename Frame>
void timeFrames(benchmark::State& state, int frames, Figure figure, Clock clock, Frame frame) {
    const auto now = clock == Clock::thread ? threadSeconds : wallSeconds;
    std::vector<double> all;
    for (auto _ : state) {
        std::vector<double> seconds;
        seconds.reserve(frames);
        for (int i = 0; i < frames; ++i) {
            const double start = now();
            frame(i);
            seconds.push_back(now() - start);
        }
        all.insert(all.end(), seconds.begin(), seconds.end());
        state.SetIterationTime(figure == Figure::worst
                                   ? *std::max_element(seconds.begin(), seconds.end())
                                   : std::accumulate(seconds.begin(), seconds.end(), 0.0) /
                                         double(seconds.size()));
    }
    if (all.empty())
        return;
    std::sort(all.begin(), all.end());
    state.counters["mean"] = std::accumulate(all.begin(), all.end(), 0.0) / double(all.size());
    state.counters["p95"] = all[std::size_t(0.95 * double(all.size() - 1))];
}

// What changed before a redraw: an assignment (a pending change recolours a
// client, the places stay), another client selected in the table (its label
// and marker come first, the clusters are worked out again around it), or a
// new snapshot of the week (a save or a reload: everything is laid out anew).
enum class Change { assignment, selection, snapshot };

// The change, laid out and painted.
void dataRedraw(benchmark::State& state, bool close, Change change, Clock clock) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the map never got its tiles or markers");
        return;
    }
    f.showZoom(close);
    PendingChanges moved;
    moved.set(QStringLiteral("SN-1-0"), QStringLiteral("op-39"));
    // The week as a reload after a save gives it: records of their own, equal
    // to those shown. The controller builds it; the map only gets it.
    const PlanningState saved = largeWeek();
    timeFrames(state, 40, Figure::mean, clock, [&](int i) {
        switch (change) {
        case Change::assignment:
            f.view->setData(f.week, i % 2 ? moved : PendingChanges(), QStringLiteral("client-7"), {});
            break;
        case Change::selection:
            f.view->setData(f.week, {}, i % 2 ? QStringLiteral("client-8") : QStringLiteral("client-7"), {});
            break;
        case Change::snapshot:
            f.view->setData(i % 2 ? saved : f.week, {}, QStringLiteral("client-7"), {});
            break;
        }
        f.view->map()->repaint();
    });
}

// A long drag one way, 8 px a frame, back and forth over 2,400 px: most
// frames shift the picture drawn beyond the view, one in every few dozen
// draws the strip it uncovers.
void longDrag(benchmark::State& state, bool close, Figure figure, Clock clock) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the map never got its tiles or markers");
        return;
    }
    f.showZoom(close);
    SlippyMap* map = f.view->map();
    timeFrames(state, 600, figure, clock, [map](int i) {
        map->setCamera(
            WebMercator::panBy(map->camera(), map->size(), {(i / 300) % 2 == 0 ? 8.0 : -8.0, 0.0}));
        map->repaint();
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TavoPlinBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_client_map_scale"));
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    quietOffscreenWarnings();
    benchmark::Initialize(&argc, argv);

    // Every figure twice: on the wall clock and in the drawing thread's
    // processor time; the mean of the frames, and their 95th percentile
    // beside it (the worst one for the "worst" figures).
    std::vector<BenchRatio> ratios;
    const auto add = [&ratios](const std::string& name, const std::string& label, auto run) {
        for (const Clock clock : {Clock::wall, Clock::thread}) {
            const std::string full = name + (clock == Clock::thread ? "_Thread" : "_Wall");
            benchmark::RegisterBenchmark(full.c_str(),
                                         [run, clock](benchmark::State& state) { run(state, clock); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(3);
            const bool worst = label.find("worst") != std::string::npos;
            ratios.push_back({"Client map, 10,000 clients (synthetic week): " + label +
                                  (clock == Clock::thread ? " (thread time)" : " (wall clock)") +
                                  " / one frame",
                              worst ? full : full + ":mean", kFrame, worst ? std::string() : full + ":p95"});
        }
    };
    add("BM_Assignment_Fitted", "an assignment at the fitted zoom",
        [](benchmark::State& s, Clock c) { dataRedraw(s, false, Change::assignment, c); });
    add("BM_Assignment_NoClusters", "an assignment without clusters",
        [](benchmark::State& s, Clock c) { dataRedraw(s, true, Change::assignment, c); });
    add("BM_NewSelection_Fitted", "another client selected, fitted zoom",
        [](benchmark::State& s, Clock c) { dataRedraw(s, false, Change::selection, c); });
    add("BM_NewSelection_NoClusters", "another client selected, no clusters",
        [](benchmark::State& s, Clock c) { dataRedraw(s, true, Change::selection, c); });
    add("BM_NewSnapshot_Fitted", "a new snapshot of the week (save, reload), fitted zoom",
        [](benchmark::State& s, Clock c) { dataRedraw(s, false, Change::snapshot, c); });
    add("BM_NewSnapshot_NoClusters", "a new snapshot of the week (save, reload), no clusters",
        [](benchmark::State& s, Clock c) { dataRedraw(s, true, Change::snapshot, c); });
    add("BM_LongDrag_Fitted", "long drag step at the fitted zoom",
        [](benchmark::State& s, Clock c) { longDrag(s, false, Figure::mean, c); });
    add("BM_LongDrag_Fitted_Max", "long drag step at the fitted zoom, worst",
        [](benchmark::State& s, Clock c) { longDrag(s, false, Figure::worst, c); });
    add("BM_LongDrag_NoClusters", "long drag step without clusters",
        [](benchmark::State& s, Clock c) { longDrag(s, true, Figure::mean, c); });
    add("BM_LongDrag_NoClusters_Max", "long drag step without clusters, worst",
        [](benchmark::State& s, Clock c) { longDrag(s, true, Figure::worst, c); });

    RatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fixture().view.reset();
    return 0;
}
