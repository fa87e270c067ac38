// Fifty sequential GETs of a 1 MB reply on loopback, through one transport
// kept for all of them (one network manager, its connection reused) beside a
// new transport, and so a new manager and connection, for every request.
// The ratio printed at the end is what keeping one manager per service saves.
#include "shared/net/http_transport.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace std::chrono_literals;

namespace {
constexpr int kRequests = 50;
constexpr qsizetype kReplyBytes = 1024 * 1024;

// A keep-alive HTTP/1.1 server answering every request with the same 1 MB.
class BulkServer : public QTcpServer {
public:
    BulkServer() : m_answer(makeAnswer()) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    while (buffer->contains("\r\n\r\n")) {
                        buffer->remove(0, buffer->indexOf("\r\n\r\n") + 4);
                        socket->write(m_answer);
                    }
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/bulk").arg(serverPort())); }

private:
    static QByteArray makeAnswer() {
        const QByteArray body(kReplyBytes, 'x');
        return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    QByteArray m_answer;
};

BulkServer* g_server = nullptr;

void fetch(const HttpTransport& transport, benchmark::State& state) {
    HttpRequest request;
    request.url = g_server->url();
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
    BulkServer server;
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
