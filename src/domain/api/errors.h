#pragma once

#include "domain/json/decoding_error.h"

#include <QNetworkReply>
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

// The request never got an HTTP reply. The text form carries the classic
// phrase of the cause ("Connection refused", "Failed host lookup", …) so the
// status views can tell a down server from a missing network.
class TransportError : public std::exception {
public:
    TransportError(QNetworkReply::NetworkError code, const QString& detail, const QString& host = {});
    QNetworkReply::NetworkError code() const { return m_code; }
    QString toString() const { return m_what; }
    const char* what() const noexcept override { return m_whatUtf8.constData(); }

private:
    QNetworkReply::NetworkError m_code;
    QString m_what;
    QByteArray m_whatUtf8;
};

// The text form of any exception, as the status views and notices show it.
QString errorText(const std::exception& error);
