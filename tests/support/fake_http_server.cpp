/*
 * Reads requests from loopback connections and answers each as soon as its last body byte is in,
 * within the same readyRead call. onConnection() gives every socket a buffer, parses the request,
 * logs it in m_requests, emits requestReceived and then asks m_handler for the reply. The
 * connection is closed after that one reply. Everything runs from Qt signals, so the thread that
 * owns the server needs a running event loop.
 */
#include "fake_http_server.h"

#include <QTcpSocket>

// Names are stored in lower case, so lowering the argument makes the lookup case-insensitive. The
// first of several equal names wins. A missing header and one with an empty value both give an
// empty result; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key == name.toLower())
            return value;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key == name.toLower())
            return true;
    return false;
}

FakeHttpServer::FakeHttpServer(QObject* parent) : QObject(parent) {
    m_handler = [](const RecordedRequest&) { return FakeResponse{200, "{}"}; };
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
    // Port 0 lets the system pick a free port, so servers running side by side do not collide;
    // baseUrl() reads the chosen one back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("FakeHttpServer: cannot listen on loopback");
}

QString FakeHttpServer::baseUrl(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void FakeHttpServer::respond(FakeResponse response) {
    // The lambda keeps its own copy of the response and replaces the previous handler, including
    // one given to setHandler().
    m_handler = [response](const RecordedRequest&) { return response; };
}

namespace {
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
} // namespace

void FakeHttpServer::onConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Shared with the lambda below, so the bytes of a request split over several readyRead
        // signals survive from one call to the next.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            for (;;) {
                const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                RecordedRequest request;
                // Splitting at '\n' leaves a '\r' at the line ends, which trimmed() removes.
                const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
                const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
                request.method = requestLine.value(0);
                request.target = requestLine.value(1);
                const qsizetype q = request.target.indexOf('?');
                // For "/a?x=1" the path is "/a" and the query "x=1"; without a '?' the path is the
                // whole target.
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
                    // A value that is not a number converts to 0, as if there were no body. If the
                    // header is repeated, the last one counts.
                    if (name == "content-length")
                        length = value.toLongLong();
                }
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                request.body = buffer->mid(headerEnd + 4, length);
                buffer->remove(0, headerEnd + 4 + length);

                m_requests.append(request);
                // Emitted before the handler is called, so a directly connected slot already finds
                // the request in requests() and can still change the handler that answers it.
                Q_EMIT requestReceived(request);
                const FakeResponse response = m_handler(request);
                QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                                 reasonPhrase(response.status) + "\r\n";
                if (!response.contentType.isEmpty())
                    out += "Content-Type: " + response.contentType + "\r\n";
                for (const auto& [name, value] : response.extraHeaders)
                    out += name + ": " + value + "\r\n";
                out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
                out += "Connection: close\r\n\r\n" + response.body;
                socket->write(out);
                socket->disconnectFromHost();
                return;
            }
        });
    }
}
