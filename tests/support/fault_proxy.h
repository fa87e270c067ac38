#pragma once

// Stands between the application and the reference server and fails one
// chosen request, to see what a multi-step write leaves behind when one of
// its steps goes wrong. The application opens one connection per request,
// so the proxy handles one request per connection.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

enum class Fault {
    none,
    refused,     // the server goes away: this request's connection is reset
                 // unanswered, and nobody listens until resume()
    serverError, // 500 with an error body; the server never sees the request
    garbage,     // the server did the work, the answer is not JSON
    cutShort,    // the server did the work, the answer stops half-way
    silent,      // the server did the work, the answer never comes
};
const char* faultName(Fault fault);

class FaultProxy : public QObject {
public:
    FaultProxy();
    // The reference server's product API address ("http://127.0.0.1:N/api").
    void setUpstream(const QString& apiUrl);
    QString apiUrl() const;

    // Counts requests from zero again and fails the `n`-th from now (1-based)
    // with `fault`; n = 0 fails none. Requests are numbered as they arrive,
    // as requestLines() lists them, every fault alike: connections are not
    // requests (the client may open one it never uses, or send a request on
    // one opened before this call).
    void arm(int n, Fault fault);
    int requests() const { return int(m_lines.size()); }
    // "VERB /path" of every request since arm().
    const QList<QByteArray>& requestLines() const { return m_lines; }
    // The body bytes of every reply passed on whole, since the proxy began:
    // what the application was sent.
    qint64 bodyBytes() const { return m_bodyBytes; }
    // Listens again after a refused request, and drops hanging connections.
    void resume();

private:
    void accept();
    void onRequest(QTcpSocket* client, const QByteArray& request);
    void forward(QTcpSocket* client, const QByteArray& request, Fault fault);

    QTcpServer m_server;
    quint16 m_port = 0;
    quint16 m_upstreamPort = 0;
    // A refused fault went off: every request is cut until resume().
    bool m_away = false;
    int m_failAt = 0;
    qint64 m_bodyBytes = 0;
    Fault m_fault = Fault::none;
    QList<QByteArray> m_lines;
    QList<QPointer<QTcpSocket>> m_hanging;
};
