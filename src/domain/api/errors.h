#pragma once

#include "domain/json/decoding_error.h"
#include "shared/net/transport_error.h"

#include <QString>
#include <stdexcept>

// A reply the server refused. Its text form reaches users inside error notices.
class ApiException : public std::exception {
public:
    ApiException(int status, QString text);
    int status() const { return m_status; }
    const QString& text() const { return m_text; }
    // "ApiException: {status} - {text}"
    QString toString() const { return m_what; }
    const char* what() const noexcept override { return m_whatUtf8.constData(); }

private:
    int m_status;
    QString m_text;
    QString m_what;
    QByteArray m_whatUtf8;
};

// The text form of any exception, as the status views and notices show it.
QString errorText(const std::exception& error);
