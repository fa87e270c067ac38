#pragma once

#include <QNetworkReply>
#include <QString>
#include <exception>

// A request that never got a whole HTTP reply: refused connection, unknown
// host, lost network, a reply cut short, or no reply within the time-out.
// The code says which; the text form carries the classic phrase of the
// cause ("Connection refused", "Failed host lookup", "Network is
// unreachable", "No route to host", "Connection timed out") so the status
// views can tell a down server from a missing network by the text alone.
class TransportError : public std::exception {
public:
    TransportError(QNetworkReply::NetworkError code, const QString& detail, const QString& host = {});
    // The request was aborted because whoever awaited it is gone (its task
    // scope ended): no failure of the network, and nothing to show.
    static TransportError abandoned(const QString& host);

    QNetworkReply::NetworkError code() const { return m_code; }
    // No reply arrived within the request's time-out.
    bool isTimeout() const;
    bool isAbandoned() const { return m_abandoned; }
    QString toString() const { return m_what; }
    const char* what() const noexcept override { return m_whatUtf8.constData(); }

private:
    QNetworkReply::NetworkError m_code;
    bool m_abandoned = false;
    QString m_what;
    QByteArray m_whatUtf8;
};
