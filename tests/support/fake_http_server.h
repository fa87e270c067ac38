#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <functional>

// A real HTTP/1.1 server on an ephemeral loopback port that records every
// request byte for byte and answers through a handler the test sets.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;  // path and query exactly as sent (still encoded)
    QByteArray path;    // target without the query
    QByteArray query;   // without the '?'
    QList<QPair<QByteArray, QByteArray>> headers;  // names lower-cased, in order
    QByteArray body;
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

struct FakeResponse {
    FakeResponse(int status = 200, QByteArray body = {}, QByteArray contentType = "application/json")
        : status(status), body(std::move(body)), contentType(std::move(contentType)) {}
    int status;
    QByteArray body;
    QByteArray contentType;  // empty: no Content-Type header
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
};

class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const RecordedRequest&)>;
    explicit FakeHttpServer(QObject* parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl(const QString& path = {}) const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Answers every request with the same response.
    void respond(FakeResponse response);
    const QList<RecordedRequest>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived(const RecordedRequest& request);

private:
    void onConnection();
    QTcpServer m_server;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
};
