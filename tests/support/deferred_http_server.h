#pragma once

#include "fake_http_server.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <functional>

class QTcpSocket;

// A loopback HTTP server that holds every reply back, so a test can tell
// requests issued together from requests issued one after the other.
//
// Automatic mode (the default): once no new request has arrived for the
// quiet period, every held request is answered, in arrival order, and those
// requests form one round. Requests started together all arrive before any of
// them is answered, so they share a round; a request that was only started
// after an earlier reply lands in a later round.
//
// Manual mode: nothing is answered until release() is called.
//
// The handler is asked when a request is answered, not when it arrives, so a
// stateful handler sees the writes of earlier rounds.
class DeferredHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const RecordedRequest&)>;
    using Filter = std::function<bool(const RecordedRequest&)>;

    explicit DeferredHttpServer(QObject* parent = nullptr);

    QString baseUrl(const QString& path = {}) const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // quietMs: how long without a new request before a round is answered.
    void setAutomatic(bool automatic, int quietMs = 150);

    // Every request, in arrival order.
    const QList<RecordedRequest>& requests() const { return m_requests; }
    // The answered requests, grouped by round, in order.
    const QList<QList<RecordedRequest>>& rounds() const { return m_rounds; }
    // Requests received and not answered yet, in arrival order.
    QList<RecordedRequest> held() const;

    // Answers the held requests the filter accepts (all without one) as one round.
    void release(const Filter& which = {});
    void clear();

Q_SIGNALS:
    // The client closed the connection of a held request before its answer.
    void abandoned(const RecordedRequest& request);

private:
    struct Pending {
        RecordedRequest request;
        QPointer<QTcpSocket> socket;
    };
    void onConnection();
    void answer(const Pending& pending);

    QTcpServer m_server;
    QTimer m_quiet;
    bool m_automatic = true;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
    QList<QList<RecordedRequest>> m_rounds;
    QList<Pending> m_held;
};
