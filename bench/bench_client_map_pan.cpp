// The client map with 2,000 clients of a synthetic busy week: the steps of a
// long drag (mean, 99th percentile and worst, the strips a drag uncovers
// included), and the redraw after new data (a reload after a save, another
// client selected), beside the 16.7 ms a frame lasts at 60 Hz. The map is the
// application's own widget on an offscreen display; its tiles come from a
// loopback server.
#include "bench_ratio.h"
#include "bench_support.h"
#include "bench_tile_server.h"
#include "domain/route_planning/client_map_layout.h"
#include "ui/map/slippy_map.h"
#include "ui/map/tile_loader.h"
#include "ui/route_planning/client_map.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace {
constexpr int kClients = 2000;
constexpr int kOperators = 40;

// 2,000 clients over Mauritius, one or two machines each, most planned:
// some share a building, some are split between two operators.
PlanningState busyWeek() {
    QList<Operator> operators;
    for (int o = 0; o < kOperators; ++o)
        operators.append({QStringLiteral("op-%1").arg(o), QStringLiteral("Op\u00e9rateur %1").arg(o)});
    QList<Client> clients;
    QList<Machine> machines;
    QList<RouteModel> routes;
    for (int o = 0; o < kOperators; ++o) {
        RouteModel route;
        route.companyId = QStringLiteral("co");
        route.routeId = QStringLiteral("r-%1").arg(o);
        route.employeeId = operators[o].employeeId;
        route.year = 2026;
        route.weekNumber = 10;
        routes.append(route);
    }
    quint32 seed = 11;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    for (int c = 0; c < kClients; ++c) {
        Client client;
        client.clientId = QStringLiteral("client-%1").arg(c);
        client.name = QStringLiteral("Client %1 de Port-Louis").arg(c);
        // One in ten stands next to the previous one.
        const bool neighbour = c > 0 && c % 10 == 0;
        client.latitude = neighbour ? *clients.last().latitude + 0.0001 : -20.50 + next() * 0.40;
        client.longitude = neighbour ? *clients.last().longitude + 0.0001 : 57.35 + next() * 0.40;
        client.machineCount = 1 + c % 2;
        for (int m = 0; m < client.machineCount; ++m) {
            Machine machine;
            machine.serialNumber = QStringLiteral("SN-%1-%2").arg(c).arg(m);
            machine.clientId = client.clientId;
            machines.append(machine);
            if (c % 7 != 0)
                routes[(c + m * (c % 5 == 0)) % kOperators].machineIds.append(machine.serialNumber);
        }
        clients.append(client);
    }
    return PlanningState(2026, 10, operators, clients, machines, routes);
}

struct Fixture {
    TileServer server;
    PlanningState week = busyWeek();
    std::unique_ptr<ClientMap> view;
    bool ready = false;

    Fixture() {
        QDir(TileLoader::cacheDirectory()).removeRecursively();
        qputenv("TAVO_TILE_URL", server.urlTemplate().toUtf8());
        view = std::make_unique<ClientMap>();
        view->resize(1280, 800);
        view->setData(week, {}, QStringLiteral("client-5"), {});
        view->show();
        SlippyMap* map = view->map();
        QElapsedTimer timer;
        timer.start();
        // Until every tile of the fitted view has arrived.
        while (timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            bool all = map->width() > 0;
            for (const auto& placement : WebMercator::visibleTiles(map->camera(), map->size()))
                all = all && !map->tileLoader()->tile(placement.tile).isNull();
            if (all) {
                ready = true;
                break;
            }
        }
        ready = ready && map->markers().size() == kClients;
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// A long drag one way, 8 px a step, each step painted at once and timed:
// most steps only shift the picture drawn beyond the view, one in every few
// dozen draws the strip it uncovers. Back and forth over 2,400 px, so the
// drag stays over the same tiles; the camera is put back after. The counters
// hold the mean, the 99th percentile and the worst step, in seconds.
void BM_LongDrag_2000Markers(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the map never got its tiles or markers");
        return;
    }
    SlippyMap* map = f.view->map();
    const MapCamera start = map->camera();
    Percentile steps;
    double total = 0.0;
    int i = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        map->setCamera(
            WebMercator::panBy(map->camera(), map->size(), {(i++ / 300) % 2 == 0 ? 8.0 : -8.0, 0.0}));
        map->repaint();
        const auto elapsed = std::chrono::steady_clock::now() - begin;
        steps.add(elapsed);
        total += std::chrono::duration<double>(elapsed).count();
    }
    map->setCamera(start);
    state.counters["mean"] = i > 0 ? total / i : 0.0;
    state.counters["p99"] = steps.seconds(0.99);
    state.counters["max"] = steps.seconds(1.0);
}

// New data, laid out and painted, the camera untouched: the week reloaded
// after a save (records of their own, equal to those shown), or another
// client selected. The counter "p95" holds the 95th percentile, in seconds.
void dataRedraw(benchmark::State& state, bool reload) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the map never got its tiles or markers");
        return;
    }
    const PlanningState reloaded = busyWeek();
    Percentile p95;
    bool toggle = false;
    for (auto _ : state) {
        toggle = !toggle;
        const auto begin = std::chrono::steady_clock::now();
        if (reload)
            f.view->setData(toggle ? reloaded : f.week, {}, QStringLiteral("client-5"), {});
        else
            f.view->setData(f.week, {}, toggle ? QStringLiteral("client-8") : QStringLiteral("client-5"), {});
        f.view->map()->repaint();
        p95.add(std::chrono::steady_clock::now() - begin);
    }
    state.counters["p95"] = p95.seconds(0.95);
}

void BM_Reload_2000Markers(benchmark::State& state) {
    dataRedraw(state, true);
}

void BM_NewSelection_2000Markers(benchmark::State& state) {
    dataRedraw(state, false);
}

BENCHMARK(BM_LongDrag_2000Markers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1200);
BENCHMARK(BM_Reload_2000Markers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewSelection_2000Markers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TavoPlinBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_client_map_pan"));
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    quietOffscreenWarnings();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"Client map, 2,000 markers (synthetic week): long drag step, mean / one frame",
         "BM_LongDrag_2000Markers:mean", kFrame},
        {"Client map, 2,000 markers (synthetic week): long drag step, 99th percentile / one frame",
         "BM_LongDrag_2000Markers:p99", kFrame},
        {"Client map, 2,000 markers (synthetic week): long drag step, worst / one frame",
         "BM_LongDrag_2000Markers:max", kFrame},
        {"Client map, 2,000 markers (synthetic week): week reloaded after a save / one frame",
         "BM_Reload_2000Markers", kFrame, "BM_Reload_2000Markers:p95", 1},
        {"Client map, 2,000 markers (synthetic week): another client selected / one frame",
         "BM_NewSelection_2000Markers", kFrame, "BM_NewSelection_2000Markers:p95", 1},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fixture().view.reset();
    return 0;
}
