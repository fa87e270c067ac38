#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

// The platform's credential store (Secret Service on Linux), one entry per key.
// Never falls back to storing secrets in clear.
class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Where the entries live. The platform's store by default; tests put a
// store of their own here to make it refuse an operation.
class SecureStoreBackend {
public:
    virtual ~SecureStoreBackend() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString service, QString key) = 0;
    virtual QCoro::Task<> write(QString service, QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString service, QString key) = 0;
};

class SecureStore {
public:
    explicit SecureStore(QString service = QStringLiteral("tavo_plin"),
                         std::shared_ptr<SecureStoreBackend> backend = nullptr)
        : m_service(std::move(service)), m_backend(std::move(backend)) {}

    // None when the entry does not exist; throws SecureStoreError otherwise.
    QCoro::Task<std::optional<QString>> read(QString key) const;
    QCoro::Task<> write(QString key, QString value) const;
    // Removing an absent entry is not an error.
    QCoro::Task<> remove(QString key) const;

private:
    QString m_service;
    std::shared_ptr<SecureStoreBackend> m_backend;
};
