#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

// The platform's credential store (Secret Service on Linux), one entry per key.
// Never falls back to storing secrets in clear.
class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class SecureStore {
public:
    explicit SecureStore(QString service = QStringLiteral("tavo_plin")) : m_service(std::move(service)) {}

    // None when the entry does not exist; throws SecureStoreError otherwise.
    QCoro::Task<std::optional<QString>> read(QString key) const;
    QCoro::Task<> write(QString key, QString value) const;
    // Removing an absent entry is not an error.
    QCoro::Task<> remove(QString key) const;

private:
    QString m_service;
};
