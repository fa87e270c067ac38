// The workload bar redrawn after one more pending change, as the attribution
// screen does on every assignment, on a week as big as the large data set
// (40 operators, 1,000 clients, 2,000 machines, half of them routed), against
// the 16.7 ms of one frame at 60 Hz, beside the bare counting. The bar is
// the application's own widget, painted offscreen.
#include "bench_ratio.h"
#include "domain/route_planning/operator_workload.h"
#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"
#include "ui/route_planning/operator_summary_bar.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
constexpr int kOperators = 40;
constexpr int kClients = 1000;
constexpr int kMachinesPerClient = 2;

PlanningState largeWeek() {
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
    for (int c = 0; c < kClients; ++c) {
        Client client;
        client.clientId = QStringLiteral("client-%1").arg(c);
        client.name = QStringLiteral("Client %1").arg(c);
        clients.append(client);
        for (int m = 0; m < kMachinesPerClient; ++m) {
            Machine machine;
            machine.serialNumber = QStringLiteral("SN-%1-%2").arg(c).arg(m);
            machine.clientId = client.clientId;
            machines.append(machine);
            if (c % 2 == 0) {
                RouteModel& route = routes[c % kOperators];
                route.clientIds.append(client.clientId);
                route.machineIds.append(machine.serialNumber);
            }
        }
    }
    return PlanningState(2026, 10, operators, clients, machines, routes);
}

void BM_WorkloadBar_PendingChangeRedraw(benchmark::State& bench) {
    const PlanningState state = largeWeek();
    OperatorSummaryBar bar;
    bar.resize(1200, 200);
    bar.setData(state, {});
    bar.resize(1200, bar.heightForWidth(1200));
    QImage canvas(bar.size(), QImage::Format_ARGB32_Premultiplied);
    PendingChanges pending;
    int step = 0;
    for (auto _ : bench) {
        // Each step moves one more machine, so the counts really change.
        pending.set(state.machines()[step % state.machines().size()].serialNumber,
                    state.operators()[step % kOperators].employeeId);
        ++step;
        bar.setData(state, pending);
        bar.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_WorkloadBar_PendingChangeRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the counting alone, without measuring or painting a chip.
void BM_Workloads_Compute(benchmark::State& bench) {
    const PlanningState state = largeWeek();
    PendingChanges pending;
    int step = 0;
    for (auto _ : bench) {
        pending.set(state.machines()[step % state.machines().size()].serialNumber,
                    state.operators()[step % kOperators].employeeId);
        ++step;
        benchmark::DoNotOptimize(computeEffectiveWorkloads(state, pending));
    }
}
BENCHMARK(BM_Workloads_Compute)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"Workload bar (synthetic week, 40 operators): redraw after a pending change / one frame",
         "BM_WorkloadBar_PendingChangeRedraw", kFrame},
        {"Workload bar (synthetic week, 40 operators): the bare counting / one frame", "BM_Workloads_Compute",
         kFrame},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
