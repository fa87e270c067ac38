#pragma once

#include "connection_guard.h"

#include <QTcpServer>

// A TCP server whose every connection is watched by a ConnectionGuard before
// the HTTP server reads it, so that no client can make the server hold an
// unbounded body in memory or keep a socket open without using it.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit GuardedTcpServer(ConnectionLimits limits = {}, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimits m_limits;
};
