// The three large list replies decoded as the API client receives them:
// text, QJsonDocument and fromJson, beside simdjson straight into the same
// records. A list takes the simdjson path only if it is at least 3 times
// faster: each ratio is the Qt path's time over simdjson's, so the figure
// printed is the speed-up.
#include "bench_ratio.h"
#include "domain/api/api_service.h"
#include "domain/json/list_decoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {
// The three sizes fit together: 40 operators at 250 clients and 750 machines each use up exactly
// the 10,000 clients and 30,000 machines. The labels in main repeat these counts as text.
constexpr int kClients = 10000;
constexpr int kMachines = 30000;
constexpr int kOperators = 40;

QByteArray clientsJson() {
    QJsonArray clients;
    for (int i = 0; i < kClients; ++i) {
        const QString id = QStringLiteral("client-%1").arg(i);
        QJsonArray locations;
        for (const char* site : {"hall", "floor-2"})
            locations.append(
                QJsonObject{{"location_id", QStringLiteral("site:%1:%2").arg(id, QLatin1String(site))},
                            {"client_id", id},
                            {"description", QString::fromLatin1(site)},
                            {"deleted_at", QJsonValue::Null}});
        // The name carries two non-ASCII characters, which toJson writes as multi-byte UTF-8, so
        // both decoders also pay for real text conversion and not just for copying ASCII.
        clients.append(
            QJsonObject{{"client_id", id},
                        {"name", QStringLiteral("Café n°%1").arg(i)},
                        {"address", QStringLiteral("%1 rue de la Paix, Paris").arg(i)},
                        {"zone_id", QStringLiteral("zone-%1").arg(i % 12)},
                        {"visit_id", QStringLiteral("visit-%1").arg(i % 5)},
                        {"phone", QStringLiteral("+33 1 23 45 %1").arg(i % 100, 2, 10, QLatin1Char('0'))},
                        {"email", QStringLiteral("contact%1@example.com").arg(i)},
                        {"latitude", 48.8 + i * 1e-5},
                        {"longitude", 2.3 + i * 1e-5},
                        {"locations", locations},
                        {"machine_count", i % 7},
                        {"critical_machine_count", i % 2},
                        {"friction_machine_count", 0},
                        {"deleted_at", QJsonValue::Null}});
    }
    return QJsonDocument(clients).toJson(QJsonDocument::Compact);
}

QByteArray machinesJson() {
    QJsonArray machines;
    for (int i = 0; i < kMachines; ++i) {
        // The client index wraps at kClients, which gives every client three machines: client-5
        // has machines 5, 10005 and 20005.
        const QString client = QStringLiteral("client-%1").arg(i % kClients);
        // Serials are padded to eight digits, so machine 42 is SN-00000042. routesJson pads the
        // same way, and its machine_ids therefore name serials that exist in this list.
        machines.append(
            QJsonObject{{"serial_number", QStringLiteral("SN-%1").arg(i, 8, 10, QLatin1Char('0'))},
                        {"machine_type_id", QStringLiteral("type-%1").arg(i % 20)},
                        {"client_id", client},
                        {"location_id", QStringLiteral("site:%1:hall").arg(client)},
                        {"pending_serial", QJsonValue::Null},
                        {"pending_since", QJsonValue::Null},
                        {"deleted_at", QJsonValue::Null}});
    }
    return QJsonDocument(machines).toJson(QJsonDocument::Compact);
}

// One route per operator for the week: a day's share of the clients and
// machines, and the van stock.
QByteArray routesJson() {
    QJsonArray routes;
    for (int op = 0; op < kOperators; ++op) {
        QJsonArray clientIds, machineIds, stock;
        // Each operator takes the next block of 250 clients, so no client is on two routes:
        // operator 2 has client-500 to client-749.
        for (int i = 0; i < 250; ++i)
            clientIds.append(QStringLiteral("client-%1").arg(op * 250 + i));
        // The same split for machines, in blocks of 750: operator 2 has SN-00001500 to
        // SN-00002249.
        for (int i = 0; i < 750; ++i)
            machineIds.append(QStringLiteral("SN-%1").arg(op * 750 + i, 8, 10, QLatin1Char('0')));
        for (int i = 0; i < 60; ++i)
            stock.append(
                QJsonObject{{"item_id", QStringLiteral("item-%1").arg(i)}, {"loaded_quantity", 12 + i % 5}});
        // Few records but long ones: each route holds 1,000 id strings and 60 stock objects, so
        // this list mostly measures nested arrays, where the other two measure many small objects.
        routes.append(QJsonObject{{"company_id", "company-1"},
                                  {"route_id", QStringLiteral("route-2026-5-%1").arg(op)},
                                  {"employee_id", QStringLiteral("employee-%1").arg(op)},
                                  {"year", 2026},
                                  {"week_number", 5},
                                  {"created_at", "2026-01-26T08:00:00.000Z"},
                                  {"updated_at", "2026-01-27T09:30:00.000Z"},
                                  {"client_ids", clientIds},
                                  {"machine_ids", machineIds},
                                  {"van_stock", stock}});
    }
    return QJsonDocument(routes).toJson(QJsonDocument::Compact);
}

// Wraps the bytes as a successful JSON reply, because both paths start from an HttpReply as they
// do in the API client.
HttpReply reply(const QByteArray& body) {
    return HttpReply{200, "application/json", body};
}

template <typename T>
void qtPath(benchmark::State& state, const QByteArray& body, const char* what, qsizetype n) {
    // The reply is built once, ahead of the loop, so only parsing and decoding are timed.
    const HttpReply r = reply(body);
    for (auto _ : state) {
        // jsonOf is called anew in each iteration: building the JSON document is part of this
        // path's cost and belongs in the speed-up.
        QList<T> records = ApiService::decodeList<T>(ApiService::jsonOf(r), what);
        // A path that dropped records would win unfairly. The error makes RatioReporter ignore the
        // run, and the ratio that needs it is then not printed.
        if (records.size() != n)
            state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}

// The counterpart of qtPath, with the same reply, count check and byte total, so that the two
// differ only in the decoding call. The decoder comes in as a plain function pointer, which must
// return QList<T> for the same T that the benchmark names.
template <typename T>
void fastPath(benchmark::State& state, const QByteArray& body, QList<T> (*fast)(const QByteArray&),
              const char* what, qsizetype n) {
    const HttpReply r = reply(body);
    for (auto _ : state) {
        QList<T> records = ApiService::decodeListReply<T>(r, fast, what);
        if (records.size() != n)
            state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(records);
    }
    // Counts input bytes, not records, so the console's throughput can be compared between lists
    // of very different record sizes.
    state.SetBytesProcessed(state.iterations() * body.size());
}

// Each body is built on first use and then kept. The Qt and simdjson benchmarks of a list thus
// decode the same bytes, and a run filtered to one list does not generate the others.
const QByteArray& clients() {
    static const QByteArray body = clientsJson();
    return body;
}
const QByteArray& machines() {
    static const QByteArray body = machinesJson();
    return body;
}
const QByteArray& routes() {
    static const QByteArray body = routesJson();
    return body;
}

// The benchmarks come in pairs, and both halves must pass the same body and expected count, or
// their ratio compares different work.
void BM_ClientsQt(benchmark::State& s) {
    qtPath<Client>(s, clients(), "clients", kClients);
}
void BM_ClientsSimdjson(benchmark::State& s) {
    fastPath<Client>(s, clients(), json::decodeClientList, "clients", kClients);
}
void BM_MachinesQt(benchmark::State& s) {
    qtPath<Machine>(s, machines(), "machines", kMachines);
}
void BM_MachinesSimdjson(benchmark::State& s) {
    fastPath<Machine>(s, machines(), json::decodeMachineList, "machines", kMachines);
}
void BM_RoutesQt(benchmark::State& s) {
    qtPath<RouteModel>(s, routes(), "routes", kOperators);
}
void BM_RoutesSimdjson(benchmark::State& s) {
    fastPath<RouteModel>(s, routes(), json::decodeRouteList, "routes", kOperators);
}

} // namespace

BENCHMARK(BM_ClientsQt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientsSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachinesQt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachinesSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutesQt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutesSimdjson)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The Qt benchmark is the measured one and simdjson the floor, so larger is better here: 90 ms
    // against 30 ms prints 3, just enough for the simdjson path. Swapping the names would print
    // the inverse.
    RatioReporter reporter(
        {{"10,000 clients, QJsonDocument+records / simdjson+records", "BM_ClientsQt", "BM_ClientsSimdjson"},
         {"30,000 machines, QJsonDocument+records / simdjson+records", "BM_MachinesQt",
          "BM_MachinesSimdjson"},
         {"40 routes of a week, QJsonDocument+records / simdjson+records", "BM_RoutesQt",
          "BM_RoutesSimdjson"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
