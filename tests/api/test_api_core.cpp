#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "test_env.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// The smallest record a list operation can decode.
struct Named {
    QString name;
    static Named fromJson(const QJsonObject& json) {
        if (!json.value(QLatin1String("name")).isString())
            throw DecodingError::missing("Named", QStringLiteral("name"));
        return {json.value(QLatin1String("name")).toString()};
    }
};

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
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    socket->write(m_answer);
                    socket->flush();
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

template <typename E, typename T> E expectThrow(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const E& error) {
        return error;
    }
    throw std::runtime_error("expected exception not thrown");
}
} // namespace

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
    void secondInitIsAnError();
};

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
    QCOMPARE(api.baseUrl(), apiUrl);
}

void TestApiCore::successfulGet_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QJsonValue>("expected");
    QTest::newRow("empty body is an empty object")
        << QByteArray() << QByteArray("application/json") << QJsonValue(QJsonObject());
    QTest::newRow("JSON without charset is UTF-8")
        << QByteArray("{\"name\":\"caf\xc3\xa9\"}") << QByteArray("application/json")
        << QJsonValue(QJsonObject{{"name", QStringLiteral("café")}});
    QTest::newRow("named charset wins")
        << QByteArray("[\"caf\xe9\"]") << QByteArray("application/json; charset=ISO-8859-1")
        << QJsonValue(QJsonArray{QStringLiteral("café")});
    QTest::newRow("null") << QByteArray("null") << QByteArray("application/json")
                          << QJsonValue(QJsonValue::Null);
}

void TestApiCore::successfulGet() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QJsonValue, expected);
    FakeHttpServer server;
    server.respond({200, body, contentType});
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    QCOMPARE(runTask(api.getJson(QStringLiteral("/x"))), expected);
    QCOMPARE(server.requests().first().method, QByteArray("GET"));
    QCOMPARE(server.requests().first().path, QByteArray("/api/x"));
}

void TestApiCore::listReplies() {
    FakeHttpServer server;
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    const auto list = [&](QByteArray body) {
        server.respond({200, body});
        return ApiService::decodeList<Named>(runTask(api.getJson(QStringLiteral("/named"))));
    };
    // An empty body reads as {}, which is not a list.
    QVERIFY_THROWS_EXCEPTION(DecodingError, list(""));
    QVERIFY(list("null").isEmpty());
    QCOMPARE(list("[{\"name\":\"a\"},{\"name\":\"b\"}]").size(), 2);
    QVERIFY_THROWS_EXCEPTION(DecodingError, list("[1]"));
    QVERIFY_THROWS_EXCEPTION(DecodingError, list("[{\"name\":3}]"));
}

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
    const auto error = expectThrow<ApiException>(api.getJson(QStringLiteral("/x")));
    QCOMPARE(error.status(), status);
    QCOMPARE(error.text(), text);
    QCOMPARE(error.toString(), QStringLiteral("ApiException: %1 - %2").arg(status).arg(text));
}

void TestApiCore::writeStatusMustMatchExactly() {
    FakeHttpServer server;
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    const QJsonObject record{{"name", "a"}};

    // A create answered 200 instead of 201 is refused with the whole body.
    server.respond({200, "{\"error\":\"ignored\"}"});
    const auto error =
        expectThrow<ApiException>(api.sendForObject("POST", QStringLiteral("/named"), record, {201}));
    QCOMPARE(error.status(), 200);
    QCOMPARE(error.text(), QStringLiteral("{\"error\":\"ignored\"}"));
    QCOMPARE(server.requests().last().body, QByteArray("{\"name\":\"a\"}"));

    server.respond({201, "{\"name\":\"a\"}"});
    QCOMPARE(runTask(api.sendForObject("POST", QStringLiteral("/named"), record, {201})), record);

    // A successful create that is not JSON fails with the decoder's error.
    server.respond({201, "created"});
    QVERIFY_THROWS_EXCEPTION(DecodingError,
                             runTask(api.sendForObject("POST", QStringLiteral("/named"), record, {201})));

    // Other writes ignore the body; a POST without body sends none.
    server.respond({204, ""});
    QVERIFY_THROWS_EXCEPTION(ApiException,
                             runTask(api.send("DELETE", QStringLiteral("/named/a"), std::nullopt, {200})));
    server.respond({200, "not json"});
    runTask(api.send("POST", QStringLiteral("/named/a/restore"), std::nullopt, {200, 201}));
    QVERIFY(server.requests().last().body.isEmpty());
}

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
    auto task = api.sendWithConflictReason("DELETE", QStringLiteral("/bin/x"), 200);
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

void TestApiCore::headers() {
    QFETCH(std::optional<QString>, key);
    QFETCH(QByteArray, authorization);
    FakeHttpServer server;
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    if (key)
        runTask(api.setApiKey(*key));
    runTask(api.getJson(QStringLiteral("/x")));
    runTask(api.send("PUT", QStringLiteral("/x"), QJsonObject{{"a", 1}}, {200}));
    if (key)
        runTask(api.clearApiKey());

    // Headers the HTTP stack adds on its own are not ours to judge.
    const QList<QByteArray> stackDefaults{
        "host", "connection", "content-length", "accept-encoding", "accept-language", "user-agent"};
    for (const RecordedRequest& request : server.requests()) {
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.hasHeader("authorization"), !authorization.isEmpty());
        QCOMPARE(request.header("authorization"), authorization);
        for (const auto& [name, value] : request.headers)
            QVERIFY2(stackDefaults.contains(name) || name == "content-type" || name == "authorization", name);
    }
}

void TestApiCore::pathArgumentsStayOneSegment() {
    FakeHttpServer server;
    ApiService api(testStore());
    runTask(api.init(envFor(server)));
    const QString id = QStringLiteral("site:client-a/hall ?#%");
    runTask(api.getJson(QStringLiteral("/clients/") + ApiService::encodeSegment(id) +
                        QStringLiteral("/locations")));
    runTask(api.getJson(QStringLiteral("/routes/") + id.left(13))); // inserted unchanged
    const QByteArray path = server.requests().at(0).path;
    QCOMPARE(path.count('/'), 4);
    QCOMPARE(QUrl::fromPercentEncoding(path.split('/').at(3)), id);
    QCOMPARE(server.requests().at(1).path, QByteArray("/api/routes/site:client-a"));
}

void TestApiCore::transportFailurePassesThrough() {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    ApiService api(testStore());
    runTask(api.init(Environment(
        {{QStringLiteral("TAVO_PLIN_API_URL"), QStringLiteral("http://127.0.0.1:%1/api").arg(port)}})));
    const auto error = expectThrow<TransportError>(api.getJson(QStringLiteral("/x")));
    QCOMPARE(error.code(), QNetworkReply::ConnectionRefusedError);
    QVERIFY2(error.toString().contains(QLatin1String("Connection refused")), qPrintable(error.toString()));
}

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
    QVERIFY_THROWS_EXCEPTION(DecodingError,
                             runTask(api.sendWithConflictReason("DELETE", QStringLiteral("/bin/x"), 200)));
}

void TestApiCore::replyCutShortIsATransportFailure() {
    RawServer server(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n[{\"name\"");
    ApiService api(testStore());
    runTask(api.init(server.environment()));
    const auto error = expectThrow<TransportError>(api.getJson(QStringLiteral("/x")));
    QCOMPARE(error.code(), QNetworkReply::RemoteHostClosedError);
}

void TestApiCore::redirectIsTheAnswer() {
    RawServer server("HTTP/1.1 307 Temporary Redirect\r\nLocation: /api/elsewhere\r\nContent-Length: 0\r\n"
                     "Connection: close\r\n\r\n");
    ApiService api(testStore());
    runTask(api.init(server.environment()));
    QCOMPARE(expectThrow<ApiException>(api.send("POST", QStringLiteral("/x"), QJsonObject(), {201})).status(),
             307);
    QCOMPARE(expectThrow<ApiException>(api.getJson(QStringLiteral("/x"))).status(), 307);
    QCOMPARE(server.connections, 2);
}

void TestApiCore::secondInitIsAnError() {
    ApiService api(testStore());
    runTask(api.init(Environment()));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, runTask(api.init(Environment())));
    ApiService bad(testStore());
    QVERIFY_THROWS_EXCEPTION(
        std::invalid_argument,
        runTask(bad.init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), QStringLiteral("not a url")}}))));
}

QTEST_MAIN(TestApiCore)
#include "test_api_core.moc"
