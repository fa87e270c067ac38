/*
 * Reads HTTP requests from loopback sockets, parks them and answers them in batches. onConnection
 * collects bytes per socket, takeRequest cuts a finished request out of them, and the request
 * waits in m_held until the quiet timer or a caller runs release, which passes it to answer.
 * Sockets and timer are driven by the event loop, so a test must keep the loop turning while it
 * waits for replies.
 */
#include "deferred_http_server.h"

#include <QTcpSocket>
#include <memory>

namespace {
// One complete request at the front of `buffer`, removed from it; false while
// more bytes are needed.
bool takeRequest(QByteArray& buffer, RecordedRequest& request) {
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Splitting at the line feed leaves a carriage return on the header lines, which the trimmed()
    // calls remove.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request = RecordedRequest();
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const qsizetype q = request.target.indexOf('?');
    request.path = q < 0 ? request.target : request.target.left(q);
    request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name == "content-length")
            length = value.toLongLong();
    }
    // With the blank line found at 60 and a Content-Length of 5, 60 + 4 + 5 = 69 bytes are needed.
    // Returning before the removal leaves the buffer whole, so the next call parses from the start
    // again.
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);
    return true;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

DeferredHttpServer::DeferredHttpServer(QObject* parent) : QObject(parent) {
    m_handler = [](const RecordedRequest&) {
        return FakeResponse{200, "{}"};
    };
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(150);
    connect(&m_quiet, &QTimer::timeout, this, [this] { release(); });
    connect(&m_server, &QTcpServer::newConnection, this, &DeferredHttpServer::onConnection);
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("DeferredHttpServer: cannot listen on loopback");
}

QString DeferredHttpServer::baseUrl(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

// Turning automatic mode on with requests already held starts the timer here, since no further
// arrival may come to start it. Turning it off stops a countdown in progress, so those requests
// stay held.
void DeferredHttpServer::setAutomatic(bool automatic, int quietMs) {
    m_automatic = automatic;
    m_quiet.setInterval(quietMs);
    if (!automatic)
        m_quiet.stop();
    else if (!m_held.isEmpty())
        m_quiet.start();
}

QList<RecordedRequest> DeferredHttpServer::held() const {
    QList<RecordedRequest> out;
    for (const Pending& pending : m_held)
        out.append(pending.request);
    return out;
}

// Held requests survive this: one that arrived before the call can still be answered later, in a
// new round, though requests() no longer lists it.
void DeferredHttpServer::clear() {
    m_requests.clear();
    m_rounds.clear();
}

void DeferredHttpServer::onConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        // An answered request has already left m_held, so the normal close after a reply emits
        // nothing for it. An abandoned one stays in m_held and still takes its place in a round.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            for (const Pending& pending : std::as_const(m_held))
                if (pending.socket == socket)
                    Q_EMIT abandoned(pending.request);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            RecordedRequest request;
            if (!takeRequest(*buffer, request))
                return;
            m_requests.append(request);
            m_held.append({request, socket});
            if (m_automatic)
                m_quiet.start(); // restarts the quiet period
        });
    }
}

void DeferredHttpServer::release(const Filter& which) {
    QList<Pending> now;
    QList<Pending> keep;
    for (const Pending& pending : std::as_const(m_held))
        (!which || which(pending.request) ? now : keep).append(pending);
    // Without this, a filter that matches nothing would add an empty round.
    if (now.isEmpty())
        return;
    m_held = keep;
    QList<RecordedRequest> round;
    for (const Pending& pending : std::as_const(now)) {
        round.append(pending.request);
        answer(pending);
    }
    m_rounds.append(round);
}

void DeferredHttpServer::answer(const Pending& pending) {
    // The handler runs even when the client has gone, so its side effects do not depend on the
    // connection.
    const FakeResponse response = m_handler(pending.request);
    if (!pending.socket)
        return;
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [name, value] : response.extraHeaders)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n" + response.body;
    pending.socket->write(out);
    // disconnectFromHost lets the written bytes go out before closing; abort would drop them.
    pending.socket->disconnectFromHost();
}
