#pragma once

#include "connection_guard.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <exception>
#include <functional>
#include <optional>

// One request as the handlers see it. The path is split on the raw,
// still-encoded "/" and each segment decoded on its own, so an identifier
// holding an encoded "/" stays one segment.
struct Request {
    QByteArray method;
    QString rawPath;
    QStringList segments;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers; // names lower-cased
    QByteArray body;
    QHostAddress peer;

    QByteArray header(const QByteArray& name) const;
    bool hasQuery(const QString& key) const { return query.hasQueryItem(key); }
    QString queryValue(const QString& key) const;

    // The segments, or nullopt when one is not UTF-8 text once decoded.
    static std::optional<QStringList> splitPath(const QString& encodedPath);
};

struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    // Set for a reply made off the main thread (a map tile): called with the
    // function that sends the finished reply. Such a reply rests on no stored
    // data and does not wait for the store.
    std::function<void(std::function<void(Reply)>)> later;

    static Reply json(int status, const QJsonValue& value);
    static Reply rawJson(int status, QByteArray body);
    static Reply error(int status, const QString& message);
    static Reply ok() { return json(200, QJsonObject{{QStringLiteral("ok"), true}}); }
};

// A refused request; the router turns it into {"error": message}.
class HttpError : public std::exception {
public:
    HttpError(int status, QString message);
    int status() const { return m_status; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    int m_status;
    QString m_message;
    QByteArray m_utf8;
};

// Qt's HTTP parser, with our own connections (see ConnectionGuard) and
// dispatch: every request goes to one handler, which never sees Qt's decoded
// routing.
//
// A reply leaves only when the gate lets it: the gate calls back with true
// once the data the reply was built on is stored, or false when storing it
// failed, which turns the reply into a 503. Meanwhile the main thread goes on
// with other requests; the client waits on its connection.
class HttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<Reply(const Request&)>;
    using Gate = std::function<void(std::function<void(bool stored)>)>;
    explicit HttpServer(Handler handler, Gate gate = {}, ConnectionLimits limits = {},
                        QObject* parent = nullptr);

    // The answer to a write the database could not take, now or at all.
    static Reply unavailable(const QString& message);

    // Listens on the address and port (0 picks a free one); returns the port
    // or 0 on failure.
    quint16 start(const QHostAddress& address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler m_handler;
    Gate m_gate;
    ConnectionLimits m_limits;
};
