/*
 * Builds the message of a refused reply and turns any exception into text for display.
 */
#include "domain/api/errors.h"

// m_what is built from the members, not from the moved-from `text`, so m_status and m_text must
// stay declared before it. The UTF-8 copy keeps the pointer from what() valid.
ApiException::ApiException(int status, QString text)
    : m_status(status), m_text(std::move(text)),
      m_what(QStringLiteral("ApiException: %1 - %2").arg(m_status).arg(m_text)), m_whatUtf8(m_what.toUtf8()) {}

QString errorText(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return api->toString();
    if (const auto* transport = dynamic_cast<const TransportError*>(&error))
        return transport->toString();
    return QString::fromUtf8(error.what());
}
