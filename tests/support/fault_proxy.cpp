/*
 * Relays HTTP requests to a server on loopback and spoils the one whose position was chosen with
 * arm. accept gathers bytes until messageLength reports a full request, onRequest logs it in
 * m_lines, which also serves as the counter, and settles the faults that need no upstream; forward
 * fetches the real answer and alters it, withholds it or passes it on. setUpstream must be called
 * before a request is forwarded, and resume undoes a refusal and drops clients left hanging.
 */
#include "fault_proxy.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <memory>
#include <utility>

namespace {

// Length of a complete HTTP message at the start of `data`, or -1 while more
// must arrive. Bodies are delimited by Content-Length (or absent).
qsizetype messageLength(const QByteArray& data) {
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return -1;
    qsizetype bodyLength = 0;
    for (const QByteArray& line : data.left(headerEnd).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            bodyLength = trimmed.mid(15).trimmed().toLongLong();
    }
    const qsizetype total = headerEnd + 4 + bodyLength;
    return data.size() >= total ? total : -1;
}

QByteArray reply(const QByteArray& status, const QByteArray& body, qsizetype declaredLength = -1) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(declaredLength < 0 ? body.size() : declaredLength) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::none:
        return "none";
    case Fault::refused:
        return "refused";
    case Fault::serverError:
        return "500";
    case Fault::garbage:
        return "garbage";
    case Fault::cutShort:
        return "cut short";
    case Fault::silent:
        return "silent";
    }
    return "?";
}

FaultProxy::FaultProxy() {
    // A refused request closes the port for a moment. Below the kernel's
    // range of ephemeral ports (32768 and up on Linux), no outgoing
    // connection of this or another process can take it in the meantime.
    constexpr int kFirst = 21000;
    constexpr int kCount = 9000;
    // A random start makes it unlikely that parallel processes try the same ports in the same
    // order. The modulo wraps: after start 8999 the next try is 21000 + 9000 % 9000 = 21000.
    const int start = int(QRandomGenerator::global()->bounded(kCount));
    for (int i = 0; i < kCount && !m_server.isListening(); ++i)
        m_server.listen(QHostAddress::LocalHost, quint16(kFirst + (start + i) % kCount));
    // Kept because serverPort() gives 0 once the server is closed, and resume must reopen the same
    // port.
    m_port = m_server.serverPort();
    connect(&m_server, &QTcpServer::newConnection, this, &FaultProxy::accept);
}

void FaultProxy::setUpstream(const QString& apiUrl) {
    // The URL must name its port, since QUrl::port() returns -1 when it does not. Host and path
    // are not used.
    m_upstreamPort = quint16(QUrl(apiUrl).port());
}

QString FaultProxy::apiUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/api").arg(m_port);
}

// Clearing m_lines restarts the count, so n = 1 hits the next request and n = 0 hits none.
void FaultProxy::arm(int n, Fault fault) {
    resume();
    m_lines.clear();
    m_failAt = n;
    m_fault = fault;
}

// The retries block the calling thread, with pauses of at most 50 times 20 ms, about a second. A
// server that is already listening skips the loop.
void FaultProxy::resume() {
    m_away = false;
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_hanging))
        if (socket)
            socket->abort();
    m_hanging.clear();
    // The port may take a moment to be free again after a refused connection.
    for (int attempt = 0; attempt < 50 && !m_server.isListening(); ++attempt)
        if (!m_server.listen(QHostAddress::LocalHost, m_port))
            QThread::msleep(20);
    if (!m_server.isListening())
        qWarning().noquote() << "fault proxy cannot listen again on" << m_port << ":"
                             << m_server.errorString();
}

void FaultProxy::accept() {
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(client, &QTcpSocket::readyRead, this, [this, client, buffer] {
            *buffer += client->readAll();
            if (buffer->isEmpty() || messageLength(*buffer) < 0)
                return;
            const QByteArray request = std::exchange(*buffer, QByteArray());
            onRequest(client, request);
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
}

void FaultProxy::onRequest(QTcpSocket* client, const QByteArray& request) {
    const QList<QByteArray> requestLine = request.left(request.indexOf('\r')).split(' ');
    // Appended before the comparison below, so the first request has position 1.
    m_lines.append(requestLine.value(0) + ' ' + requestLine.value(1));
    const Fault fault = m_lines.size() == m_failAt ? m_fault : Fault::none;
    if (fault == Fault::refused) {
        // Gone from here on: a retry on a new connection is refused, one on
        // a connection opened before is cut like this one.
        m_away = true;
        m_server.close();
    }
    if (m_away) {
        client->abort();
        client->deleteLater();
        return;
    }
    // This failure never reaches the upstream. With garbage, cutShort and silent the request is
    // still sent on, and the fault lies in what the client gets back.
    if (fault == Fault::serverError) {
        client->write(reply("500 Internal Server Error", R"({"error":"injected failure"})"));
        client->disconnectFromHost();
        return;
    }
    forward(client, request, fault);
}

void FaultProxy::forward(QTcpSocket* client, const QByteArray& request, Fault fault) {
    auto* upstream = new QTcpSocket(this);
    auto answer = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    auto finish = [this, client, upstream, answer, done, fault] {
        // Three signals lead here, and a full answer can be followed by a disconnect. The flag is
        // shared because each connection holds its own copy of this lambda.
        if (std::exchange(*done, true))
            return;
        upstream->disconnect(this);
        upstream->deleteLater();
        const qsizetype bodyStart = answer->indexOf("\r\n\r\n") + 4;
        switch (fault) {
        case Fault::garbage:
            client->write(reply("200 OK", "<html>Bad gateway</html>"));
            break;
        case Fault::cutShort:
            // Sends at most three body bytes but declares 100 more than the whole upstream answer:
            // for 200 bytes received it announces 300, so the client sees the connection close too
            // early.
            client->write(reply("200 OK", answer->mid(bodyStart, 3), answer->size() + 100));
            break;
        case Fault::silent:
            // Returning skips the close below, so the client gets no answer until resume aborts
            // the connection.
            m_hanging.append(client);
            return;
        default:
            // If nothing arrived, indexOf gives -1, bodyStart is 3, and 0 - 3 is raised to 0.
            m_bodyBytes += qMax<qsizetype>(0, answer->size() - bodyStart);
            client->write(*answer);
        }
        client->disconnectFromHost();
    };
    connect(upstream, &QTcpSocket::readyRead, this, [upstream, answer, finish] {
        *answer += upstream->readAll();
        if (messageLength(*answer) >= 0)
            finish();
    });
    connect(upstream, &QTcpSocket::disconnected, this, finish);
    connect(upstream, &QTcpSocket::errorOccurred, this, finish);
    upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
    // Written before the connection is up: QTcpSocket keeps the bytes and sends them once
    // connected.
    upstream->write(request);
}
