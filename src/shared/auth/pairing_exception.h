#pragma once

#include <QString>
#include <stdexcept>

// A pairing that ended without credentials: refused start or claim,
// rejection, expiry, cancellation. message() is what the activation screen shows.
class PairingException : public std::exception {
public:
    explicit PairingException(QString message);
    const QString& message() const { return m_message; }
    // "PairingException: {message}"
    QString toString() const { return QStringLiteral("PairingException: ") + m_message; }
    const char* what() const noexcept override { return m_whatUtf8.constData(); }

private:
    QString m_message;
    QByteArray m_whatUtf8;
};

// A reply of the activation server that is not the JSON record expected.
class PairingFormatError : public std::runtime_error {
public:
    explicit PairingFormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
