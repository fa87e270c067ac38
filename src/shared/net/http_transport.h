#pragma once

#include "shared/net/transport_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

// One request as the services build it. Only the headers listed are ours;
// the HTTP stack adds its own defaults.
struct HttpRequest {
    QByteArray verb = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // None: no body at all. A write without a body still sends an empty one.
    std::optional<QByteArray> body;
};

// A whole HTTP reply, whatever its status: a 3xx or a 500 is an answer too.
struct HttpReply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// The one way this program speaks HTTP. A service keeps one transport for
// its whole life, so all of its requests share one network manager. Each
// request has a connection of its own, closed once its reply has been read
// (also on failure), unless the transport is told to keep connections. No
// redirect is followed (a 3xx is the reply), and every
// request has a transfer time-out: a server that accepts the connection and
// never answers fails as a TransportError instead of waiting for ever.
//
// Copies share the same manager. A request in flight holds the manager too,
// so the owner may be destroyed meanwhile: the request still ends, with its
// reply or its time-out, and touches nothing of the owner.
class HttpTransport {
public:
    // The time-out comes from the preferences key `timeoutSetting` when it
    // holds a positive number of milliseconds, otherwise `defaultTimeout`.
    enum class Connections { onePerRequest, kept };
    HttpTransport(const QString& timeoutSetting, std::chrono::milliseconds defaultTimeout,
                  Connections connections = Connections::onePerRequest);

    std::chrono::milliseconds timeout() const { return m_timeout; }
    // Applies to requests sent from now on.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Resolves with the reply, or throws TransportError when no whole reply
    // arrived (refused, unreachable, cut short, timed out). A request sent
    // while an abort set is ambient (a task scope's guard(), see
    // abort_set.h) belongs to it, and is aborted when that set is
    // cancelled: it then throws a TransportError that isAbandoned().
    QCoro::Task<HttpReply> send(HttpRequest request) const;

    // Preferences keys of the two time-outs, with their defaults.
    static constexpr const char* apiTimeoutSetting = "network/api_timeout_ms";
    static constexpr std::chrono::milliseconds apiTimeoutDefault{30000};
    static constexpr const char* pairingTimeoutSetting = "network/pairing_timeout_ms";
    static constexpr std::chrono::milliseconds pairingTimeoutDefault{10000};

private:
    std::shared_ptr<QNetworkAccessManager> m_manager;
    std::chrono::milliseconds m_timeout;
    Connections m_connections;
};
