/*
 * Turns parsed HTTP requests into Request values, runs the handler on them and writes the
 * serialised replies to the socket itself. handleRequest() first takes a ticket from the socket's
 * ConnectionGuard, then lets a refusal, a deferred reply or a gated reply end in the same send
 * function, which hands the ticket back with the bytes. Exceptions from the handler become JSON
 * error replies here. start() has to succeed first, since it binds the guarded listener that
 * delivers the connections.
 */
#include "http_server.h"

#include "guarded_tcp_server.h"
#include "store.h"

#include <QDebug>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>

QByteArray Request::header(const QByteArray& name) const {
    // Stored names are already lower-cased, so only the argument needs it. The first of several
    // equal headers wins, and a missing header looks the same as an empty one.
    const QByteArray lower = name.toLower();
    for (const auto& [key, value] : headers)
        if (key == lower)
            return value;
    return {};
}

QString Request::queryValue(const QString& key) const {
    // An absent key gives an empty string, as "?key=" does; hasQuery() tells the two apart.
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

namespace {

// Decodes strictly: an identifier that is not UTF-8 text (a lone surrogate,
// a stray byte) would be stored with a replacement character and could never
// be named again.
std::optional<QString> decodedText(const QString& percentEncoded) {
    // Percent decoding yields bytes, not characters: "%C3%A9" becomes two bytes and then one "é",
    // while "%FF" becomes a byte that fails below.
    const QByteArray bytes = QByteArray::fromPercentEncoding(percentEncoded.toUtf8());
    // Stateless makes a sequence cut off at the end, such as a lone "%C3", count as an error now
    // instead of being kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    // The conversion runs when the QString above is built, so the error flag means something only
    // after that line.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool queryIsText(const QUrlQuery& query) {
    // The items are taken still encoded, because Qt's own decoding would hide the bad bytes this
    // check looks for.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyEncoded))
        if (!decodedText(key) || !decodedText(value))
            return false;
    return true;
}

} // namespace

std::optional<QStringList> Request::splitPath(const QString& encodedPath) {
    QStringList out;
    const QStringList raw = encodedPath.split(QLatin1Char('/'));
    for (const QString& part : raw) {
        // Empty parts come from leading, doubled or trailing slashes, so "/api//x/" gives "api"
        // and "x".
        if (part.isEmpty())
            continue;
        std::optional<QString> segment = decodedText(part);
        if (!segment)
            return std::nullopt;
        out.append(*segment);
    }
    return out;
}

// A value that is neither array nor object, a plain string or number included, is sent as null.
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

// The body goes out as given under the default JSON content type, so the caller must pass finished
// JSON.
Reply Reply::rawJson(int status, QByteArray body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::error(int status, const QString& message) {
    return json(status, QJsonObject{{QStringLiteral("error"), message}});
}

// what() returns a pointer into m_utf8, which therefore lives in the exception. It is built from
// m_message after the move and so must stay declared after it.
HttpError::HttpError(int status, QString message)
    : m_status(status), m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

HttpServer::HttpServer(Handler handler, Gate gate, ConnectionLimits limits, QObject* parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)), m_gate(std::move(gate)), m_limits(limits) {}

Reply HttpServer::unavailable(const QString& message) {
    Reply reply = Reply::error(503, message);
    reply.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
    return reply;
}

quint16 HttpServer::start(const QHostAddress& address, quint16 port) {
    auto* server = new GuardedTcpServer(m_limits, this);
    if (!server->listen(address, port)) {
        delete server;
        return 0;
    }
    // Binding follows a successful listen(), and the port is read back because a request for port
    // 0 is settled only then.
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
    // Methods without a case share one name, so handlers cannot tell them apart.
    default:
        return "OTHER";
    }
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Clients go by the number, so a status missing from this table still works with the filler
    // phrase.
    default: return "Status";
    }
}

// The whole reply as bytes, written later than the request's own responder
// can be kept.
QByteArray serialise(const Reply& reply, bool withBody) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    // The length is that of the full body even when the body is left out, which is what a HEAD
    // reply has to announce.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    if (withBody)
        out += reply.body;
    return out;
}

} // namespace

bool HttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    Request req;
    req.method = methodName(request.method());
    const QUrl url = request.url();
    req.rawPath = url.path(QUrl::FullyEncoded);
    req.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    for (const auto& [name, value] : request.headers())
        req.headers.append({name.toLower(), value});
    req.body = request.body();
    req.peer = request.remoteAddress();
    // Handlers see HEAD as GET and need no route of their own for it; the flag makes send() drop
    // the body.
    const bool head = req.method == "HEAD";
    if (head)
        req.method = "GET";

    // Replies leave in the order of the requests, whichever is ready first:
    // the request's responder holds on to parser state Qt reuses for the
    // socket's next request, so the reply is written to the socket itself.
    ConnectionGuard* guard = ConnectionGuard::of(socket);
    // Taken before anything below can answer, so even a request refused at once keeps its place in
    // the order. The 0 is a filler that send() does not use without a guard.
    const quint64 ticket = guard ? guard->expectReply() : 0;
    // The function may run long after this call returns, when the connection may be gone. The
    // QPointers turn null once their objects are destroyed, so a late reply is dropped instead of
    // touching freed memory.
    auto send = [guard = QPointer<ConnectionGuard>(guard), socket = QPointer<QTcpSocket>(socket), ticket,
                 head](const Reply& reply) {
        if (guard)
            guard->sendReply(ticket, serialise(reply, !head));
        else if (socket && socket->state() == QAbstractSocket::ConnectedState)
            socket->write(serialise(reply, !head));
        // else the client left; what it sent is stored or undone all the same
    };

    std::optional<QStringList> segments = Request::splitPath(req.rawPath);
    if (!segments || !queryIsText(req.query)) {
        send(Reply::error(400, QStringLiteral("the path and query must be UTF-8 text")));
        // True tells Qt the request is taken; false would pass it on to missingHandler() for a
        // second answer.
        return true;
    }
    req.segments = std::move(*segments);

    Reply reply;
    bool busy = false;
    try {
        reply = m_handler(req);
    } catch (const HttpError& error) {
        // HttpError derives from std::exception, so its clause has to precede the general one or a
        // 404 would turn into a 500.
        reply = Reply::error(error.status(), error.message());
    } catch (const StoreBusy& error) {
        reply = unavailable(QString::fromUtf8(error.what()));
        busy = true;
    } catch (const std::exception& error) {
        qWarning().noquote() << "[Sandbox] internal error on" << req.method << req.rawPath << ":"
                             << error.what();
        reply = Reply::error(500, QStringLiteral("internal error: %1").arg(QString::fromUtf8(error.what())));
    }
    if (reply.later) {
        // A deferred reply skips the gate and gets its own copy of send, which it may call after
        // this function has returned.
        const auto later = std::move(reply.later);
        later(send);
    } else if (!m_gate || busy) {
        // A refusal for want of room in the queue shows no data and changed
        // none: it leaves at once, not after the queue it could not join.
        send(reply);
    } else {
        // The callback owns send and reply because the gate may keep it past this call. Error
        // replies wait here too, since a 404 or 409 can rest on a change not yet stored. On false
        // the prepared reply is discarded for a 503.
        m_gate([send = std::move(send), reply = std::move(reply)](bool stored) {
            send(stored ? reply
                        : unavailable(QStringLiteral("the database could not store the change; try again")));
        });
    }
    return true;
}

void HttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // Never called: handleRequest() takes every request.
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(QHttpServerResponder::StatusCode::NotFound);
}
