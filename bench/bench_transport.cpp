// Fifty sequential GETs of a 1 MB reply on loopback, through one transport
// kept for all of them (one network manager, its connection reused) beside a
// new transport, and so a new manager and connection, for every request.
// The ratio printed at the end is what keeping one manager per service saves.
#include "bench_ratio.h"
#include "bench_support.h"
#include "shared/net/http_transport.h"

#include <QCoreApplication>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace std::chrono_literals;

namespace {
constexpr int kRequests = 50;
constexpr qsizetype kReplyBytes = 1024 * 1024;

JsonReplyServer* g_server = nullptr;

void fetch(const HttpTransport& transport, benchmark::State& state) {
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/bulk").arg(g_server->serverPort()));
    const HttpReply reply = QCoro::waitFor(transport.send(request));
    if (reply.body.size() != kReplyBytes)
        state.SkipWithError("short reply");
}

void BM_OneManagerReused(benchmark::State& state) {
    for (auto _ : state) {
        const HttpTransport transport(QStringLiteral("bench/timeout_ms"), 30000ms,
                                      HttpTransport::Connections::kept);
        for (int i = 0; i < kRequests; ++i)
            fetch(transport, state);
    }
    state.SetBytesProcessed(state.iterations() * kRequests * kReplyBytes);
}

void BM_NewManagerPerRequest(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            const HttpTransport transport(QStringLiteral("bench/timeout_ms"), 30000ms,
                                          HttpTransport::Connections::kept);
            fetch(transport, state);
        }
        // The managers of this round go, as they would between requests.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetBytesProcessed(state.iterations() * kRequests * kReplyBytes);
}

// What the application does: one manager, a connection per request.
void BM_OneManagerConnectionPerRequest(benchmark::State& state) {
    for (auto _ : state) {
        const HttpTransport transport(QStringLiteral("bench/timeout_ms"), 30000ms);
        for (int i = 0; i < kRequests; ++i)
            fetch(transport, state);
    }
    state.SetBytesProcessed(state.iterations() * kRequests * kReplyBytes);
}

BENCHMARK(BM_OneManagerReused)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewManagerPerRequest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneManagerConnectionPerRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The same 1 MB to every request, on one kept-alive connection when the client allows it.
    const QByteArray bulk(kReplyBytes, 'x');
    JsonReplyServer server([&bulk](const QByteArray&) { return bulk; });
    g_server = &server;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"New manager per request / one manager reused", "BM_NewManagerPerRequest", "BM_OneManagerReused"},
        {"One manager, connection per request / one manager reused", "BM_OneManagerConnectionPerRequest",
         "BM_OneManagerReused"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
