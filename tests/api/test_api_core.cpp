/*
 * Checks how ApiService turns HTTP replies and failures into values and exceptions, against
 * servers on the local host. The usual path is to give a FakeHttpServer its reply, init an
 * ApiService with an Environment that points at it, drive a call through runTask, then check the
 * result and the recorded request. init comes first because it supplies the base URL. A refused
 * status ends as ApiException, an unreadable body as DecodingError, and a missing or incomplete
 * reply as TransportError. RawServer and SilentServer cover the cases that need exact bytes or no
 * answer.
 */
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/l10n/app_localizations.h"
#include "domain/status/connection_error.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "silent_server.h"
#include "test_env.h"
#include "ui/widgets/connection_error_widget.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// Lets std::optional<QString> be a test data column, which headers_data() needs to tell a missing
// key from an empty one. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// The /api prefix is part of the base URL, so it also appears in the request paths the tests
// compare.
Environment envFor(const FakeHttpServer& server) {
    return Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl(QStringLiteral("/api"))}});
}

// A key set through setApiKey lands in the credential store: a name of our own.
SecureStore testStore() {
    return SecureStore(QStringLiteral("tavo_plin_test_api_core"));
}

// Answers every connection with the same raw bytes, then closes it.
class RawServer : public QTcpServer {
public:
    explicit RawServer(QByteArray answer) : m_answer(std::move(answer)) {
        // Port 0 lets the system choose a free port. environment() reads it back through
        // serverPort(), so listening has to start here, before a test asks for the URL.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // drained. Each is counted before a byte is read.
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    socket->write(m_answer);
                    socket->flush();
                    // Closes only after the written bytes have gone out, so the client gets the
                    // whole answer and then the end of the connection. For an answer shorter than
                    // its Content-Length, that close is what cuts the reply short.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    Environment environment() const {
        return Environment({{QStringLiteral("TAVO_PLIN_API_URL"),
                             QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort())}});
    }
    int connections = 0;

private:
    QByteArray m_answer;
    QByteArray m_request;
};

// E is named by the caller and T is deduced from the task. The exception is returned by value, so
// the caller can inspect it after the handler has ended; an exception of another type passes
// through and fails the test. The final throw stands outside the try block, so it is not caught
// here even if E is std::runtime_error.
template <typename E, typename T> E expectThrow(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const E& error) {
        return error;
    }
    throw std::runtime_error("expected exception not thrown");
}
} // namespace

// Qt Test runs initTestCase() once before the first test, and each _data slot before the test it
// is named after. Such a test then runs once per row, and QFETCH finds its values by column name,
// so the variable names must match the columns.
class TestApiCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_api_core"); }

    void environmentDefaults_data();
    void environmentDefaults();
    void successfulGet_data();
    void successfulGet();
    void listReplies();
    void refusedGetErrorText_data();
    void refusedGetErrorText();
    void writeStatusMustMatchExactly();
    void conflictReason_data();
    void conflictReason();
    void headers_data();
    void headers();
    void pathArgumentsStayOneSegment();
    void transportFailurePassesThrough();
    void conflictReplyOfTheWrongShape_data();
    void conflictReplyOfTheWrongShape();
    void replyCutShortIsATransportFailure();
    void redirectIsTheAnswer();
    void silentServerIsUnavailable();
    void serviceGoneWhileWaiting();
    void secondInitIsAnError();
};

// The rows fix the file syntax: comment lines and unknown keys are skipped, spaces around the
// first '=' and quotes around a value are dropped, and a later '=' belongs to the value. A key
// that is absent falls back to its own default, whether or not the other one is set.
void TestApiCore::environmentDefaults_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("apiUrl");
    QTest::addColumn<QString>("pairingUrl");
    QTest::newRow("neither key") << "# comment only\nOTHER=1\n"
                                 << "http://localhost:7003/api"
                                 << "http://127.0.0.1:7001";
    QTest::newRow("both keys")
        << "TAVO_PLIN_API_URL=https://api.example.com/api\nTKS_BASE_URL = http://10.0.0.2:7001\n"
        << "https://api.example.com/api"
        << "http://10.0.0.2:7001";
    QTest::newRow("quoted value, value with '='") << "TAVO_PLIN_API_URL=\"http://h/api?a=b\"\n"
                                                  << "http://h/api?a=b"
                                                  << "http://127.0.0.1:7001";
}

void TestApiCore::environmentDefaults() {
    QFETCH(QString, file);
    QFETCH(QString, apiUrl);
    QFETCH(QString, pairingUrl);
    const Environment env = Environment::parse(file);
    QCOMPARE(env.apiUrl(), apiUrl);
    QCOMPARE(env.pairingUrl(), pairingUrl);

    ApiService api(testStore());
    runTask(api.init(env));
    // init must take the URL over unchanged, query included, as in the quoted row.
    QCOMPARE(api.baseUrl(), apiUrl);
}

void TestApiCore::successfulGet_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QStringList>("names");
    // Both rows expect the same name from different bytes: é is the two bytes c3 a9 in UTF-8 and
    // the single byte e9 in ISO-8859-1. Reading either body with the other charset would give a
    // different name.
    QTest::newRow("JSON without charset is UTF-8")
        << QByteArray("[{\"employee_id\":\"e\",\"name\":\"caf\xc3\xa9\"}]") << QByteArray("application/json")
        << QStringList{QStringLiteral("café")};
    QTest::newRow("named charset wins")
        << QByteArray("[{\"employee_id\":\"e\",\"name\":\"caf\xe9\"}]")
        << QByteArray("application/json; charset=ISO-8859-1") << QStringList{QStringLiteral("café")};
    QTest::newRow("null is an empty list") << QByteArray("null") << QByteArray("application/json")
                                           << QStringList();
}

void TestApiCore::successfulGet() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QStringList, names);
    FakeHttpServer server;
    server.respond({200, body, contentType});
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    QStringList got;
    for (const Operator& op : runTask(api.getOperators()))
        got << op.name;
    QCOMPARE(got, names);
    // The recorded request shows that the call used the right verb and address; the reply alone
    // would be the same for a wrong path.
    QCOMPARE(server.requests().first().method, QByteArray("GET"));
    QCOMPARE(server.requests().first().path, QByteArray("/api/admin/operators"));
}

void TestApiCore::listReplies() {
    FakeHttpServer server;
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    // Sets the reply before each call, so one service can be taken through several bodies in turn.
    const auto list = [&](QByteArray body) {
        server.respond({200, body});
        return runTask(api.getOperators());
    };
    // An empty body reads as {}, which is not a list.
    QVERIFY_THROWS_EXCEPTION(DecodingError, list(""));
    QVERIFY(list("null").isEmpty());
    QCOMPARE(list(R"([{"employee_id":"a","name":"A"},{"employee_id":"b","name":"B"}])").size(), 2);
    // The elements are checked too: a list entry that is not an object, or a name that is a
    // number, fails the whole call instead of being skipped or converted.
    QVERIFY_THROWS_EXCEPTION(DecodingError, list("[1]"));
    QVERIFY_THROWS_EXCEPTION(DecodingError, list(R"([{"employee_id":"a","name":3}])"));
}

// The text comes from the first rule that fits: a string in the error member is used as it is, an
// object whose error is missing or null gives "Unknown error", and other bodies are shown whole.
// So {"error":5} stays {"error":5}.
void TestApiCore::refusedGetErrorText_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");
    QTest::newRow("error member") << 404 << QByteArray("{\"error\":\"Client not found\"}")
                                  << QByteArray("application/json") << "Client not found";
    QTest::newRow("empty object") << 500 << QByteArray("{}") << QByteArray("application/json")
                                  << "Unknown error";
    QTest::newRow("null error") << 500 << QByteArray("{\"error\":null}") << QByteArray("application/json")
                                << "Unknown error";
    QTest::newRow("error not a string")
        << 400 << QByteArray("{\"error\":5}") << QByteArray("application/json") << "{\"error\":5}";
    QTest::newRow("array") << 400 << QByteArray("[\"x\"]") << QByteArray("application/json") << "[\"x\"]";
    // Plain text without a charset is read as Latin-1, unlike JSON, which defaults to UTF-8. The
    // next row sends the UTF-8 bytes with the charset named and must give the same text.
    QTest::newRow("plain text, Latin-1 without charset")
        << 502 << QByteArray("Caf\xe9 ferm\xe9") << QByteArray("text/plain") << "Café fermé";
    QTest::newRow("plain text, charset=utf-8") << 503 << QByteArray("Caf\xc3\xa9 ferm\xc3\xa9")
                                               << QByteArray("text/plain; charset=utf-8") << "Café fermé";
    QTest::newRow("401 is an ordinary failure") << 401 << QByteArray("{\"error\":\"Invalid API key\"}")
                                                << QByteArray("application/json") << "Invalid API key";
}

void TestApiCore::refusedGetErrorText() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);
    FakeHttpServer server;
    server.respond({status, body, contentType});
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    const auto error = expectThrow<ApiException>(api.getOperators());
    QCOMPARE(error.status(), status);
    QCOMPARE(error.text(), text);
    // For the first row this is "ApiException: 404 - Client not found". The text is put in by the
    // last arg(), so a place marker inside it would not be replaced.
    QCOMPARE(error.toString(), QStringLiteral("ApiException: %1 - %2").arg(status).arg(text));
}

// Unlike a GET, a refused create does not pick out the error member; its text is the body as
// received. Each write has its own success status, and another 2xx status is refused as well.
void TestApiCore::writeStatusMustMatchExactly() {
    FakeHttpServer server;
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    const ZoneCreate create{QStringLiteral("z"), QStringLiteral("A")};

    // A create answered 200 instead of 201 is refused with the whole body.
    server.respond({200, "{\"error\":\"ignored\"}"});
    const auto error = expectThrow<ApiException>(api.createZone(create));
    QCOMPARE(error.status(), 200);
    QCOMPARE(error.text(), QStringLiteral("{\"error\":\"ignored\"}"));
    // The request is sent in full even though its reply is refused, so its body can be compared
    // here.
    QCOMPARE(server.requests().last().body, create.toJsonBytes());

    server.respond({201, "{\"zone_id\":\"z\",\"name\":\"A\"}"});
    QCOMPARE(runTask(api.createZone(create)).name, QStringLiteral("A"));

    // A successful create that is not JSON fails with the decoder's error.
    server.respond({201, "created"});
    QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(api.createZone(create)));

    // Other writes ignore the body; a POST without body sends none.
    server.respond({204, ""});
    // 204 also means success in HTTP, yet this delete refuses it.
    QVERIFY_THROWS_EXCEPTION(ApiException, runTask(api.deleteZone(QStringLiteral("z"))));
    server.respond({200, "not json"});
    runTask(api.addItemToMachineType(QStringLiteral("m"), QStringLiteral("i")));
    QCOMPARE(server.requests().last().method, QByteArray("POST"));
    QVERIFY(server.requests().last().body.isEmpty());
}

// For a purge only 409 has its error member read as the reason, and a missing or null one becomes
// "Sync incomplete". Other refusals keep the whole body: 500 with {"error":"x"} gives exactly that
// text, where a refused GET would give x.
void TestApiCore::conflictReason_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expectedStatus"); // 0: success
    QTest::addColumn<QString>("text");
    QTest::newRow("409 {}") << 409 << QByteArray("{}") << 409 << "Sync incomplete";
    QTest::newRow("409 null error") << 409 << QByteArray("{\"error\":null}") << 409 << "Sync incomplete";
    QTest::newRow("409 with reason") << 409 << QByteArray("{\"error\":\"2 devices behind\"}") << 409
                                     << "2 devices behind";
    QTest::newRow("other status, whole body")
        << 500 << QByteArray("{\"error\":\"x\"}") << 500 << "{\"error\":\"x\"}";
    QTest::newRow("accepted") << 200 << QByteArray() << 0 << QString();
}

void TestApiCore::conflictReason() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, expectedStatus);
    QFETCH(QString, text);
    FakeHttpServer server;
    server.respond({status, body});
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    auto task = api.purgeBinItem(QStringLiteral("zones"), QStringLiteral("z"));
    // An expected status of 0 marks the success row, where finishing without an exception is the
    // whole check. Either branch moves the task away, so it is run once.
    if (expectedStatus == 0) {
        runTask(std::move(task));
        return;
    }
    const auto error = expectThrow<ApiException>(std::move(task));
    QCOMPARE(error.status(), expectedStatus);
    QCOMPARE(error.text(), text);
}

void TestApiCore::headers_data() {
    QTest::addColumn<std::optional<QString>>("key");
    QTest::addColumn<QByteArray>("authorization"); // empty: absent
    QTest::newRow("no key") << std::optional<QString>() << QByteArray();
    QTest::newRow("key") << std::optional<QString>(QStringLiteral("k-1")) << QByteArray("Bearer k-1");
    // An empty key is still a held key (though hasApiKey says no).
    QTest::newRow("empty key") << std::optional<QString>(QString()) << QByteArray("Bearer");
}

// One reply serves both calls, a GET and a write with a body, and both must carry the same content
// type and authorization.
void TestApiCore::headers() {
    QFETCH(std::optional<QString>, key);
    QFETCH(QByteArray, authorization);
    FakeHttpServer server;
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    if (key)
        runTask(api.setApiKey(*key));
    server.respond({200, "[]"});
    runTask(api.getZones());
    runTask(api.updateZone(QStringLiteral("z"), ZoneUpdate{QStringLiteral("A")}));
    // The key was put in the credential store, so it is removed again before the next row runs.
    if (key)
        runTask(api.clearApiKey());

    // Headers the HTTP stack adds on its own are not ours to judge.
    const QList<QByteArray> stackDefaults{
        "host", "connection", "content-length", "accept-encoding", "accept-language", "user-agent"};
    for (const RecordedRequest& request : server.requests()) {
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.hasHeader("authorization"), !authorization.isEmpty());
        QCOMPARE(request.header("authorization"), authorization);
        // Fails on a header outside the two lists, so a header newly sent by the service has to be
        // added here on purpose.
        for (const auto& [name, value] : request.headers)
            QVERIFY2(stackDefaults.contains(name) || name == "content-type" || name == "authorization", name);
    }
}

void TestApiCore::pathArgumentsStayOneSegment() {
    FakeHttpServer server;
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    // Holds the characters that would change the URL's structure if sent raw: '/' would add a
    // segment, '?' would start the query, '#' would cut the rest off and '%' would read as an
    // escape.
    const QString id = QStringLiteral("site:client-a/hall ?#%");
    runTask(api.deleteClientLocation(QStringLiteral("c"), id));
    const QByteArray path = server.requests().at(0).path;
    // Six slashes split the path into seven parts, the first one empty, so the id is part 6, the
    // last. A raw slash in the id would make it seven.
    QCOMPARE(path.count('/'), 6);
    QCOMPARE(QUrl::fromPercentEncoding(path.split('/').at(6)), id);
    QVERIFY(server.requests().at(0).query.isEmpty());
}

void TestApiCore::transportFailurePassesThrough() {
    // Listening and closing again yields a port that nothing is listening on, so the connection is
    // refused at once and no time-out is involved.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    ApiService api(testStore());
    runTask(api.init(Environment(
        {{QStringLiteral("TAVO_PLIN_API_URL"), QStringLiteral("http://127.0.0.1:%1/api").arg(port)}})));
    const auto error = expectThrow<TransportError>(api.getZones());
    QCOMPARE(error.code(), QNetworkReply::ConnectionRefusedError);
    QVERIFY2(error.toString().contains(QLatin1String("Connection refused")), qPrintable(error.toString()));
}

// A 409 must be a JSON object whose error is text, missing or null. These bodies break that, and
// the call then ends with DecodingError, where a refused GET would fall back to the raw body.
void TestApiCore::conflictReplyOfTheWrongShape_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("array") << QByteArray("[]");
    QTest::newRow("number") << QByteArray("5");
    QTest::newRow("error not text") << QByteArray(R"({"error":5})");
    QTest::newRow("not JSON") << QByteArray("busy");
}

void TestApiCore::conflictReplyOfTheWrongShape() {
    QFETCH(QByteArray, body);
    FakeHttpServer server;
    server.respond({409, body});
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(api.purgeBinItem(QStringLiteral("zones"), QStringLiteral("z"))));
}

// The header promises 100 bytes but only 8 follow before the close. Although status 200 has
// arrived, the call must report the transport failure and not try to decode the fragment.
void TestApiCore::replyCutShortIsATransportFailure() {
    RawServer server(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n[{\"name\"");
    ApiService api(testStore());
    runTask(api.init(server.environment()));
    const auto error = expectThrow<TransportError>(api.getZones());
    QCOMPARE(error.code(), QNetworkReply::RemoteHostClosedError);
}

void TestApiCore::redirectIsTheAnswer() {
    // The location is a path on this same server, so a followed redirect would connect here again.
    // Two calls with exactly two connections show that neither the POST nor the GET was followed.
    RawServer server("HTTP/1.1 307 Temporary Redirect\r\nLocation: /api/elsewhere\r\nContent-Length: 0\r\n"
                     "Connection: close\r\n\r\n");
    ApiService api(testStore());
    runTask(api.init(server.environment()));
    QCOMPARE(expectThrow<ApiException>(api.createZone(ZoneCreate{QStringLiteral("z"), QStringLiteral("A")}))
                 .status(),
             307);
    QCOMPARE(expectThrow<ApiException>(api.getZones()).status(), 307);
    QCOMPARE(server.connections, 2);
}

void TestApiCore::silentServerIsUnavailable() {
    // Accepts the connection, never answers: the operation must give up
    // after the time-out and say the server is unavailable.
    SilentServer server;
    ApiService api(testStore());
    runTask(api.init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl(QStringLiteral("/api"))}})));
    // Checks the default before it is shortened for the test.
    QCOMPARE(api.requestTimeout(), std::chrono::milliseconds(30000));
    api.setRequestTimeout(std::chrono::milliseconds(300));

    QElapsedTimer elapsed;
    elapsed.start();
    std::exception_ptr failure;
    try {
        runTask(api.getZones());
    } catch (...) {
        failure = std::current_exception();
    }
    // Must come before the rethrow below, since rethrowing an empty exception_ptr is undefined
    // behaviour.
    QVERIFY(failure);
    // The lower bound leaves 50 ms of slack for coarse timers. The upper one lies far below the 30
    // s default, so an ignored setRequestTimeout() would show.
    QVERIFY2(elapsed.elapsed() >= 250 && elapsed.elapsed() < 10000, qPrintable(QString::number(elapsed.elapsed())));
    // A single connection shows that the request was not tried again after the time-out.
    QCOMPARE(server.connections(), 1);
    try {
        std::rethrow_exception(failure);
    } catch (const TransportError& error) {
        QVERIFY(error.isTimeout());
    }
    QVERIFY(isConnectionError(failure));
    QCOMPARE(detectErrorType(failure), ConnectionErrorType::serverUnavailable);
    // The panel has no parent, so the unique_ptr owns and deletes it.
    std::unique_ptr<ConnectionErrorWidget> panel(ConnectionErrorWidget::fromError(failure, [] {}));
    QCOMPARE(panel->type(), ConnectionErrorType::serverUnavailable);
    QCOMPARE(failedActionNotice(failure), AppLocalizations::serverUnavailable());
}

void TestApiCore::serviceGoneWhileWaiting() {
    // The service may go (logout, shutdown) with a request in flight: the
    // request still ends, by its time-out, and reads nothing of the service.
    SilentServer server;
    auto api = std::make_unique<ApiService>(testStore());
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl(QStringLiteral("/api"))}})));
    api->setRequestTimeout(std::chrono::milliseconds(200));
    // The task starts running when it is called, so waiting for the connection ensures the request
    // is under way before the service is destroyed. Resetting earlier would not test a request in
    // flight.
    QCoro::Task<QList<Zone>> pending = api->getZones();
    QTRY_COMPARE(server.connections(), 1);
    api.reset();
    const auto error = expectThrow<TransportError>(std::move(pending));
    QVERIFY(error.isTimeout());
}

void TestApiCore::secondInitIsAnError() {
    ApiService api(testStore());
    runTask(api.init(Environment()));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, runTask(api.init(Environment())));
    // Needs a fresh service: a repeated init on the first one would be refused for being the
    // second. std::invalid_argument derives from std::logic_error, so the two checks are told
    // apart only by naming the narrower type here.
    ApiService bad(testStore());
    QVERIFY_THROWS_EXCEPTION(
        std::invalid_argument,
        runTask(bad.init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), QStringLiteral("not a url")}}))));
}

// The test creates a ConnectionErrorWidget, which needs a full GUI application object.
QTEST_MAIN(TestApiCore)
#include "test_api_core.moc"
