/*
 * Checks the headers of incoming HTTP requests on each connection and turns away oversized or
 * chunked bodies before the HTTP server gets them. incomingConnection gives every socket its own
 * RequestWatch, and the readyRead slot peeks at new bytes, alternating between collecting a header
 * and counting off the body it announced. declaredLength supplies that count, and refuse answers
 * and closes when the header breaks a rule.
 */
#include "body_limit.h"

#include <QTcpSocket>
#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Follows the requests of one connection far enough to know where each
// header ends and how long its body is. It sees every byte before the HTTP
// server reads it, since its slot is connected first.
struct RequestWatch {
    QByteArray header;
    qint64 bodyLeft = 0;
};

// -1: no length given; -2: chunked.
qint64 declaredLength(const QByteArray& header) {
    qint64 length = -1;
    for (const QByteArray& line : header.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding" && value.toLower().contains("chunked"))
            return -2;
        if (name == "content-length") {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            // A negative or unreadable length becomes the largest qint64, so it exceeds any
            // smaller limit and is refused instead of passing as "no length".
            length = ok && n >= 0 ? n : std::numeric_limits<qint64>::max();
        }
    }
    return length;
}

void refuse(QTcpSocket* socket, int status, const QByteArray& reason, const QByteArray& message) {
    const QByteArray body = "{\"error\":\"" + message + "\"}";
    socket->readAll(); // nothing of this request reaches the HTTP server
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                  "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
}

} // namespace

BodyLimitedTcpServer::BodyLimitedTcpServer(qint64 maxBodyBytes, QObject* parent)
    : QTcpServer(parent), m_maxBodyBytes(maxBodyBytes) {}

void BodyLimitedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto watch = std::make_shared<RequestWatch>();
    const qint64 limit = m_maxBodyBytes;
    connect(socket, &QTcpSocket::readyRead, socket, [socket, watch, limit] {
        // Peeking leaves the bytes in the socket, so the HTTP server can still read them
        // afterwards.
        const QByteArray fresh = socket->peek(socket->bytesAvailable());
        qsizetype at = 0;
        while (at < fresh.size()) {
            if (watch->bodyLeft > 0) {
                const qint64 step = std::min<qint64>(watch->bodyLeft, fresh.size() - at);
                watch->bodyLeft -= step;
                at += step;
                continue;
            }
            watch->header += fresh.mid(at);
            const qsizetype end = watch->header.indexOf("\r\n\r\n");
            if (end < 0) {
                if (watch->header.size() > 64 * 1024)
                    return refuse(socket, 431, "Request Header Fields Too Large", "request header too large");
                return;
            }
            const QByteArray header = watch->header.left(end);
            // Bytes of this read after the header: the body, or the next request.
            at = fresh.size() - (watch->header.size() - (end + 4));
            watch->header.clear();
            const qint64 length = declaredLength(header);
            if (length == -2)
                return refuse(socket, 411, "Length Required", "a request body needs a Content-Length");
            if (length > limit)
                return refuse(socket, 413, "Payload Too Large",
                              "request body larger than " + QByteArray::number(limit) + " bytes");
            // Without a declared length, -1 becomes 0 and the next byte starts a new header.
            watch->bodyLeft = std::max<qint64>(length, 0);
        }
    });
    addPendingConnection(socket);
}
