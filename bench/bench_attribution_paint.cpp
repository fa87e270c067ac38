// The attribution screen at the size of a large company. Two measures:
//  - one assignment (a pending change) until the table and the indicators
//    have repainted, against the 16.7 ms of one frame at 60 Hz;
//  - switching week, from the step to the first paint of the table, against
//    the bare decoding of the four replies the load receives, by the same
//    decoders the application uses.
// The screen is the application's own, on an offscreen display. Under
// scripts/bench it reads the reference server's large data set (10,000
// clients, 30,000 machines, 40 operators; the current week and the next,
// both planned); run on its own, a loopback server answers with prepared
// replies (2,000 clients, 40 operators, three machines a client), and the
// labels say "synthetic".
#include "bench_ratio.h"
#include "bench_support.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/clients/client.h"
#include "domain/json/list_decoding.h"
#include "domain/machines/machine.h"
#include "domain/operators/operator.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/routes/route_model.h"
#include "quiet_host.h"
#include "reply_decoding.h"
#include "shared/utils/iso_week.h"
#include "shared/utils/secure_store.h"
#include "ui/navigation/pane_host.h"
#include "ui/navigation/pane_services.h"
#include "ui/route_planning/attribution_screen_content.h"
#include "ui/route_planning/attribution_table.h"
#include "ui/route_planning/attribution_table_model.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace {
constexpr int kClients = 2000;
constexpr int kOperators = 40;
// At these sizes the synthetic week holds 6,000 machines, and each operator has a route of 50
// clients and 150 machines (2,000 / 40, times three).
constexpr int kMachinesPerClient = 3;
constexpr int kYear = 2031; // a future year: the weeks stay editable
constexpr int kWeekA = 10;
constexpr int kWeekB = 11;

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The bodies are serialised once and kept as bytes, so that answering a request costs the loopback
// server a lookup and no JSON work inside a timed week switch.
struct Replies {
    QByteArray operators;
    QByteArray clients;
    QByteArray machines;
    QHash<int, QByteArray> routesByWeek;
};

// Built on the first call and constant afterwards. The loopback server and bodiesOf() both read
// this one object, so the bare decoding works on the very bytes the screen's load received.
const Replies& replies() {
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
            // Clients 0, 7, 14 and so on, 286 of the 2,000, are sent without coordinates, so the
            // load also meets records that lack the optional position.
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
            for (int o = 0; o < kOperators; ++o) {
                // The start index is a different remainder for each operator, so a week plans
                // every client exactly once. In week 10 op-0 starts at client 10 and takes 10, 50,
                // 90 up to 1970; in week 11 it starts at 11 and client 10 falls to op-39. Every
                // client therefore changes operator between the two weeks, and a switch has new
                // content to show in each planned row.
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
    // Matching on the end of the path leaves any prefix such as /admin out of account.
    if (path.endsWith("/operators"))
        return replies().operators;
    if (path.endsWith("/clients"))
        return replies().clients;
    if (path.endsWith("/machines"))
        return replies().machines;
    // The last segment is the week: /admin/routes/by-week/2031/10 looks up 10. The year is not
    // compared. A week without a prepared reply, or a segment that is not a number (toInt gives
    // 0), gets an empty list.
    if (path.contains("/by-week/"))
        return replies().routesByWeek.value(path.split('/').last().toInt(), "[]");
    // Any other request is answered with an empty JSON list, which still parses.
    return "[]";
}

// Read from the environment once, so the server address, the weeks and the row labels all follow
// the same choice of data set for the whole run.
const LargeDataServer& largeData() {
    static const LargeDataServer server = LargeDataServer::fromEnvironment();
    return server;
}

// The two weeks switched between: on the large data set the current week and
// the next, the planned ones that stay editable.
IsoWeek weekA() {
    return largeData().present() ? IsoWeek::current() : IsoWeek{kYear, kWeekA};
}
IsoWeek weekB() {
    return largeData().present() ? IsoWeek::current().addWeeks(1) : IsoWeek{kYear, kWeekB};
}

// The bodies a load of `week` receives, as they came.
struct WeekBodies {
    QByteArray operators, clients, machines, routes;
};

// With the large data set this makes four requests, so it has to be called outside a timed loop.
// Without it the prepared replies are returned directly and no request is made.
WeekBodies bodiesOf(const IsoWeek& week) {
    const QString routes = QStringLiteral("/admin/routes/by-week/%1/%2").arg(week.year).arg(week.weekNumber);
    if (!largeData().present())
        return {replies().operators, replies().clients, replies().machines,
                replies().routesByWeek.value(week.weekNumber, "[]")};
    const LargeDataServer& server = largeData();
    return {server.get(QStringLiteral("/admin/operators")), server.get(QStringLiteral("/admin/clients")),
            server.get(QStringLiteral("/admin/machines")), server.get(routes)};
}

// Members are destroyed in reverse order, and the order matters: the screen is given plain
// pointers to the host, the API service and the controller, so it is declared after them and goes
// first. The server comes first because the service talks to it until the end.
struct Fixture {
    JsonReplyServer server{replyBody};
    std::unique_ptr<ApiService> api;
    std::unique_ptr<RoutePlanningController> controller;
    QuietHost host;
    std::unique_ptr<AttributionScreenContent> screen;
    // Null until the screen has been built; the constructor returns before that when the week does
    // not load, so it may be read only once `ready` is true.
    PaintCounter* gridPaints = nullptr;
    bool ready = false;

    // Runs the event loop until the load has ended, for at most 20 seconds. Not loading is not
    // enough by itself, since that also holds when there is no state yet. The condition is tested
    // again at the end because the loop also stops on the timeout.
    bool waitIdle() {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000 && (controller->isLoading() || !controller->state()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !controller->isLoading() && controller->state().has_value();
    }

    Fixture() {
        api = std::make_unique<ApiService>(benchKeyStore());
        // The loopback server is constructed in both cases, but its address is used only when no
        // large data set is present.
        const QString url = largeData().present() ? largeData().apiUrl : server.baseUrl();
        QCoro::waitFor(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), url}})));
        if (largeData().present())
            QCoro::waitFor(api->setApiKey(largeData().key));
        controller = std::make_unique<RoutePlanningController>(api.get());
        // The view mode and week are chosen before the screen exists, so the screen is built on a
        // loaded week in table mode and its construction is not mixed with a load.
        controller->setViewMode(ViewMode::table);
        controller->selectWeek(weekA());
        if (!waitIdle())
            return;
        PaneServices services;
        services.pane = Pane::home;
        services.host = &host;
        services.api = api.get();
        // The callback holds a copy of the raw pointer, not of the owner, so the controller must
        // outlive the screen.
        RoutePlanningController* c = controller.get();
        services.planning = [c] {
            return c;
        };
        screen = std::make_unique<AttributionScreenContent>(services);
        screen->resize(1600, 900);
        // Qt sends paint events only to visible widgets, so the screen has to be shown even on the
        // offscreen platform.
        screen->show();
        gridPaints = new PaintCounter(screen->table()->view()->viewport());
        // Lets the events queued by showing the screen run now, so they do not fall into the first
        // timed step.
        QCoreApplication::processEvents();
        // Stays false when the table has no rows or the week cannot be edited, as an assignment
        // would then change nothing worth timing.
        ready = screen->table()->view()->model()->rowCount() > 0 && controller->canWrite();
    }
};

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
    // A machine of each client of the first screenful, so the change is on screen.
    const auto* model = f.screen->table()->model();
    QStringList serials;
    // Goes down the rows in table order and stops at ten serials, one for each client; a client
    // without machines is passed over and does not count.
    for (int row = 0; row < model->rowCount() && serials.size() < 10; ++row) {
        const QList<QString> machines = f.controller->state()->machineSerialsOfClient(model->clientIdAt(row));
        if (!machines.isEmpty())
            serials.append(machines.first());
    }
    const QList<Operator>& operators = f.controller->state()->operators();
    if (serials.isEmpty() || operators.isEmpty()) {
        state.SkipWithError("no machine or operator on screen");
        return;
    }
    int i = 0;
    Percentile p95;
    for (auto _ : state) {
        // Machine and operator advance together. With 10 machines and 40 operators, machine 0 gets
        // operator 0 in step 0, operator 10 in step 10 and operator 20 in step 20, so a machine
        // that comes round again goes to another operator and the step is a real change.
        const auto start = std::chrono::steady_clock::now();
        f.screen->assignMachines({serials.at(i % serials.size())},
                                 operators.at(i % operators.size()).employeeId);
        // repaint() paints before it returns, whereas update() would only queue the paint and
        // leave it outside the measured time.
        f.screen->repaint();
        p95.add(std::chrono::steady_clock::now() - start);
        ++i;
    }
    state.counters["p95"] = p95.seconds(0.95);
}

// From the step to the week until the table has painted that week.
void BM_SwitchWeek_FirstPaint(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the screen never loaded");
        return;
    }
    // The fixture starts on week A, so the first step goes to B. The 40 registered steps are an
    // even number and end on A again, which keeps this starting value right if the benchmark is
    // repeated.
    bool toB = true;
    Percentile p95;
    for (auto _ : state) {
        const IsoWeek week = toB ? weekB() : weekA();
        toB = !toB;
        const auto start = std::chrono::steady_clock::now();
        f.controller->selectWeek(week);
        QElapsedTimer timer;
        timer.start();
        bool loaded = false;
        bool painted = false;
        // The paint count at the moment the new week is seen. Only a higher count ends the step,
        // so paints of the old week, or made while it was loading, do not pass for the first paint
        // of the new one.
        int paintsAtLoad = 0;
        while (timer.elapsed() < 20000) {
            // The week number is compared because the state may still be that of the week being
            // left.
            if (!loaded && !f.controller->isLoading() && f.controller->state() &&
                f.controller->state()->weekNumber() == week.weekNumber) {
                loaded = true;
                paintsAtLoad = f.gridPaints->paints;
            }
            if (loaded && f.gridPaints->paints > paintsAtLoad) {
                painted = true;
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        // The `loaded` flag tells the two timeouts apart. SkipWithError does not leave the
        // function, hence the break.
        if (!painted) {
            state.SkipWithError(loaded ? "the week arrived but was never painted" : "the week never arrived");
            break;
        }
        p95.add(std::chrono::steady_clock::now() - start);
    }
    state.counters["p95"] = p95.seconds(0.95);
}

// The decoding of the same four replies into records, alone, by the
// decoders the application's load uses.
void BM_ParseWeekReplies(benchmark::State& state) {
    // Both weeks are fetched before the loop, so the floor holds decoding alone and no network
    // time.
    const WeekBodies a = bodiesOf(weekA());
    const WeekBodies b = bodiesOf(weekB());
    // An empty body is taken as a failed read: a reply with no records would still hold the two
    // characters of an empty list.
    if (a.clients.isEmpty() || b.routes.isEmpty()) {
        state.SkipWithError("the replies could not be read");
        return;
    }
    // Alternates between the weeks in the same order as the week switch, so both sides of the
    // ratio cover the same mix of replies.
    bool toB = true;
    for (auto _ : state) {
        const WeekBodies& bodies = toB ? b : a;
        toB = !toB;
        decodeReplyAsLoaded(QStringLiteral("/admin/operators"), bodies.operators);
        decodeReplyAsLoaded(QStringLiteral("/admin/clients"), bodies.clients);
        decodeReplyAsLoaded(QStringLiteral("/admin/machines"), bodies.machines);
        decodeReplyAsLoaded(QStringLiteral("/admin/routes/by-week"), bodies.routes);
    }
}

BENCHMARK(BM_AssignOne_Repaint)->Unit(benchmark::kMillisecond)->UseRealTime();
// The count is fixed because each step is a complete load; 40 samples are enough for a 95th
// percentile with a couple of steps above it.
BENCHMARK(BM_SwitchWeek_FirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(BM_ParseWeekReplies)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, since that is when the platform plugin is
    // chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Moves the standard writable locations to test directories, so a run leaves the user's own
    // settings and cache alone.
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    quietOffscreenWarnings();
    benchmark::Initialize(&argc, argv);
    const std::string data = largeData().present() ? "large data set" : "synthetic, 2,000 clients";
    // The names in the rows must match the registered benchmarks exactly, and a part after the
    // colon names a counter the benchmark sets, such as "p95".
    RatioReporter reporter({
        {"Attribution (" + data +
             ", table view): one assignment to repaint of table, indicators and bar / one frame",
         "BM_AssignOne_Repaint", kFrame, "BM_AssignOne_Repaint:p95", 1},
        {"Attribution (" + data + ", table view): week switch to first paint / bare parse of its replies",
         "BM_SwitchWeek_FirstPaint", "BM_ParseWeekReplies", "BM_SwitchWeek_FirstPaint:p95", 3},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The fixture is static and would outlive `app`, but a widget must be destroyed while
    // QApplication still exists. The screen goes before the controller, to which it holds a plain
    // pointer.
    fixture().screen.reset();
    fixture().controller.reset();
    return 0;
}
