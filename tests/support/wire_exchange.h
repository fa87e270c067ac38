#pragma once

// HTTP/1.1 as bytes on a socket, for what a client library would not send:
// a body sent whole before reading, a request from another loopback address,
// a request that never ends.
#include <QByteArray>
#include <QHostAddress>
#include <QString>

struct WireReply {
    int status = 0; // 0: no reply before the connection closed
    QByteArray head;
    QByteArray body;
    QByteArray header(const QByteArray& name) const;
    // The first whole reply of `received`, or status 0.
    static WireReply parse(const QByteArray& received);
};

// "VERB target HTTP/1.1" with a Host header, the extra header lines given
// (each ending in "\r\n") and a Content-Length when there is a body.
QByteArray wireRequest(const QByteArray& verb, const QString& target, const QByteArray& body = {},
                       const QByteArray& headers = {});

// Writes the whole request on a connection of its own to the host and port of
// `baseUrl`, from `from` when set, then reads until the reply is whole or the
// connection closes. Blocks: the server is another process.
WireReply exchange(const QString& baseUrl, const QByteArray& request, const QHostAddress& from = {});
