#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// What one connection may cost the server: the size of what it sends and the
// time it may hold a socket without finishing a request.
struct ConnectionLimits {
    static constexpr qint64 defaultMaxBodyBytes = 8 * 1024 * 1024;

    qint64 maxBodyBytes = defaultMaxBodyBytes;
    qint64 maxHeaderBytes = 64 * 1024;
    // A connection with no request under way and no reply owed is closed
    // after this long without a byte in either direction.
    int idleTimeoutMs = 15000;
    // A request must arrive whole (header and body) within this time of its
    // first byte, however slowly it trickles in.
    int requestTimeoutMs = 10000;
    // After a refusal sent before the body was read, the body is read and
    // dropped up to this many bytes, so that a client which sends it at once
    // reads the refusal instead of a reset; dropping stops early when the
    // client goes quiet for `discardQuietMs`.
    qint64 maxDiscardBytes = 2 * defaultMaxBodyBytes;
    int discardQuietMs = 2000;
};

// Watches one connection of the HTTP server. It sees every byte before the
// HTTP server reads it (its slot is connected first) and follows the requests
// far enough to know where each header ends and how long its body is:
// - a body above the limit, a body of no declared length (chunked) or an
//   oversized header is refused from the header alone, never read into memory;
// - a request that does not arrive in time, or a connection left idle, is closed;
// - replies leave in the order of their requests, whichever is ready first.
class ConnectionGuard : public QObject {
    Q_OBJECT
public:
    // Owned by the socket.
    ConnectionGuard(QTcpSocket* socket, const ConnectionLimits& limits);
    static ConnectionGuard* of(QTcpSocket* socket);

    // A place in the reply order for the request being handled.
    quint64 expectReply();
    // The reply to `ticket`, as bytes on the wire; sent once every earlier
    // reply is.
    void sendReply(quint64 ticket, QByteArray bytes);

private:
    enum class State { reading, discarding, closing };

    void onReadyRead();
    void onRequestDeadline();
    void onQuiet();
    void track(const QByteArray& fresh);
    // Answers from what arrived so far, then drops up to `discardBytes` more
    // of the request and closes.
    void refuse(int status, const QByteArray& reason, const QByteArray& message, qint64 discardBytes);
    void startClosing();
    void writeReady();
    void rearmIdle();
    bool repliesOwed() const { return m_nextToWrite != m_nextTicket; }

    QTcpSocket* m_socket;
    ConnectionLimits m_limits;
    State m_state = State::reading;
    QByteArray m_header; // of the request under way, until its end
    bool m_inRequest = false;
    qint64 m_bodyLeft = 0;
    qint64 m_discardLeft = 0;
    quint64 m_nextTicket = 0;
    quint64 m_nextToWrite = 0;
    QMap<quint64, QByteArray> m_ready; // replies waiting for an earlier one
    QTimer m_requestDeadline;
    QTimer m_quiet; // the idle time-out, or the pause that ends a discard
};
