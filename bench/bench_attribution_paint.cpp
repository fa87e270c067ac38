// The attribution screen at the size of a large company: 2,000 clients, 40
// operators, three machines a client, every week planned. Two measures:
//  - one assignment (a pending change) until the table and the indicators
//    have repainted, against the 16.7 ms of one frame at 60 Hz;
//  - switching week, from the step to the first paint of the table, against
//    the bare decoding of the four replies the load receives.
// The screen is the application's own, on an offscreen display, fed by a
// loopback server that answers with prepared replies.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/clients/client.h"
#include "domain/machines/machine.h"
#include "domain/operators/operator.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/routes/route_model.h"
#include "shared/utils/secure_store.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/route_planning/attribution_screen_content.h"
#include "ui/route_planning/attribution_table.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>
#include "bench_ratio.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {
// Prepared JSON, built once, goes from the loopback server through the application's API service
// and controller into the real screen. One lazily built fixture holds that chain and is shared by
// the two screen benchmarks, so the selected week and the pending changes carry over from one run
// to the next. The parse benchmark reads the same bytes without touching the screen. Waiting is
// done by running the event loop by hand, and main takes the screen down before the controller it
// points to.
constexpr int kClients = 2000;
// Also the stride that deals clients out to routes: 2,000 / 40 gives each route 50 clients and 150
// machines.
constexpr int kOperators = 40;
constexpr int kMachinesPerClient = 3;
constexpr int kYear = 2031; // a future year: the weeks stay editable
constexpr int kWeekA = 10;
constexpr int kWeekB = 11;

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The bodies as UTF-8 JSON, with routes keyed by week number; only the two benchmarked weeks have
// an entry.
struct Replies {
    QByteArray operators;
    QByteArray clients;
    QByteArray machines;
    QHash<int, QByteArray> routesByWeek;
};

const Replies& replies() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later requests cost no JSON building.
    static const Replies r = [] {
        Replies result;
        QJsonArray operators;
        for (int o = 0; o < kOperators; ++o)
            operators.append(QJsonObject{{"employee_id", QStringLiteral("op-%1").arg(o)},
                                         {"name", QStringLiteral("Op\u00e9rateur %1").arg(o)}});
        QJsonArray clients;
        QJsonArray machines;
        for (int c = 0; c < kClients; ++c) {
            QJsonObject client{{"client_id", QStringLiteral("client-%1").arg(c)},
                               {"name", QStringLiteral("Client %1").arg(c)},
                               {"address", QStringLiteral("%1 rue du Lac").arg(c)},
                               {"machine_count", kMachinesPerClient}};
            // Clients 0, 7, 14 and so on, 286 in total, carry no coordinate keys at all, so
            // decoding also meets records with missing fields.
            if (c % 7 != 0) {
                client["latitude"] = 46.5 + c * 1e-4;
                client["longitude"] = 6.6;
            }
            clients.append(client);
            for (int m = 0; m < kMachinesPerClient; ++m)
                machines.append(QJsonObject{{"serial_number", QStringLiteral("SN-%1-%2").arg(c).arg(m)},
                                            {"client_id", QStringLiteral("client-%1").arg(c)}});
        }
        result.operators = compact(operators);
        result.clients = compact(clients);
        result.machines = compact(machines);
        for (int week : {kWeekA, kWeekB}) {
            QJsonArray routes;
            // In week 10 operator 0 starts at client 10 and goes on with 50, 90, up to 1970;
            // operator 30 wraps round to client 0. The 40 starting points are all different, so
            // each client is on exactly one route a week. In week 11 operator 0 starts at client
            // 11, so every client changes operator between the two weeks.
            for (int o = 0; o < kOperators; ++o) {
                QJsonArray clientIds;
                QJsonArray machineIds;
                // Each operator serves every 40th client; a week shifts them by one.
                for (int c = (o + week) % kOperators; c < kClients; c += kOperators) {
                    clientIds.append(QStringLiteral("client-%1").arg(c));
                    for (int m = 0; m < kMachinesPerClient; ++m)
                        machineIds.append(QStringLiteral("SN-%1-%2").arg(c).arg(m));
                }
                routes.append(QJsonObject{{"company_id", "co"},
                                          {"route_id", QStringLiteral("r-%1-%2").arg(week).arg(o)},
                                          {"employee_id", QStringLiteral("op-%1").arg(o)},
                                          {"year", kYear},
                                          {"week_number", week},
                                          {"client_ids", clientIds},
                                          {"machine_ids", machineIds},
                                          {"van_stock", QJsonArray()}});
            }
            result.routesByWeek.insert(week, compact(routes));
        }
        return result;
    }();
    return r;
}

// The prepared replies of a week's load.
QByteArray replyBody(const QByteArray& path) {
    if (path.endsWith("/operators"))
        return replies().operators;
    if (path.endsWith("/clients"))
        return replies().clients;
    if (path.endsWith("/machines"))
        return replies().machines;
    // The week is the last path segment. Text that is not a number converts to 0, which has no
    // entry, so it yields an empty list like any unprepared week.
    if (path.contains("/by-week/"))
        return replies().routesByWeek.value(path.split('/').last().toInt(), "[]");
    return "[]";
}

// A host whose navigation calls do nothing, so the screen can run without a window around it or
// other screens to go to.
class QuietHost : public PaneHost {
public:
    void navigateTo(int, const QVariant&) override {}
    void openPlanning(const QString&) override {}
    void goBack() override {}
    QVariant arguments() const override { return {}; }

protected:
    QWidget* anchor() const override { return nullptr; }
};

// Members are destroyed in reverse order, so the screen goes before the host, controller, service
// and server it depends on. Keep that order when adding a member.
struct Fixture {
    JsonReplyServer server{replyBody};
    std::unique_ptr<ApiService> api;
    std::unique_ptr<RoutePlanningController> controller;
    QuietHost host;
    std::unique_ptr<AttributionScreenContent> screen;
    // Stays null when the first load times out; benchmarks must check ready before using it or the
    // screen.
    PaintCounter* gridPaints = nullptr;
    bool ready = false;

    // Runs the event loop until the controller has finished loading and holds a state, for at most
    // 20 seconds. The state is checked too, because a controller that has not loaded anything yet
    // may also report that it is not loading.
    bool waitIdle() {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000 && (controller->isLoading() || !controller->state()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !controller->isLoading() && controller->state().has_value();
    }

    Fixture() {
        api = std::make_unique<ApiService>(
            benchKeyStore());
        // Blocks in a nested event loop until initialisation ends, so the controller never starts
        // on a half-prepared service.
        QCoro::waitFor(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl()}})));
        controller = std::make_unique<RoutePlanningController>(api.get());
        controller->setViewMode(ViewMode::table);
        controller->selectWeek(kYear, kWeekA);
        if (!waitIdle())
            return;
        PaneServices services;
        services.index = 0;
        services.host = &host;
        services.api = api.get();
        // The screen receives a plain pointer and does not keep the controller alive, hence the
        // teardown order in main.
        RoutePlanningController* c = controller.get();
        services.planning = [c] {
            return c;
        };
        screen = std::make_unique<AttributionScreenContent>(services);
        screen->resize(1600, 900);
        screen->show();
        // An item view paints its rows on its viewport, so the counter has to watch that widget
        // and not the view itself.
        gridPaints = new PaintCounter(screen->table()->view()->viewport());
        QCoreApplication::processEvents();
        // A table with fewer rows than clients would give flattering times, so the benchmarks then
        // skip with an error.
        ready = screen->table()->view()->model()->rowCount() == kClients;
    }
};

// Built by the first caller, ahead of its timed loop. The teardown in main calls it too, so a run
// filtered down to the parse benchmark still builds it there.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// One pending change, then a synchronous repaint of the whole screen.
void BM_AssignOne_Repaint(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the screen never loaded");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Clients of the first screenful, so the change is on screen.
        const QString serial = QStringLiteral("SN-%1-0").arg(i % 10);
        // The machine repeats every 10 steps and the operator every 40, so a machine gets a
        // different operator each time it returns: SN-3-0 goes to op-3, op-13, op-23, then op-33,
        // which is its operator in the week 10 reply.
        f.screen->assignMachines({serial}, QStringLiteral("op-%1").arg(i % kOperators));
        // repaint() paints before it returns; update() would only queue the paint, and the
        // iteration could end without it.
        f.screen->repaint();
        ++i;
    }
}

// From the step to the week until the table has painted that week.
void BM_SwitchWeek_FirstPaint(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the screen never loaded");
        return;
    }
    // The fixture loads week A, so the first step must go to B to be a real switch. Ten
    // iterations, an even number, end on A again.
    bool toB = true;
    for (auto _ : state) {
        const int week = toB ? kWeekB : kWeekA;
        toB = !toB;
        f.controller->selectWeek(kYear, week);
        QElapsedTimer timer;
        timer.start();
        bool loaded = false;
        int paintsAtLoad = 0;
        while (timer.elapsed() < 20000) {
            // The week number is compared because the controller may still hold the previous
            // week's state.
            if (!loaded && !f.controller->isLoading() && f.controller->state() &&
                f.controller->state()->weekNumber() == week) {
                loaded = true;
                // Paints up to this point may show the old week or the loading state, so only a
                // later one ends the wait.
                paintsAtLoad = f.gridPaints->paints;
            }
            if (loaded && f.gridPaints->paints > paintsAtLoad)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        if (!loaded) {
            state.SkipWithError("the week never arrived");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
}

// The decoding of the same four replies into records, alone.
void BM_ParseWeekReplies(benchmark::State& state) {
    // Fetched ahead of the loop, so building the JSON is never timed.
    const Replies& r = replies();
    bool toB = true;
    for (auto _ : state) {
        const int week = toB ? kWeekB : kWeekA;
        toB = !toB;
        QList<Operator> operators;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.operators).array())
            operators.append(Operator::fromJson(v.toObject()));
        QList<Client> clients;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.clients).array())
            clients.append(Client::fromJson(v.toObject()));
        QList<Machine> machines;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.machines).array())
            machines.append(Machine::fromJson(v.toObject()));
        QList<RouteModel> routes;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.routesByWeek.value(week)).array())
            routes.append(RouteModel::fromJson(v.toObject()));
        benchmark::DoNotOptimize(routes);
    }
}

BENCHMARK(BM_AssignOne_Repaint)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time counts the waits for the server, which processor time would miss. The fixed count
// keeps the library from choosing its own number of these slow loads.
BENCHMARK(BM_SwitchWeek_FirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ParseWeekReplies)->Unit(benchmark::kMillisecond)->UseRealTime();


} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Sends standard paths to test locations, away from the user's own files; it has to precede
    // the fixture.
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    quietOffscreenWarnings();
    benchmark::Initialize(&argc, argv);
    // Benchmarks are referred to by name in strings, so renaming a function means changing its
    // entry here.
    RatioReporter reporter({
        {"Attribution: one assignment to repaint of table, indicators and bar / one frame", "BM_AssignOne_Repaint",
         kFrame},
        {"Attribution: week switch to first paint / bare parse of its replies", "BM_SwitchWeek_FirstPaint",
         "BM_ParseWeekReplies"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The fixture is static and outlives app, but widgets must be destroyed while QApplication
    // exists. The screen goes first because it holds a pointer to the controller.
    fixture().screen.reset();
    fixture().controller.reset();
    return 0;
}
