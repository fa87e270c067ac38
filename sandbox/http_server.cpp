#include "http_server.h"

#include "body_limit.h"

#include <QDebug>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>

QByteArray Request::header(const QByteArray& name) const {
    const QByteArray lower = name.toLower();
    for (const auto& [key, value] : headers)
        if (key == lower)
            return value;
    return {};
}

QString Request::queryValue(const QString& key) const {
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

QStringList Request::splitPath(const QString& encodedPath) {
    QStringList out;
    const QStringList raw = encodedPath.split(QLatin1Char('/'));
    for (const QString& part : raw) {
        if (part.isEmpty())
            continue;
        out.append(QUrl::fromPercentEncoding(part.toUtf8()));
    }
    return out;
}

Reply Reply::json(int status, const QJsonValue& value) {
    Reply reply;
    reply.status = status;
    if (value.isArray())
        reply.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else if (value.isObject())
        reply.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else
        reply.body = "null";
    return reply;
}

Reply Reply::rawJson(int status, QByteArray body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::error(int status, const QString& message) {
    return json(status, QJsonObject{{QStringLiteral("error"), message}});
}

HttpError::HttpError(int status, QString message)
    : m_status(status), m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

HttpServer::HttpServer(Handler handler, QObject* parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)) {}

quint16 HttpServer::start(const QHostAddress& address, quint16 port) {
    auto* server = new BodyLimitedTcpServer(BodyLimitedTcpServer::defaultMaxBodyBytes, this);
    if (!server->listen(address, port)) {
        delete server;
        return 0;
    }
    bind(server);
    return server->serverPort();
}

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

void writeReply(const QHttpServerRequest& request, QHttpServerResponder& responder, const Reply& reply,
                bool withBody) {
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    Q_UNUSED(request);
    if (withBody)
        responder.writeBody(reply.body);
    else
        responder.writeBody(QByteArray());
}

} // namespace

bool HttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    Request req;
    req.method = methodName(request.method());
    const QUrl url = request.url();
    req.rawPath = url.path(QUrl::FullyEncoded);
    req.segments = Request::splitPath(req.rawPath);
    req.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    for (const auto& [name, value] : request.headers())
        req.headers.append({name.toLower(), value});
    req.body = request.body();
    req.peer = request.remoteAddress();
    const bool head = req.method == "HEAD";
    if (head)
        req.method = "GET";

    Reply reply;
    try {
        reply = m_handler(req);
    } catch (const HttpError& error) {
        reply = Reply::error(error.status(), error.message());
    } catch (const std::exception& error) {
        qWarning().noquote() << "[Sandbox] internal error on" << req.method << req.rawPath << ":"
                             << error.what();
        reply = Reply::error(500, QStringLiteral("internal error: %1").arg(QString::fromUtf8(error.what())));
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    writeReply(request, responder, reply, !head);
    return true;
}

void HttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    writeReply(request, responder, Reply::error(404, QStringLiteral("no such endpoint")), true);
}
