#pragma once

#include "store.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The bearer keys the product API accepts. Only their SHA-256 digests are
// kept, in memory and in the database; a key is shown once, to the device
// that claims it. A revoked key is forgotten at once: its next request is
// refused.
class ApiKeys {
public:
    explicit ApiKeys(Store& store) : m_store(store) {}

    // Whether the key is in use; a use is stored once a minute at most, so
    // that reads do not each wait for a write.
    bool accepts(const QByteArray& key);
    // Issues a new random key for an employee and returns it in clear.
    QString issue(const QString& employeeId, const QString& employeeName);
    // Accepts a key chosen by the operator of the sandbox (tests, benchmarks).
    void allow(const QByteArray& key, const QString& employeeName);

    // A key as the admin page shows it: `id` names it in forms and can be
    // shown, as it is neither the key nor its digest.
    struct Holder {
        QString id;
        ApiKey key;
    };
    QList<Holder> holders() const; // oldest first
    // Within the caller's transaction; false when no key has this id.
    bool revoke(const QString& id);

    static QByteArray digest(const QByteArray& key);
    static QString randomToken(int bytes);

private:
    static QString publicId(const QByteArray& hash);

    Store& m_store;
};
