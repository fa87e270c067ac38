// A server that accepts the connection and never answers: the pane must not
// spin for ever. The load fails at the transfer time-out as a transport
// failure, the pane shows "Server unavailable" with Retry, and Retry against
// the server answering again shows the content.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "run_task.h"
#include "shared/utils/task_scope.h"
#include "test_env.h"
#include "ui/widgets/connection_error_widget.h"
#include "ui/widgets/status_pane.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <chrono>

using namespace std::chrono_literals;

namespace {
// Hangs while `answering` is false; otherwise answers every request with an
// empty JSON list and closes.
class HangingServer : public QTcpServer {
public:
    HangingServer() {
        // Port 0 lets the system pick a free port, which apiUrl() then reads back, so the URL is
        // only usable once listen() has run.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop drains
            // the queue.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The bytes are dropped even while hanging: a request that arrived then gets
                    // no late answer when `answering` turns true, and only a new request is
                    // served.
                    socket->readAll();
                    if (!answering)
                        return;
                    // Content-Length must match the body: the two bytes of "[]".
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Content-Length: 2\r\nConnection: close\r\n\r\n[]");
                    // Closes only after the written bytes have gone out, so the answer is not cut
                    // short.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString apiUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort()); }
    bool answering = false;
};

// The least a list pane does: one load of the zones into a label.
class ZonesPane : public QWidget {
public:
    explicit ZonesPane(ApiService& api) : m_api(api) {
        m_label = new QLabel;
        // Retry runs the same load() in the same task scope as the first load.
        m_pane = new StatusPane(&m_state, m_label, [this] { m_tasks.start(load()); }, this);
        m_tasks.start(load());
    }
    StatusPane* pane() const { return m_pane; }
    QLabel* label() const { return m_label; }

private:
    QCoro::Task<> load() {
        LoadState::Load ticket = m_state.startLoad();
        // An empty optional means the load brought no zones: the label keeps its text and
        // succeed() is not called.
        const std::optional<QList<Zone>> zones =
            co_await ticket.run(m_tasks, [&] { return m_api.getZones(); });
        if (zones) {
            m_label->setText(QStringLiteral("%1 zones").arg(zones->size()));
            ticket.succeed();
        }
    }

    ApiService& m_api;
    LoadState m_state;
    QLabel* m_label;
    StatusPane* m_pane;
    // Declared last, so destroyed first, while the state and pointers that load() uses are still
    // there.
    TaskScope m_tasks;
};
} // namespace

class TestHangingServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_hanging_server");
        installTranslations(QLocale(QStringLiteral("en")));
    }

    void paneShowsServerUnavailableThenRecovers() {
        HangingServer server;
        ApiService api;
        runTask(api.init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.apiUrl()}})));
        // Must come before the pane is built, because its constructor already starts the load.
        api.setRequestTimeout(400ms);

        QElapsedTimer elapsed;
        elapsed.start();
        ZonesPane pane(api);
        pane.show();
        QCOMPARE(pane.pane()->body(), StatusPane::Body::progress);
        QTRY_COMPARE_WITH_TIMEOUT(pane.pane()->body(), StatusPane::Body::connectionError, 10000);
        // The clock started before the load, so an error after at least 350 ms comes from the 400
        // ms time-out and not from a connection refused at once; the 50 ms between them allow for
        // timer inaccuracy.
        QVERIFY2(elapsed.elapsed() >= 350, qPrintable(QString::number(elapsed.elapsed())));

        auto* panel = pane.pane()->findChild<ConnectionErrorWidget*>();
        QVERIFY(panel);
        QCOMPARE(panel->type(), ConnectionErrorType::serverUnavailable);
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("connectionErrorTitle")));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("connectionErrorTitle"))->text(),
                 QStringLiteral("Server unavailable"));

        // Set before the click, so that the request Retry sends finds the server answering.
        server.answering = true;
        auto* retry = panel->findChild<QPushButton*>(QStringLiteral("connectionErrorRetry"));
        QVERIFY(retry);
        QCOMPARE(retry->text(), QStringLiteral("Retry"));
        retry->click();
        QTRY_COMPARE_WITH_TIMEOUT(pane.pane()->body(), StatusPane::Body::content, 10000);
        // The body "[]" parses to an empty list, whose size 0 gives "0 zones"; the text shows that
        // load() ran to its end.
        QCOMPARE(pane.label()->text(), QStringLiteral("0 zones"));
    }
};

QTEST_MAIN(TestHangingServer)
#include "test_hanging_server.moc"
