// Importing the clients of the reference server's large data set (about
// 10,000, with their locations) from the clients list's own export into an
// empty server holding the same catalogue: the whole import (reading the
// file, the preview against the server, then every write one after the
// other with progress) against a bare loop sending the same POSTs, each
// measured on a fresh server. Goal: at most 1.2 times the bare loop.
#include "bench_ratio.h"
#include "bench_support.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/clients/client_csv.h"
#include "domain/clients/clients_list_rules.h"
#include "domain/export/csv_document.h"
#include "domain/import/client_import_plan.h"
#include "domain/import/csv_reader.h"
#include "domain/import/import_controller.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "shared/utils/identifiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

template <typename T> QList<T> decoded(const QByteArray& body) {
    QList<T> out;
    for (const QJsonValue& value : QJsonDocument::fromJson(body).array())
        out.append(T::fromJson(value.toObject()));
    return out;
}

// The export of the large data set and the catalogue it points to.
struct Source {
    QByteArray file;
    QList<Zone> zones;
    QList<VisitDefinition> visits;
    // The POSTs the file stands for, in the order an import sends them.
    QList<ClientCreate> clients;
    QList<QList<ClientLocationCreate>> locations;
    int requests = 0;
    int refused = 0;
};

const Source& source() {
    static const Source loaded = [] {
        Source s;
        QByteArray clients;
        QByteArray zones;
        QByteArray visits;
        const LargeDataServer server = LargeDataServer::fromEnvironment();
        if (server.present()) {
            clients = server.get(QStringLiteral("/admin/clients"));
            zones = server.get(QStringLiteral("/admin/zones"));
            visits = server.get(QStringLiteral("/admin/visits"));
        } else {
            Sandbox large({QStringLiteral("--seed"), QStringLiteral("large")});
            clients = large.api("GET", QStringLiteral("/admin/clients")).body;
            zones = large.api("GET", QStringLiteral("/admin/zones")).body;
            visits = large.api("GET", QStringLiteral("/admin/visits")).body;
        }
        s.zones = decoded<Zone>(zones);
        s.visits = decoded<VisitDefinition>(visits);
        const QList<Client> shown = filterClients(decoded<Client>(clients), ClientFilter{});
        s.file = csvDocument(clientsCsvHeader(), clientsCsvRows(shown, s.zones));
        // The rows an empty server takes: a client whose zone the catalogue
        // lacks is refused by the preview, and sent by neither loop.
        const ImportPlan plan = planClientImport(readCsv(s.file), ClientImportContext{{}, s.zones, s.visits});
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const Client& client = shown.at(i);
            if (plan.rows.at(i).action != ImportAction::create) {
                ++s.refused;
                continue;
            }
            s.clients.append(ClientCreate{client.clientId, client.name, client.address, client.zoneId,
                                          client.visitId, client.phone, client.email, client.latitude,
                                          client.longitude});
            QList<ClientLocationCreate> locations;
            for (const ClientLocation& location : client.locations) {
                if (!location.isDeleted())
                    locations.append({generateLocationId(location.description, client.clientId), client.clientId,
                                      location.description});
            }
            s.requests += 1 + int(locations.size());
            s.locations.append(locations);
        }
        return s;
    }();
    return loaded;
}

// An empty server with the source's catalogue.
struct EmptyServer {
    Sandbox sandbox{{QStringLiteral("--seed"), QStringLiteral("none")}};
    std::unique_ptr<ApiService> api = std::make_unique<ApiService>(benchKeyStore());

    bool ready() {
        if (!sandbox.started())
            return false;
        runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), sandbox.apiUrl}})));
        runTask(api->setApiKey(QString::fromUtf8(sandbox.key)));
        for (const Zone& zone : source().zones) {
            const ZoneCreate create{zone.zoneId, zone.name};
            runTask(api->createZone(create));
        }
        for (const VisitDefinition& visit : source().visits) {
            const VisitDefinitionCreate create{visit.visitId, visit.type, visit.timesPerWeek, visit.selectedDays};
            runTask(api->createVisitDefinition(create));
        }
        return true;
    }
};

QCoro::Task<> barePosts(ApiService& api, const Source& s) {
    for (qsizetype i = 0; i < s.clients.size(); ++i) {
        // Each request started outside its await (g++ 12 destroys a by-value
        // argument built inside a co_await twice).
        QCoro::Task<Client> client = api.createClient(s.clients.at(i));
        co_await std::move(client);
        for (const ClientLocationCreate& location : s.locations.at(i)) {
            QCoro::Task<ClientLocation> request = api.createClientLocation(location.clientId, location);
            co_await std::move(request);
        }
    }
}

// A fresh server for one run, started and filled outside the timing; none
// (and the benchmark skipped) when it does not start.
std::unique_ptr<EmptyServer> freshServer(benchmark::State& state) {
    state.PauseTiming();
    auto server = std::make_unique<EmptyServer>();
    if (!server->ready()) {
        state.SkipWithError("the reference server did not start");
        return nullptr;
    }
    return server;
}

void BM_ImportClients(benchmark::State& state) {
    const Source& s = source();
    for (auto _ : state) {
        auto server = freshServer(state);
        if (!server)
            return;
        ImportController import(server->api.get(), ImportKind::clients);
        int progress = 0;
        QObject::connect(&import, &ImportController::progressed, [&progress](int done, int) { progress = done; });
        state.ResumeTiming();
        runTask(import.prepare(s.file));
        runTask(import.run());
        state.PauseTiming();
        if (import.resultsWith(ImportRowResult::Outcome::written) != s.clients.size() ||
            progress != s.clients.size()) {
            state.SkipWithError("not every client was imported");
            return;
        }
        server.reset();
        state.ResumeTiming();
    }
    state.counters["clients"] = double(s.clients.size());
    state.counters["requests"] = double(s.requests);
    state.counters["refused"] = double(s.refused);
}

void BM_BarePosts(benchmark::State& state) {
    const Source& s = source();
    for (auto _ : state) {
        auto server = freshServer(state);
        if (!server)
            return;
        state.ResumeTiming();
        runTask(barePosts(*server->api, s));
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BarePosts)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImportClients)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // The reference server next to this program's build tree.
    if (qEnvironmentVariableIsEmpty("TAVO_BINARY_DIR"))
        qputenv("TAVO_BINARY_DIR", QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath().toUtf8());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"Import of the large set's clients from their export, with progress / a bare loop of "
                             "the same POSTs",
                             "BM_ImportClients", "BM_BarePosts", "", 1.2}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
