#include "fake_http_server.h"
#include "run_task.h"
#include "domain/services/api_service.h"
#include "domain/services/environment.h"
#include "test_env.h"

#include <QtTest>

class TestApiCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { isolateTestEnvironment("test_api_core"); }
    void getWithEmptyBodyIsEmptyObject();
};

void TestApiCore::getWithEmptyBodyIsEmptyObject() {
    FakeHttpServer server;
    server.respond({200, ""});
    ApiService api;
    runTask(api.init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl("/api")}})));
    const QJsonValue value = runTask(api.getJson(QStringLiteral("/x")));
    QVERIFY(value.isObject());
    QCOMPARE(server.requests().first().path, QByteArray("/api/x"));
}

QTEST_GUILESS_MAIN(TestApiCore)
#include "test_api_core.moc"
