/*
 * Serves one PNG over loopback HTTP, encoded once in the constructor and kept in memory for as
 * long as the server lives. The requested path is never looked at, so all tile coordinates get the
 * same bytes. Replies are sent from signal handlers, so the thread's event loop has to run.
 */
#pragma once

#include <QBuffer>
#include <QColor>
#include <QHostAddress>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

// Answers every request with the same plain tile.
class TileServer : public QTcpServer {
public:
    TileServer() {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(0xF2, 0xEF, 0xE9));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Port 0 lets the system pick a free one, which urlTemplate reads back.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\n"
                        "Connection: close\r\nContent-Length: " +
                        QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
                    // Closes only after the pending bytes are written; the disconnected signal
                    // then deletes the socket.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString urlTemplate() const {
        return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(serverPort());
    }

private:
    QByteArray m_png;
};
