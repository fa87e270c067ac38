// Decoding a large client list into records, beside parsing the same bytes
// alone. Decoding into records should cost at most twice the parse.
#include "bench_ratio.h"
#include "domain/api/api_service.h"
#include "domain/clients/client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {
// This is both the length of the generated list and the count that the decoding benchmark checks.
// The label in main spells out 10,000 by hand, so the two change together.
constexpr int kClients = 10000;

QByteArray clientListJson() {
    QJsonArray clients;
    for (int i = 0; i < kClients; ++i) {
        const QString id = QStringLiteral("client-%1").arg(i);
        // Two locations per client make 20,000 nested objects, with ids such as
        // "site:client-7:hall".
        QJsonArray locations;
        for (const char* site : {"hall", "floor-2"}) {
            locations.append(
                QJsonObject{{"location_id", QStringLiteral("site:%1:%2").arg(id, QLatin1String(site))},
                            {"client_id", id},
                            {"description", QString::fromLatin1(site)}});
        }
        // The modulos make values repeat: client 13 gets zone-1, visit-3, machine count 6 and
        // critical count 1. The phone suffix is padded to two digits, so client 7 ends in 07.
        clients.append(
            QJsonObject{{"client_id", id},
                        {"name", QStringLiteral("Client %1").arg(i)},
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

const QByteArray& bytes() {
    // Built on the first call and kept. Both benchmarks call this before their loops, so
    // generating the text is never timed.
    static const QByteArray data = clientListJson();
    return data;
}

void BM_ParseOnly(benchmark::State& state) {
    const QByteArray& data = bytes();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(data);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_ParseAndDecodeRecords(benchmark::State& state) {
    const QByteArray& data = bytes();
    for (auto _ : state) {
        // The parse is repeated inside the loop, so the ratio includes it: a ratio of 2 means that
        // building the records costs as much as the parse itself.
        const QJsonDocument doc = QJsonDocument::fromJson(data);
        QList<Client> clients = ApiService::decodeList<Client>(doc.array(), "clients");
        // A decoder that dropped entries would look faster than it is. An error here makes the
        // reporter print the ratio as missing.
        if (clients.size() != kClients)
            state.SkipWithError("wrong client count");
        benchmark::DoNotOptimize(clients);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
} // namespace

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndDecodeRecords)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Both names must match the registered functions, since the reporter looks times up by name.
    RatioReporter reporter({{"10,000 clients decoded into records / bare JSON parse",
                             "BM_ParseAndDecodeRecords", "BM_ParseOnly"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
