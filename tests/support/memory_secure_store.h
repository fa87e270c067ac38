#pragma once

#include "shared/utils/secure_store.h"

#include <QHash>
#include <memory>

// A secure store held in memory that a test can make refuse its operations,
// as a locked or absent platform store would.
class MemorySecureStore : public SecureStoreBackend {
public:
    bool refuseRemove = false;
    QHash<QString, QString> entries; // "service/key" → value

    static QString refusal() { return QStringLiteral("Secure store unavailable: the keyring refused"); }

    QCoro::Task<std::optional<QString>> read(QString service, QString key) override {
        const auto it = entries.constFind(service + u'/' + key);
        co_return it == entries.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<> write(QString service, QString key, QString value) override {
        entries.insert(service + u'/' + key, value);
        co_return;
    }
    QCoro::Task<> remove(QString service, QString key) override {
        if (refuseRemove)
            throw SecureStoreError(refusal());
        entries.remove(service + u'/' + key);
        co_return;
    }
};

// A store on `backend`, under a service name of the tests.
inline SecureStore memoryStore(const std::shared_ptr<MemorySecureStore>& backend) {
    return SecureStore(QStringLiteral("tavo_plin_test"), backend);
}
