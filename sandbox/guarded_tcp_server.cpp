/*
 * Wraps an accepted descriptor in a socket and attaches its guard before queueing it as pending; a
 * descriptor the socket cannot take is dropped.
 */
#include "guarded_tcp_server.h"

#include <QTcpSocket>

GuardedTcpServer::GuardedTcpServer(ConnectionLimits limits, QObject* parent)
    : QTcpServer(parent), m_limits(limits) {}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    new ConnectionGuard(socket, m_limits); // connected to the socket before the HTTP server is
    addPendingConnection(socket);
}
