#pragma once

// What the screen benchmarks share: the reference server scripts/bench
// starts with the large data set, a loopback API server with prepared
// replies for when it is not there, the API key kept in memory (no keyring
// on a benchmark machine), paint counting and a quiet offscreen display.
#include "memory_secure_store.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLatin1String>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>
#include <functional>
#include <memory>

// A keep-alive HTTP/1.1 server on loopback: every request is answered 200
// with the JSON body `bodyFor` gives for its target ("/api/admin/clients").
class JsonReplyServer : public QTcpServer {
public:
    explicit JsonReplyServer(std::function<QByteArray(const QByteArray& target)> bodyFor)
        : m_bodyFor(std::move(bodyFor)) {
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
                        const QByteArray body =
                            m_bodyFor(head.left(head.indexOf("\r\n")).split(' ').value(1));
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                            QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    }
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort()); }

private:
    std::function<QByteArray(const QByteArray&)> m_bodyFor;
};

// The reference server with the large data set, as scripts/bench names it
// (TAVO_BENCH_API_URL, TAVO_BENCH_API_KEY); empty when run on its own.
struct LargeDataServer {
    QString apiUrl;
    QString key;
    bool present() const { return !apiUrl.isEmpty() && !key.isEmpty(); }

    static LargeDataServer fromEnvironment() {
        return {qEnvironmentVariable("TAVO_BENCH_API_URL"), qEnvironmentVariable("TAVO_BENCH_API_KEY")};
    }

    // The body of a GET under the API ("/admin/clients"), as the server sent
    // it; empty on failure.
    QByteArray get(const QString& path) const {
        static QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(apiUrl + path));
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
        request.setTransferTimeout(60000);
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        QElapsedTimer timer;
        timer.start();
        while (!reply->isFinished() && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return reply->isFinished() && reply->error() == QNetworkReply::NoError ? reply->readAll()
                                                                               : QByteArray();
    }
};

inline SecureStore benchKeyStore() {
    return SecureStore(QStringLiteral("tavo_plin_bench"), std::make_shared<MemorySecureStore>());
}

// Counts the paints of a widget.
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

// The offscreen display says once per window what it cannot do; nothing else is hidden.
inline void quietOffscreenWarnings() {
    static QtMessageHandler standard = nullptr;
    standard =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains(QLatin1String("does not support propagateSizeHints")))
                standard(type, context, message);
        });
}
