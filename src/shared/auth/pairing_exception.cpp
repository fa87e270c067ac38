#include "shared/auth/pairing_exception.h"

PairingException::PairingException(QString message)
    : m_message(std::move(message)), m_whatUtf8(toString().toUtf8()) {}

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

PairingNetworkError::PairingNetworkError(QNetworkReply::NetworkError code, const QString& detail,
                                         const QString& host)
    : m_code(code), m_text(classicPhrase(code, detail, host)), m_whatUtf8(m_text.toUtf8()) {}
