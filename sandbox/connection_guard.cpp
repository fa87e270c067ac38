/*
 * Follows the byte stream of one connection and decides when to refuse, answer or close it.
 * Incoming bytes are peeked at and counted through header and body, while the HTTP server still
 * reads them from the socket itself. Replies pass through numbered tickets, so a refusal also
 * waits behind the answers to earlier requests. The state moves only forward, from reading to
 * closing, with discarding in between when the rest of a refused body is to be drained. Two timers
 * drive the closing: a deadline for the current phase and a quiet timer for silence.
 */
#include "connection_guard.h"

#include <QTcpSocket>
#include <algorithm>

namespace {

// Negative, so that they cannot be mistaken for a real length, which is 0 or more.
constexpr qint64 kInvalid = -3;
constexpr qint64 kChunked = -2;
constexpr qint64 kNoLength = -1;

// Lines without a colon, such as the request line of a plain path, are skipped. Names are matched
// in lower case, as HTTP header names ignore case.
qint64 declaredLength(const QByteArray& header) {
    qint64 length = kNoLength;
    for (const QByteArray& line : header.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Returns at once, so chunked wins over a valid length found earlier.
        if (name == "transfer-encoding" && value.toLower().contains("chunked"))
            return kChunked;
        if (name == "content-length") {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            if (!ok || n < 0)
                return kInvalid;
            length = n;
        }
    }
    return length;
}

// The message goes into the JSON unescaped, so it must hold no quotes, backslashes or control
// characters.
QByteArray refusal(int status, const QByteArray& reason, const QByteArray& message) {
    const QByteArray body = "{\"error\":\"" + message + "\"}";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

ConnectionGuard::ConnectionGuard(QTcpSocket* socket, const ConnectionLimits& limits)
    : QObject(socket), m_socket(socket), m_limits(limits) {
    m_requestDeadline.setSingleShot(true);
    m_quiet.setSingleShot(true);
    connect(&m_requestDeadline, &QTimer::timeout, this, &ConnectionGuard::onRequestDeadline);
    connect(&m_quiet, &QTimer::timeout, this, &ConnectionGuard::onQuiet);
    connect(socket, &QTcpSocket::readyRead, this, &ConnectionGuard::onReadyRead);
    // Progress in sending counts as activity, so a long reply that is still being read does not
    // run into the idle time-out.
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_state == State::reading)
            rearmIdle();
    });
    rearmIdle(); // a connection that never sends anything is idle too
}

ConnectionGuard* ConnectionGuard::of(QTcpSocket* socket) {
    return socket ? socket->findChild<ConnectionGuard*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Each ticket taken must be answered through sendReply: a missing one holds back all later replies
// and keeps the connection from counting as idle.
quint64 ConnectionGuard::expectReply() {
    m_quiet.stop(); // not idle while the server owes an answer
    return m_nextTicket++;
}

void ConnectionGuard::sendReply(quint64 ticket, QByteArray bytes) {
    m_ready.insert(ticket, std::move(bytes));
    writeReady();
}

void ConnectionGuard::writeReady() {
    // If ticket 1 is ready before ticket 0, it waits in the map; once 0 arrives, both leave in
    // this loop. On a lost connection the bytes are dropped but the number still advances, so the
    // owed count reaches zero.
    while (!m_ready.isEmpty() && m_ready.firstKey() == m_nextToWrite) {
        const QByteArray bytes = m_ready.take(m_nextToWrite++);
        if (m_socket->state() == QAbstractSocket::ConnectedState) {
            m_socket->write(bytes);
            // At once, not on the next turn of the event loop: the process
            // may be about to end, after its last replies.
            m_socket->flush();
        }
    }
    if (m_state == State::closing && !repliesOwed())
        m_socket->disconnectFromHost(); // after what is written has left
    else if (m_state == State::reading)
        rearmIdle();
}

void ConnectionGuard::rearmIdle() {
    if (!m_inRequest && !repliesOwed())
        m_quiet.start(m_limits.idleTimeoutMs);
    else
        m_quiet.stop();
}

void ConnectionGuard::onReadyRead() {
    switch (m_state) {
    case State::closing:
        m_socket->readAll(); // nothing more reaches the HTTP server
        return;
    case State::discarding:
        // Only the quiet timer restarts with each read. The deadline set in refuse() keeps
        // running, so a slow trickle cannot prolong the discard.
        m_discardLeft -= m_socket->readAll().size();
        if (m_discardLeft <= 0)
            startClosing();
        else
            m_quiet.start(m_limits.discardQuietMs);
        return;
    case State::reading:
        // Peeking leaves the bytes for the HTTP server. They are all counted as new, so it must
        // have emptied the socket after the previous signal.
        track(m_socket->peek(m_socket->bytesAvailable()));
        if (m_state == State::reading)
            rearmIdle();
        return;
    }
}

// One read may hold part of a request or several requests, so the loop goes on until every byte is
// assigned to a header or a body.
void ConnectionGuard::track(const QByteArray& fresh) {
    qsizetype at = 0;
    while (at < fresh.size()) {
        if (!m_inRequest) {
            m_inRequest = true;
            m_requestDeadline.start(m_limits.requestTimeoutMs);
        }
        if (m_bodyLeft > 0) {
            const qint64 step = std::min<qint64>(m_bodyLeft, fresh.size() - at);
            m_bodyLeft -= step;
            at += step;
        } else {
            // Joined to what earlier reads left, so that an end mark split between two reads is
            // still found.
            m_header += fresh.mid(at);
            const qsizetype end = m_header.indexOf("\r\n\r\n");
            if (end < 0 || end > m_limits.maxHeaderBytes) {
                if (end >= 0 || m_header.size() > m_limits.maxHeaderBytes)
                    return refuse(431, "Request Header Fields Too Large", "request header too large",
                                  m_limits.maxDiscardBytes);
                return;
            }
            // Bytes of this read after the header: the body, or the next request.
            at = fresh.size() - (m_header.size() - (end + 4));
            // With 10 header bytes kept from before, a read of 50 and `end` at 36, the header
            // takes 40 of the 60 bytes; `at` becomes 30 and 20 bytes follow it.
            const qint64 length = declaredLength(m_header.left(end));
            m_header.clear();
            const qint64 bodyHere = fresh.size() - at;
            if (length == kInvalid)
                return refuse(400, "Bad Request", "the Content-Length must be a decimal number",
                              m_limits.maxDiscardBytes - bodyHere);
            if (length == kChunked)
                return refuse(411, "Length Required", "a request body needs a Content-Length",
                              m_limits.maxDiscardBytes - bodyHere);
            // The bytes already here are taken off what remains to drain: at the default limits, a
            // declared 10 MiB with 1 MiB arrived leaves 9 MiB to discard.
            if (length > m_limits.maxBodyBytes)
                return refuse(413, "Payload Too Large",
                              "request body larger than " + QByteArray::number(m_limits.maxBodyBytes) +
                                  " bytes",
                              std::min(length, m_limits.maxDiscardBytes) - bodyHere);
            m_bodyLeft = std::max<qint64>(length, 0);
        }
        // Also reached straight after a header without a body. The next byte then starts a new
        // request with a fresh deadline.
        if (m_bodyLeft == 0) {
            m_inRequest = false;
            m_requestDeadline.stop();
        }
    }
}

void ConnectionGuard::refuse(int status, const QByteArray& reason, const QByteArray& message,
                             qint64 discardBytes) {
    m_socket->readAll(); // nothing of this request reaches the HTTP server
    m_inRequest = false;
    m_header.clear();
    m_bodyLeft = 0;
    // Taken before startClosing(), which would otherwise see no reply owed and disconnect before
    // the refusal is written.
    const quint64 ticket = expectReply();
    if (discardBytes > 0) {
        m_state = State::discarding;
        m_discardLeft = discardBytes;
        m_quiet.start(m_limits.discardQuietMs);
        m_requestDeadline.start(m_limits.requestTimeoutMs);
    } else {
        startClosing();
    }
    sendReply(ticket, refusal(status, reason, message));
}

void ConnectionGuard::startClosing() {
    m_state = State::closing;
    m_quiet.stop();
    // A client that reads nothing cannot hold the socket open either.
    m_requestDeadline.start(m_limits.requestTimeoutMs);
    // With replies still owed, writeReady() disconnects after the last one instead.
    if (!repliesOwed())
        m_socket->disconnectFromHost();
}

void ConnectionGuard::onRequestDeadline() {
    switch (m_state) {
    case State::reading:
        // Nothing is discarded here, so the connection goes straight to closing, and the deadline
        // restarted there ends in abort().
        if (m_inRequest)
            refuse(408, "Request Timeout", "the request did not arrive in time", 0);
        return;
    case State::discarding:
        startClosing();
        return;
    case State::closing:
        m_socket->abort();
        return;
    }
}

void ConnectionGuard::onQuiet() {
    if (m_state == State::discarding) {
        startClosing();
        return;
    }
    // Silence is no reason to close while a request is arriving or a reply is owed.
    if (m_state != State::reading || m_inRequest || repliesOwed())
        return;
    // Unsent bytes mean the client stopped reading: nothing is left to flush to it.
    if (m_socket->bytesToWrite() > 0)
        m_socket->abort();
    else
        m_socket->disconnectFromHost();
}
