// The import controller against a loopback server that refuses some writes:
// rows are sent one write at a time in the file's order, a refused first
// write fails its row with the server's answer, a refused later write
// leaves its client reported as partly written, and a server that cannot
// be reached stops the import there.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/import/import_controller.h"
#include "domain/l10n/translations.h"
#include "fake_http_server.h"
#include "fault_proxy.h"
#include "run_task.h"
#include "test_env.h"

#include <QtTest>
#include <memory>

namespace {

// Four rows over five lines after the header: Gamma's quoted cell contains a line break and so
// holds two locations, Bar and Cave. Delta comes after both refusals to show that the import goes
// on past them.
const QByteArray file = "Name,Address,Locations\n"
                        "Alpha,1 rue,Hall\n"
                        "Refused,2 rue,\n"
                        "Gamma,3 rue,\"Bar\nCave\"\n"
                        "Delta,4 rue,\n";

// Echoes the body, as if the server had stored exactly what it was sent.
QByteArray created(const RecordedRequest& request) {
    return request.body;
}

} // namespace

class TestImportController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void refusalsAreListedPerRow();
    void anUnreachableServerStopsTheImport();
    void anAnswerForAnUnknownZonePlansTheRowsAgain();

private:
    std::unique_ptr<ApiService> connectedTo(const QString& url, const QString& storeName);
    FakeHttpServer m_server;
};

void TestImportController::initTestCase() {
    isolateTestEnvironment("test_import_controller");
    installTranslations(QLocale(QStringLiteral("en")));
}

// Each test connects its own service, because the address differs (one goes through a proxy), and
// names its own store so that no saved state is shared.
std::unique_ptr<ApiService> TestImportController::connectedTo(const QString& url, const QString& storeName) {
    auto api = std::make_unique<ApiService>(SecureStore(storeName));
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), url}})));
    return api;
}

void TestImportController::refusalsAreListedPerRow() {
    const auto api = connectedTo(m_server.baseUrl(QStringLiteral("/api")), QStringLiteral("tavo_plin_test_import_a"));
    m_server.setHandler([](const RecordedRequest& request) {
        if (request.method == "GET")
            return FakeResponse(200, "[]");
        // The quotes make this match a whole JSON string, so it hits the client named Refused and
        // not ids such as client-refused. The handler keeps no state: the body alone decides the
        // answer.
        if (request.body.contains("\"Refused\""))
            return FakeResponse(409, R"({"error":"client 'client-refused' exists"})");
        if (request.body.contains("\"Cave\""))
            return FakeResponse(400, R"({"error":"no caves here"})");
        return FakeResponse(201, created(request));
    });
    ImportController import(api.get(), ImportKind::clients);
    QList<int> progress;
    // Counts rows, not requests: the run makes seven requests but reports progress four times,
    // once per row whatever its outcome.
    connect(&import, &ImportController::progressed, this, [&progress](int done, int) { progress.append(done); });
    runTask(import.prepare(file));
    QVERIFY(import.error().isEmpty());
    QCOMPARE(import.total(), 4);
    m_server.clear();
    runTask(import.run());

    // One write after the other, in the file's order; Gamma's last location never sent.
    QStringList sent;
    for (const RecordedRequest& request : m_server.requests())
        sent.append(QString::fromUtf8(request.method + ' ' + request.path));
    // Alpha takes two writes, Refused one, Gamma three and Delta one. The sixth request is Gamma's
    // Cave, which is answered 400.
    QCOMPARE(sent, (QStringList{"POST /api/admin/clients", "POST /api/admin/clients/client-alpha/locations",
                                "POST /api/admin/clients", "POST /api/admin/clients",
                                "POST /api/admin/clients/client-gamma/locations",
                                "POST /api/admin/clients/client-gamma/locations", "POST /api/admin/clients"}));
    QCOMPARE(progress, (QList<int>{1, 2, 3, 4}));
    const QList<ImportRowResult>& results = import.results();
    QCOMPARE(results.size(), 4);
    QCOMPARE(results[0].outcome, ImportRowResult::Outcome::written);
    QCOMPARE(results[1].outcome, ImportRowResult::Outcome::failed);
    QVERIFY2(results[1].answer.contains(QStringLiteral("409")), qPrintable(results[1].answer));
    QVERIFY(results[1].answer.contains(QStringLiteral("client-refused")));
    // The client and its Bar were accepted before Cave was refused, so the row is neither written
    // nor failed, and missing names only what the server does not have.
    QCOMPARE(results[2].outcome, ImportRowResult::Outcome::partlyWritten);
    QCOMPARE(results[2].missing, QStringList{QStringLiteral("Location \"Cave\"")});
    QVERIFY(results[2].answer.contains(QStringLiteral("no caves here")));
    QCOMPARE(results[3].outcome, ImportRowResult::Outcome::written);
    QVERIFY(!import.wasCancelled());
    // Once run, the plan is spent: another run sends nothing.
    m_server.clear();
    runTask(import.run());
    QVERIFY(m_server.requests().isEmpty());
}

void TestImportController::anUnreachableServerStopsTheImport() {
    m_server.setHandler([](const RecordedRequest& request) {
        return request.method == "GET" ? FakeResponse(200, "[]") : FakeResponse(201, created(request));
    });
    // The service talks to the proxy, which passes requests on to the server until its armed fault
    // strikes.
    FaultProxy proxy;
    proxy.setUpstream(m_server.baseUrl(QStringLiteral("/api")));
    const auto api = connectedTo(proxy.apiUrl(), QStringLiteral("tavo_plin_test_import_b"));
    ImportController import(api.get(), ImportKind::clients);
    runTask(import.prepare(file));
    QCOMPARE(import.stage(), ImportController::Stage::preview);
    // The server goes away at the first client's location.
    proxy.arm(2, Fault::refused);
    runTask(import.run());
    QVERIFY(import.stoppedUnreachable());
    // The count starts at arm(), so the preview's requests are not in it: 1 is Alpha's client and
    // 2 its location, which is refused. Nothing is tried after that.
    QCOMPARE(proxy.requests(), 2);
    QCOMPARE(import.results().size(), 4);
    QCOMPARE(import.results()[0].outcome, ImportRowResult::Outcome::partlyWritten);
    QCOMPARE(import.results()[0].missing, QStringList{QStringLiteral("Location \"Hall\"")});
    // Rows after the break are reported as not sent, not as failed, because the server never had a
    // chance to answer them.
    for (int i = 1; i < 4; ++i)
        QCOMPARE(import.results()[i].outcome, ImportRowResult::Outcome::notSent);
}

// Answered from what the server gave for the preview, without asking it
// again; the rows holding the value are sent with the zone chosen.
void TestImportController::anAnswerForAnUnknownZonePlansTheRowsAgain() {
    const auto api = connectedTo(m_server.baseUrl(QStringLiteral("/api")), QStringLiteral("tavo_plin_test_import_c"));
    m_server.setHandler([](const RecordedRequest& request) {
        if (request.method == "GET")
            return FakeResponse(200, request.path.endsWith("/zones") ? R"([{"zone_id":"zone-nord","name":"Nord"}])"
                                                                      : "[]");
        return FakeResponse(201, created(request));
    });
    ImportController import(api.get(), ImportKind::clients);
    runTask(import.prepare("Name,Address,Zone\nAlpha,1 rue,Atlantide\nBeta,2 rue,atlantide\nGamma,3 rue,Nord\n"));
    // Atlantide and atlantide differ only in case, so they make one question, kept in the first
    // spelling, and one answer settles both rows.
    QCOMPARE(import.plan().unknownValues, (QList<UnknownValue>{{UnknownValue::Kind::zone, "Atlantide"}}));
    // Only Gamma can be sent, as Nord is a known zone. Choosing a zone for Atlantide adds Alpha
    // and Beta, which makes three, and forgetting the choice makes those two invalid again.
    QCOMPARE(import.total(), 1);
    m_server.clear();
    // Taken as a copy, since each choose() or forget() plans the rows again and the list it came
    // from may change.
    const UnknownValue atlantis = import.plan().unknownValues.first();
    import.choose(atlantis, QStringLiteral("zone-nord"));
    QCOMPARE(import.total(), 3);
    import.forget(atlantis);
    QCOMPARE(import.plan().rowsWith(ImportAction::invalid), 2);
    import.choose(atlantis, QStringLiteral("zone-nord"));
    QVERIFY(m_server.requests().isEmpty());
    runTask(import.run());
    QCOMPARE(m_server.requests().size(), 3);
    // Holds for all three: Alpha and Beta through the chosen answer, Gamma because its own Nord is
    // the zone with that id.
    for (const RecordedRequest& request : m_server.requests())
        QVERIFY2(request.body.contains("\"zone-nord\""), request.body.constData());
    // Once sent, the answers are closed.
    import.forget(atlantis);
    QCOMPARE(import.plan().sendingRows(), 3);
}

QTEST_GUILESS_MAIN(TestImportController)
#include "test_import_controller.moc"
