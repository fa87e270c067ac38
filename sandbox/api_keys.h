#pragma once

#include "store.h"

#include <QByteArray>
#include <QSet>
#include <QString>

// The bearer keys the product API accepts. Only their SHA-256 digests are
// kept, in memory and in the database; a key is shown once, to the device
// that claims it.
class ApiKeys {
public:
    explicit ApiKeys(Store& store) : m_store(store) {}

    bool accepts(const QByteArray& key) const;
    // Issues a new random key for an employee and returns it in clear.
    QString issue(const QString& employeeId, const QString& employeeName);
    // Accepts a key chosen by the operator of the sandbox (tests, benchmarks).
    void allow(const QByteArray& key, const QString& employeeName);

    static QByteArray digest(const QByteArray& key);
    static QString randomToken(int bytes);

private:
    Store& m_store;
    mutable QSet<QByteArray> m_known;
};
