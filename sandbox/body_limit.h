#pragma once

#include <QByteArray>
#include <QTcpServer>

// A TCP server whose connections refuse a request body above `maxBodyBytes`
// from its headers alone: the reply is 413 and the connection is closed
// before the body is read, so no client can make the server hold an
// unbounded body in memory. Bodies without a declared length (chunked) are
// refused with 411 for the same reason. Requests are otherwise left to the
// HTTP server, which reads the socket after this guard has looked at it.
class BodyLimitedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qint64 defaultMaxBodyBytes = 8 * 1024 * 1024;

    explicit BodyLimitedTcpServer(qint64 maxBodyBytes = defaultMaxBodyBytes, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    qint64 m_maxBodyBytes;
};
