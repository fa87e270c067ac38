/*
 * Builds HTTP/1.1 requests as raw bytes, sends them over a blocking socket and reads back one
 * reply. exchange() writes the whole request first, then hands everything received so far to
 * WireReply::parse() after each read. A status other than 0 is the signal that the reply is whole
 * and the reading can stop. parse() calls header() to learn the body's length, so it has to fill
 * head before that.
 */
#include "wire_exchange.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QUrl>

QByteArray WireReply::header(const QByteArray& name) const {
    // Splitting at '\n' leaves a '\r' on each line, which trimmed() takes off the value. The first
    // matching line wins.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

WireReply WireReply::parse(const QByteArray& received) {
    WireReply reply;
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0 || !received.startsWith("HTTP/1.1 "))
        return reply;
    reply.head = received.left(end);
    const qint64 length = reply.header("Content-Length").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": a 40-byte head with Content-Length 10 is whole at 54
    // bytes. Until then status stays 0, although head is already filled.
    if (received.size() < end + 4 + length)
        return reply;
    reply.body = received.mid(end + 4, length);
    // "HTTP/1.1 " is nine characters long, so the three digits of the code start at index 9.
    reply.status = received.mid(9, 3).toInt();
    return reply;
}

QByteArray wireRequest(const QByteArray& verb, const QString& target, const QByteArray& body,
                       const QByteArray& headers) {
    QByteArray out = verb + ' ' + target.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers;
    if (!body.isEmpty())
        out +=
            "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

WireReply exchange(const QString& baseUrl, const QByteArray& request, const QHostAddress& from) {
    const QUrl url(baseUrl);
    QTcpSocket socket;
    if (!from.isNull() && !socket.bind(from))
        return {};
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(10000))
        return {};
    socket.write(request);
    QByteArray received;
    const QDeadlineTimer deadline(30000);
    // All of it first, as a simple client does: whatever the server answers
    // meanwhile waits in the socket.
    while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState &&
           !deadline.hasExpired())
        socket.waitForBytesWritten(100);
    while (!deadline.hasExpired()) {
        const bool more = socket.waitForReadyRead(100);
        received += socket.readAll();
        const WireReply reply = WireReply::parse(received);
        if (reply.status)
            return reply;
        // Checked only after the read and the parse, so bytes that came in just before the server
        // closed still count.
        if (!more && socket.state() != QAbstractSocket::ConnectedState)
            break;
    }
    return WireReply::parse(received);
}
