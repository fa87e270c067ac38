// The clients pane on a list as big as the large data set (10,000 clients):
//  - one keystroke in the search field, from the changed text through the
//    filter proxy to the list's relayout and first paint, against the 16.7 ms
//    of a frame at 60 Hz;
//  - a reload, from the click on Refresh to the first paint of the rows
//    (three loopback replies, decoding, the model and the view), beside the
//    bare JSON parse of the same clients reply.
// The pane is the application's own, painting into an offscreen window.
// Under scripts/bench it reads the reference server's large data set; run on
// its own, a loopback server answers with prepared replies of as many
// clients, and the labels say "synthetic".
#include "bench_ratio.h"
#include "bench_support.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/json/list_decoding.h"
#include "domain/status/load_state.h"
#include "shared/utils/secure_store.h"
#include "ui/app/pane_page.h"
#include "ui/clients/clients_list_content.h"
#include "ui/navigation/service_registry.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace {
// Three prepared replies feed the real clients page, which finds its service through the shared
// registry and is driven through its own widgets: text set in the search field, a click on the
// refresh button. A counter on the list's viewport tells when a paint has happened, and each
// measure compares it with a value noted earlier. The page is built once and shared, so the search
// benchmark clears its filter when it ends. The service must be registered before the page exists,
// and the page destroyed before the registry is cleared.
constexpr int kClients = 10000;

QByteArray clientsReply() {
    // Only the first street contains the letters typed by the search benchmark, so they occur in
    // the addresses of clients 0, 4, 8 and so on, 2,500 of the 10,000.
    const QStringList streets{QStringLiteral("rue de la Paix"), QStringLiteral("avenue des Flamboyants"),
                              QStringLiteral("route Royale"), QStringLiteral("chemin des Lataniers")};
    QJsonArray clients;
    for (int i = 0; i < kClients; ++i) {
        const QString id = QStringLiteral("client-%1").arg(i);
        QJsonArray locations;
        // Two locations a client, 20,000 nested objects in total; client 7 gets site:client-7:hall
        // and site:client-7:etage-2.
        for (const char* site : {"hall", "etage-2"})
            locations.append(
                QJsonObject{{"location_id", QStringLiteral("site:%1:%2").arg(id, QLatin1String(site))},
                            {"client_id", id},
                            {"description", QString::fromLatin1(site)}});
        // The remainders spread the fields unevenly but repeatably. The phone number is padded to
        // seven digits, so client 42 gets +230 50000042; the critical flag falls on 910 clients
        // and the friction flag on 770.
        QJsonObject client{
            {"client_id", id},
            {"name", QStringLiteral("Client %1 Ltée").arg(i)},
            {"address", QStringLiteral("%1 %2, Port-Louis").arg(i % 200).arg(streets.at(i % 4))},
            {"zone_id", QStringLiteral("zone-%1").arg(i % 12)},
            {"visit_id", QStringLiteral("visit-%1").arg(i % 5)},
            {"phone", QStringLiteral("+230 5%1").arg(i, 7, 10, QLatin1Char('0'))},
            {"locations", locations},
            {"machine_count", i % 7},
            {"critical_machine_count", i % 11 == 0 ? 1 : 0},
            {"friction_machine_count", i % 13 == 0 ? 1 : 0}};
        // Every third client, 3,334 of them, lacks both coordinate keys, so the decoder meets
        // absent fields as well as numbers.
        if (i % 3 != 0) {
            client.insert("latitude", -20.1 - i * 1e-5);
            client.insert("longitude", 57.5 + i * 1e-5);
        }
        clients.append(client);
    }
    return QJsonDocument(clients).toJson(QJsonDocument::Compact);
}

// Twelve zones, zone-0 to zone-11, match the remainder by 12 in the clients reply, so every
// zone_id there resolves.
QByteArray zonesReply() {
    QJsonArray zones;
    for (int z = 0; z < 12; ++z)
        zones.append(QJsonObject{{"zone_id", QStringLiteral("zone-%1").arg(z)},
                                 {"name", QStringLiteral("Zone %1").arg(z)}});
    return QJsonDocument(zones).toJson(QJsonDocument::Compact);
}

// Five visits match the remainder by 5 in the clients reply. The number of days agrees with the
// frequency: visit-2 is three times a week, on days 0, 1 and 2.
QByteArray visitsReply() {
    QJsonArray visits;
    for (int v = 0; v < 5; ++v) {
        QJsonArray days;
        for (int d = 0; d <= v; ++d)
            days.append(d);
        visits.append(QJsonObject{{"visit_id", QStringLiteral("visit-%1").arg(v)},
                                  {"type", "timesPerWeek"},
                                  {"times_per_week", v + 1},
                                  {"selected_days", days}});
    }
    return QJsonDocument(visits).toJson(QJsonDocument::Compact);
}

const LargeDataServer& largeData() {
    static const LargeDataServer server = LargeDataServer::fromEnvironment();
    return server;
}

// The clients reply the reload receives, as it came.
const QByteArray& clientsBytes() {
    static const QByteArray bytes =
        largeData().present() ? largeData().get(QStringLiteral("/admin/clients")) : clientsReply();
    return bytes;
}

// The pane's three lists.
QByteArray replyBody(const QByteArray& path) {
    // Built on the first request of any kind and then kept, so later reloads do not pay for
    // building them.
    static const QByteArray zones = zonesReply();
    static const QByteArray visits = visitsReply();
    if (path.endsWith("/admin/clients"))
        return clientsBytes();
    if (path.endsWith("/admin/zones"))
        return zones;
    if (path.endsWith("/admin/visits"))
        return visits;
    return "[]";
}

struct Fixture {
    JsonReplyServer server{replyBody};
    std::unique_ptr<PanePage> page;
    ClientsListContent* pane = nullptr;
    QListView* list = nullptr;
    QLineEdit* search = nullptr;
    QToolButton* refresh = nullptr;
    PaintCounter* paints = nullptr;
    bool ready = false;

    Fixture() {
        auto* api = ServiceRegistry::instance().put(new ApiService(benchKeyStore()), true);
        const QString url = largeData().present() ? largeData().apiUrl : server.baseUrl();
        QCoro::waitFor(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), url}})));
        if (largeData().present())
            QCoro::waitFor(api->setApiKey(largeData().key));
        page = std::make_unique<PanePage>(QStringLiteral("/clients"));
        page->resize(1280, 800);
        page->show();
        pane = qobject_cast<ClientsListContent*>(page->pane());
        if (pane == nullptr)
            return;
        list = pane->listView();
        search = page->findChild<QLineEdit*>(QStringLiteral("clientSearch"));
        refresh = page->findChild<QToolButton*>(QStringLiteral("refreshButton"));
        paints = new PaintCounter(list->viewport());
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000 &&
               (pane->loadState()->showsProgress() || pane->allClients().isEmpty()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ready = largeData().present() ? !pane->allClients().isEmpty() : pane->allClients().size() == kClients;
    }

    // Processes events until the list has painted again; false on time-out.
    bool untilPainted(int before) const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            // Checked before events are processed, so a paint that took place during the
            // triggering call counts at once. The caller must therefore note its count before
            // triggering anything.
            if (paints->paints > before)
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return false;
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Typing one more letter, then taking it back: every step filters all
// 10,000 clients, lays the list out again and paints it.
void BM_SearchKeystroke_ToPaint(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the pane never loaded its clients");
        return;
    }
    const QStringList texts{QStringLiteral("rue"), QStringLiteral("rue "), QStringLiteral("rue d"),
                            QStringLiteral("rue "), QStringLiteral("ru")};
    int step = 0;
    Percentile p95;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int before = f.paints->paints;
        f.search->setText(texts.at(step++ % texts.size()));
        if (!f.untilPainted(before)) {
            state.SkipWithError("the list never painted");
            break;
        }
        p95.add(std::chrono::steady_clock::now() - start);
    }
    state.counters["p95"] = p95.seconds(0.95);
    f.search->clear();
}

// From Refresh to the first paint of the reloaded rows.
void BM_Reload_ToFirstPaint(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the pane never loaded its clients");
        return;
    }
    Percentile p95;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.refresh->click();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000 && f.pane->loadState()->showsProgress())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const int before = f.paints->paints;
        if (f.pane->loadState()->showsProgress() || !f.untilPainted(before)) {
            state.SkipWithError("the reload never painted");
            break;
        }
        p95.add(std::chrono::steady_clock::now() - start);
    }
    state.counters["p95"] = p95.seconds(0.95);
}

// The clients reply decoded into records, alone, by the application's own decoder.
void BM_ClientsReply_BareParse(benchmark::State& state) {
    const QByteArray& bytes = clientsBytes();
    if (bytes.isEmpty()) {
        state.SkipWithError("the clients reply could not be read");
        return;
    }
    for (auto _ : state) {
        const QList<Client> clients = json::decodeClientList(bytes);
        benchmark::DoNotOptimize(clients);
    }
}

BENCHMARK(BM_SearchKeystroke_ToPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is needed because a reload spends part of its time waiting for replies, which
// processor time leaves out.
BENCHMARK(BM_Reload_ToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientsReply_BareParse)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    quietOffscreenWarnings();
    benchmark::Initialize(&argc, argv);
    const std::string data = largeData().present() ? "large data set" : "synthetic, 10,000 clients";
    RatioReporter reporter({
        {"Clients (" + data + "): search keystroke to paint / one frame", "BM_SearchKeystroke_ToPaint",
         kFrame, "BM_SearchKeystroke_ToPaint:p95", 1},
        {"Clients (" + data + "): reload to first paint / bare parse of the clients reply",
         "BM_Reload_ToFirstPaint", "BM_ClientsReply_BareParse", "BM_Reload_ToFirstPaint:p95", 2},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fixture().page.reset();
    ServiceRegistry::instance().clear();
    return 0;
}
