// A keystroke in the machines list's search field with 30,000 machines: from
// the key event to the list's next paint, through the filter proxy's update
// and the list's relayout, as a share of one 16.7 ms frame. The pane is the
// application's own, offscreen, loaded from a loopback server. Keystrokes
// alternate between narrowing ("7" after "SN-1") and widening (Backspace).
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
#include <QTcpServer>
#include <QTcpSocket>
#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kMachines = 30000;
constexpr int kClients = 1500;
constexpr int kTypes = 25;

QByteArray machinesJson() {
    QJsonArray out;
    for (int i = 0; i < kMachines; ++i) {
        QJsonObject m{{"serial_number", QStringLiteral("SN-%1").arg(i)},
                      {"machine_type_id", QStringLiteral("mt-%1").arg(i % kTypes)}};
        // Most placed, some missing a site or a client, a few with a pending serial.
        if (i % 17 != 0)
            m["client_id"] = QStringLiteral("client-%1").arg(i % kClients);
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
        const QString id = QStringLiteral("client-%1").arg(c);
        QJsonArray locations;
        for (int s = 0; s < 3; ++s)
            locations.append(QJsonObject{{"location_id", QStringLiteral("site:%1:etage-%2").arg(id).arg(s)},
                                         {"client_id", id},
                                         {"description", QStringLiteral("Étage %1").arg(s)}});
        out.append(QJsonObject{{"client_id", id}, {"name", QStringLiteral("Client %1").arg(c)},
                               {"address", "1 rue"}, {"locations", locations}});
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

class MemoryBackend : public SecureStoreBackend {
public:
    QCoro::Task<std::optional<QString>> read(QString, QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString, QString) override { co_return; }
    QCoro::Task<> remove(QString, QString) override { co_return; }
};

// Answers the three lists of the pane's load.
class ListsServer : public QTcpServer {
public:
    ListsServer() : m_machines(machinesJson()), m_clients(clientsJson()), m_types(typesJson()) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    while (buffer->contains("\r\n\r\n")) {
                        const QByteArray head = buffer->left(buffer->indexOf("\r\n\r\n"));
                        buffer->remove(0, head.size() + 4);
                        socket->write(answer(head.left(head.indexOf("\r\n")).split(' ').value(1)));
                    }
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort()); }

private:
    QByteArray answer(const QByteArray& target) const {
        QByteArray body = "[]";
        if (target.endsWith("/admin/machines"))
            body = m_machines;
        else if (target.endsWith("/admin/clients"))
            body = m_clients;
        else if (target.endsWith("/admin/machine-types"))
            body = m_types;
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    QByteArray m_machines, m_clients, m_types;
};

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Fixture {
    ListsServer server;
    std::unique_ptr<PanePage> page;
    MachinesListContent* pane = nullptr;
    QLineEdit* search = nullptr;
    PaintCounter* paints = nullptr;
    bool ready = false;

    Fixture() {
        auto* api = ServiceRegistry::instance().put(
            new ApiService(SecureStore(QStringLiteral("tavo_plin_bench"), std::make_shared<MemoryBackend>())), true);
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
        while (timer.elapsed() < 30000 && (pane->loadState()->isLoading() || pane->machines().isEmpty()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        paints = new PaintCounter(pane->listView()->viewport());
        search->setFocus();
        search->setText(QStringLiteral("SN-1"));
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
        const int before = f.paints->paints;
        QKeyEvent press(QEvent::KeyPress, narrow ? Qt::Key_7 : Qt::Key_Backspace, Qt::NoModifier,
                        narrow ? QStringLiteral("7") : QString());
        QCoreApplication::sendEvent(f.search, &press);
        QElapsedTimer timer;
        timer.start();
        while (f.paints->paints == before && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (f.paints->paints == before) {
            state.SkipWithError("the list never repainted");
            break;
        }
        narrow = !narrow;
    }
    state.counters["shown"] = double(f.pane->shownMachines().size());
}

BENCHMARK(BM_MachinesSearch_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);


QtMessageHandler g_standardHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("does not support propagateSizeHints")))
        g_standardHandler(type, context, message);
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    g_standardHandler = qInstallMessageHandler(quietOffscreen);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"Machines: search keystroke to paint (30,000 machines) / one frame", "BM_MachinesSearch_Keystroke", kFrame},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fixture().page.reset();
    ServiceRegistry::instance().clear();
    return 0;
}
