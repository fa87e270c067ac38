// A keystroke in the machines list's search field with 30,000 machines: from
// the key event to the list's next paint, through the filter proxy's update
// and the list's relayout, as a share of one 16.7 ms frame. The pane is the
// application's own, offscreen, loaded from a loopback server. Keystrokes
// alternate between narrowing ("7" after "SN-1") and widening (Backspace).
#include "bench_ratio.h"
#include "bench_support.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/status/load_state.h"
#include "shared/utils/secure_store.h"
#include "ui/app/pane_page.h"
#include "ui/machines/machines_list_content.h"
#include "ui/navigation/service_registry.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// The fixture counts as ready only when the pane holds exactly this many machines, and the label
// in main repeats the number.
constexpr int kMachines = 30000;
constexpr int kClients = 1500;
constexpr int kTypes = 25;

QByteArray machinesJson() {
    QJsonArray out;
    for (int i = 0; i < kMachines; ++i) {
        // Machine 50, for instance, is SN-50 of type mt-0 at client-50, with no location (a
        // multiple of 5) and with NEW-50 pending.
        QJsonObject m{{"serial_number", QStringLiteral("SN-%1").arg(i)},
                      {"machine_type_id", QStringLiteral("mt-%1").arg(i % kTypes)}};
        // Most placed, some missing a site or a client, a few with a pending serial.
        if (i % 17 != 0)
            m["client_id"] = QStringLiteral("client-%1").arg(i % kClients);
        // The site is derived from the same client index even when client_id was left out: machine
        // 17 has no client_id but is at "site:client-17:etage-2".
        if (i % 5 != 0)
            m["location_id"] = QStringLiteral("site:client-%1:etage-%2").arg(i % kClients).arg(i % 3);
        if (i % 50 == 0)
            m["pending_serial"] = QStringLiteral("NEW-%1").arg(i);
        out.append(m);
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

QByteArray clientsJson() {
    QJsonArray out;
    for (int c = 0; c < kClients; ++c) {
        // Client and location ids must be spelled as in machinesJson, with three floors numbered 0
        // to 2, or the machines would refer to entries that do not exist.
        const QString id = QStringLiteral("client-%1").arg(c);
        QJsonArray locations;
        for (int s = 0; s < 3; ++s)
            locations.append(QJsonObject{{"location_id", QStringLiteral("site:%1:etage-%2").arg(id).arg(s)},
                                         {"client_id", id},
                                         {"description", QStringLiteral("Étage %1").arg(s)}});
        out.append(QJsonObject{{"client_id", id},
                               {"name", QStringLiteral("Client %1").arg(c)},
                               {"address", "1 rue"},
                               {"locations", locations}});
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

QByteArray typesJson() {
    QJsonArray out;
    for (int t = 0; t < kTypes; ++t)
        out.append(QJsonObject{{"machine_type_id", QStringLiteral("mt-%1").arg(t)},
                               {"name", QStringLiteral("Espresso %1").arg(t * 100)},
                               {"item_ids", QJsonArray()}});
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// The three lists of the pane's load.
QByteArray replyBody(const QByteArray& target) {
    // The first request builds all three bodies, whichever list it asks for; later requests reuse
    // them.
    static const QByteArray machines = machinesJson();
    static const QByteArray clients = clientsJson();
    static const QByteArray types = typesJson();
    if (target.endsWith("/admin/machines"))
        return machines;
    if (target.endsWith("/admin/clients"))
        return clients;
    if (target.endsWith("/admin/machine-types"))
        return types;
    // Any other request gets an empty JSON list.
    return "[]";
}

struct Fixture {
    // Declared before the page, so the server exists when the constructor reads its address and is
    // destroyed after the page.
    JsonReplyServer server{replyBody};
    // Held by pointer so that main can destroy the page while the application still exists. The
    // pane and search pointers lead into this page's widgets and dangle once it is reset.
    std::unique_ptr<PanePage> page;
    MachinesListContent* pane = nullptr;
    QLineEdit* search = nullptr;
    PaintCounter* paints = nullptr;
    bool ready = false;

    Fixture() {
        // The service is registered and given the loopback address before the page is built, so
        // that the page's requests go to the local server.
        auto* api = ServiceRegistry::instance().put(new ApiService(benchKeyStore()), true);
        QCoro::waitFor(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl()}})));
        page = std::make_unique<PanePage>(QStringLiteral("/machines"));
        page->resize(1280, 800);
        page->show();
        pane = page->findChild<MachinesListContent*>();
        search = page->findChild<QLineEdit*>(QStringLiteral("machineSearch"));
        if (pane == nullptr || search == nullptr)
            return;
        QElapsedTimer timer;
        timer.start();
        // Both conditions are needed: a pane whose load has not begun may not be loading, yet is
        // still empty. The wait ends after 30 seconds at the latest.
        while (timer.elapsed() < 30000 && (pane->loadState()->isLoading() || pane->machines().isEmpty()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // A list view draws its rows on its viewport, so that is the widget whose paints tell when
        // the list was redrawn.
        paints = new PaintCounter(pane->listView()->viewport());
        search->setFocus();
        // Setting the text leaves the cursor at its end, so the first key makes "SN-17" and
        // Backspace returns to "SN-1".
        search->setText(QStringLiteral("SN-1"));
        // These passes let the work and paints caused by the starting text settle before the first
        // timed key.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        ready = pane->machines().size() == kMachines;
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_MachinesSearch_Keystroke(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the list never loaded");
        return;
    }
    bool narrow = true;
    for (auto _ : state) {
        // Read before the key is sent, so that a paint made during its delivery counts too.
        const int before = f.paints->paints;
        QKeyEvent press(QEvent::KeyPress, narrow ? Qt::Key_7 : Qt::Key_Backspace, Qt::NoModifier,
                        narrow ? QStringLiteral("7") : QString());
        // Delivery is synchronous: the field has handled the key when this returns, and the loop
        // below then runs the events that lead to the paint.
        QCoreApplication::sendEvent(f.search, &press);
        QElapsedTimer timer;
        timer.start();
        while (f.paints->paints == before && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Reached without a new paint only after the 10 second limit, which keeps a list that
        // never repaints from hanging the run.
        if (f.paints->paints == before) {
            state.SkipWithError("the list never repainted");
            break;
        }
        narrow = !narrow;
    }
    // Counted after the last key. With an even number of keys that is a Backspace, so this is the
    // number of rows shown for "SN-1".
    state.counters["shown"] = double(f.pane->shownMachines().size());
}

// Keep the iteration count fixed and even: 30 narrowing and 30 widening keys weigh equally in the
// mean, and the field ends at "SN-1". An odd count would leave "SN-17" behind for a repeated run
// to start from.
BENCHMARK(BM_MachinesSearch_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    quietOffscreenWarnings();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"Machines: search keystroke to paint (30,000 machines) / one frame", "BM_MachinesSearch_Keystroke",
         kFrame},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The fixture is static and outlives app, but widgets must not, so the page is destroyed here.
    // It goes before the services are cleared, so that it never outlasts them.
    fixture().page.reset();
    ServiceRegistry::instance().clear();
    return 0;
}
