#include "shared/net/transport_error.h"

namespace {
// The phrases are those of the platform's socket layer; the status views
// read them, so they stay in English whatever the language of the program.
QString classicPhrase(QNetworkReply::NetworkError code, const QString& detail, const QString& host) {
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("SocketException: Connection refused (%1)").arg(detail);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("SocketException: Failed host lookup: '%1' (%2)").arg(host, detail);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("SocketException: Network is unreachable (%1)").arg(detail);
    // Short of an abandoned request, the transport cancels a request only
    // when its time-out runs out: the network answered, the server did not.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("SocketException: Connection timed out (%1)").arg(detail);
    default:
        break;
    }
    const QString lower = detail.toLower();
    if (lower.contains(QLatin1String("no route")))
        return QStringLiteral("SocketException: No route to host (%1)").arg(detail);
    if (lower.contains(QLatin1String("unreachable")))
        return QStringLiteral("SocketException: Network is unreachable (%1)").arg(detail);
    return QStringLiteral("ClientException: %1").arg(detail);
}
} // namespace

TransportError::TransportError(QNetworkReply::NetworkError code, const QString& detail, const QString& host)
    : m_code(code), m_what(classicPhrase(code, detail, host)), m_whatUtf8(m_what.toUtf8()) {}

TransportError TransportError::abandoned(const QString& host) {
    TransportError error(QNetworkReply::OperationCanceledError, {}, host);
    error.m_abandoned = true;
    error.m_what = QStringLiteral("ClientException: request to %1 abandoned: its owner is gone").arg(host);
    error.m_whatUtf8 = error.m_what.toUtf8();
    return error;
}

bool TransportError::isTimeout() const {
    return !m_abandoned &&
           (m_code == QNetworkReply::TimeoutError || m_code == QNetworkReply::OperationCanceledError);
}
