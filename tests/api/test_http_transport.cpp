/*
 * Checks HttpTransport below the API layer: connection reuse, redirects, the source of the
 * time-out and the text of TransportError. Tests that send build a request with get(), pass it to
 * send() and run the task with runTask or, where failure is expected, expectTransportError.
 * KeepAliveServer counts connections, FakeHttpServer records requests and SilentServer never
 * answers, so behaviour is judged from the server's side as well as from the reply. The tests
 * share QSettings, which init() empties before each of them.
 */
#include "fake_http_server.h"
#include "run_task.h"
#include "shared/net/http_transport.h"
#include "silent_server.h"
#include "test_env.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
// Answers every request on a connection that stays open (HTTP/1.1
// keep-alive) unless the request asks for it to be closed, counting the
// connections opened.
class KeepAliveServer : public QTcpServer {
public:
    KeepAliveServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++connections;
                // Each connection has its own buffer, held by the lambda and freed with the
                // connection.
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
                    *buffer += socket->readAll();
                    // One read may bring part of a request or several, so complete heads are taken
                    // off the front and the rest waits for more data. Bytes after the blank line
                    // count as the next request, so this server suits only requests without a
                    // body.
                    while (buffer->contains("\r\n\r\n")) {
                        // Lower-cased because header names are case-insensitive; the search for
                        // the close header below relies on it.
                        const QByteArray head = buffer->left(buffer->indexOf("\r\n\r\n")).toLower();
                        buffer->remove(0, buffer->indexOf("\r\n\r\n") + 4);
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                      "Content-Length: 2\r\n\r\n{}");
                        // As HTTP/1.1 asks of a server: the client said it
                        // wants this connection closed after the reply.
                        if (head.contains("\r\nconnection: close"))
                            socket->disconnectFromHost();
                    }
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(serverPort())); }
    int connections = 0;
};

// Everything but the URL stays at HttpRequest's own defaults.
HttpRequest get(const QUrl& url) {
    HttpRequest request;
    request.url = url;
    return request;
}

// Only TransportError is caught and returned by value; a different exception passes through and
// fails the test. A task that succeeds ends in the runtime_error below.
template <typename T> TransportError expectTransportError(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const TransportError& error) {
        return error;
    }
    throw std::runtime_error("expected TransportError not thrown");
}
} // namespace

class TestHttpTransport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_http_transport"); }
    // Runs before each test and each data row, so a time-out stored by one row cannot reach the
    // next. The "absent" row depends on this.
    void init() { QSettings().clear(); }

    void requestsShareOneManager();
    void redirectIsTheReply_data();
    void redirectIsTheReply();
    void timeoutFromThePreferences_data();
    void timeoutFromThePreferences();
    void silentServerTimesOut();
    void ownerGoneWhileInFlight();
    void timeoutText_data();
    void timeoutText();
};

void TestHttpTransport::requestsShareOneManager() {
    // By default each request has its own connection, closed after its reply.
    KeepAliveServer server;
    HttpTransport transport(QStringLiteral("test/timeout_ms"), 5000ms);
    // Each request finishes before the next one starts, so a connection left open would be free
    // for reuse and the count would stay at 1.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(runTask(transport.send(get(server.url()))).status, 200);
    QCOMPARE(server.connections, 3);

    // Told to keep them, the one manager reuses its connection.
    KeepAliveServer kept;
    HttpTransport keeping(QStringLiteral("test/timeout_ms"), 5000ms, HttpTransport::Connections::kept);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(runTask(keeping.send(get(kept.url()))).status, 200);
    QCOMPARE(kept.connections, 1);
}

void TestHttpTransport::redirectIsTheReply_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("verb");
    QTest::newRow("301 GET") << 301 << QByteArray("GET");
    QTest::newRow("302 POST") << 302 << QByteArray("POST");
    QTest::newRow("307 PUT") << 307 << QByteArray("PUT");
    QTest::newRow("308 GET") << 308 << QByteArray("GET");
}

// The location points to a second server, so a followed redirect would leave a request there. Its
// empty record, with the original status and body in the reply, shows that the redirect was handed
// back as it came.
void TestHttpTransport::redirectIsTheReply() {
    QFETCH(int, status);
    QFETCH(QByteArray, verb);
    FakeHttpServer target;
    FakeHttpServer server;
    FakeResponse moved{status, "moved", "text/plain"};
    moved.extraHeaders.append(QPair<QByteArray, QByteArray>("Location", target.baseUrl("/x").toUtf8()));
    server.respond(moved);
    HttpTransport transport(QStringLiteral("test/timeout_ms"), 5000ms);
    HttpRequest request = get(QUrl(server.baseUrl(QStringLiteral("/x"))));
    request.verb = verb;
    if (verb != "GET")
        request.body = QByteArray("{}");
    const HttpReply reply = runTask(transport.send(request));
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.body, QByteArray("moved"));
    QCOMPARE(target.requests().size(), 0);
}

// A stored number, or text that reads as one, is taken as milliseconds. Zero and other text give
// the default of 30000, so a bad preference cannot produce a request without waiting time.
void TestHttpTransport::timeoutFromThePreferences_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expectedMs");
    QTest::newRow("absent") << QVariant() << 30000;
    QTest::newRow("set") << QVariant(1500) << 1500;
    QTest::newRow("text of a number") << QVariant(QStringLiteral("2500")) << 2500;
    QTest::newRow("zero") << QVariant(0) << 30000;
    QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << 30000;
}

void TestHttpTransport::timeoutFromThePreferences() {
    QFETCH(QVariant, stored);
    QFETCH(int, expectedMs);
    // An invalid QVariant stands for a key that was never written, so nothing is stored for it.
    // The value is in place before the transport is built.
    if (stored.isValid())
        QSettings().setValue(QLatin1String(HttpTransport::apiTimeoutSetting), stored);
    HttpTransport transport(QLatin1String(HttpTransport::apiTimeoutSetting), HttpTransport::apiTimeoutDefault);
    QCOMPARE(transport.timeout(), std::chrono::milliseconds(expectedMs));
}

void TestHttpTransport::silentServerTimesOut() {
    SilentServer server;
    HttpTransport transport(QStringLiteral("test/timeout_ms"), 30000ms);
    // Replaces the 30 s given to the constructor. If it were ignored, the wait would break the 10
    // s upper bound below.
    transport.setTimeout(300ms);
    QElapsedTimer elapsed;
    elapsed.start();
    const TransportError error = expectTransportError(transport.send(get(QUrl(server.baseUrl("/x")))));
    QVERIFY2(elapsed.elapsed() >= 250 && elapsed.elapsed() < 10000, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(error.isTimeout());
    QVERIFY2(error.toString().startsWith(QLatin1String("SocketException: Connection timed out")),
             qPrintable(error.toString()));
}

void TestHttpTransport::ownerGoneWhileInFlight() {
    // The request holds the manager: it still ends when its owner is gone.
    SilentServer server;
    auto transport = std::make_unique<HttpTransport>(QStringLiteral("test/timeout_ms"), 200ms);
    QCoro::Task<HttpReply> pending = transport->send(get(QUrl(server.baseUrl("/x"))));
    // Waits until the server has seen the connection, so the transport is destroyed with the
    // request in flight and not before it was sent.
    QTRY_COMPARE(server.connections(), 1);
    transport.reset();
    QVERIFY(expectTransportError(std::move(pending)).isTimeout());
}

// Both a cancelled and a timed-out request count as a time-out and share one phrase. Of these
// rows, only the failed lookup expects the host name in its phrase, and a reply cut short gets a
// different prefix from the socket errors.
void TestHttpTransport::timeoutText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("timeout");
    QTest::newRow("cancelled by the time-out") << int(QNetworkReply::OperationCanceledError)
                                               << "SocketException: Connection timed out" << true;
    QTest::newRow("timed out") << int(QNetworkReply::TimeoutError) << "SocketException: Connection timed out"
                               << true;
    QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError)
                             << "SocketException: Connection refused" << false;
    QTest::newRow("unknown host") << int(QNetworkReply::HostNotFoundError)
                                  << "SocketException: Failed host lookup: 'h'" << false;
    QTest::newRow("cut short") << int(QNetworkReply::RemoteHostClosedError) << "ClientException: " << false;
}

void TestHttpTransport::timeoutText() {
    QFETCH(int, code);
    QFETCH(QString, phrase);
    QFETCH(bool, timeout);
    const TransportError error(QNetworkReply::NetworkError(code), QStringLiteral("detail"), QStringLiteral("h"));
    QVERIFY2(error.toString().startsWith(phrase), qPrintable(error.toString()));
    // what() carries the same text as toString() in UTF-8, so code that catches only
    // std::exception still gets the full message.
    QCOMPARE(QString::fromUtf8(error.what()), error.toString());
    QCOMPARE(error.isTimeout(), timeout);
}

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestHttpTransport)
#include "test_http_transport.moc"
