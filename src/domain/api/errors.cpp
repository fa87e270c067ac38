#include "domain/api/errors.h"

ApiException::ApiException(int status, QString text)
    : m_status(status), m_text(std::move(text)),
      m_what(QStringLiteral("ApiException: %1 - %2").arg(m_status).arg(m_text)), m_whatUtf8(m_what.toUtf8()) {}

namespace {
QString classicPhrase(QNetworkReply::NetworkError code, const QString& detail, const QString& host) {
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("SocketException: Connection refused (%1)").arg(detail);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("SocketException: Failed host lookup: '%1' (%2)").arg(host, detail);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("SocketException: Network is unreachable (%1)").arg(detail);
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

QString errorText(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return api->toString();
    if (const auto* transport = dynamic_cast<const TransportError*>(&error))
        return transport->toString();
    return QString::fromUtf8(error.what());
}
