/*
 * Issues, checks and revokes API keys that are looked up by digest. accepts() hashes the presented
 * key, finds its entry and now and then writes the time of use, while issue(), allow() and
 * revoke() change the store and leave the transaction to their caller.
 */
#include "api_keys.h"

#include "shared/utils/clock.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {
constexpr qint64 kLastUseStep = 60; // seconds
}

QByteArray ApiKeys::digest(const QByteArray& key) {
    return QCryptographicHash::hash(key, QCryptographicHash::Sha256);
}

// The length must be a multiple of 4, as the buffer is filled in 32-bit words and a remainder
// would stay uninitialized. 32 bytes give 43 characters.
QString ApiKeys::randomToken(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    // The system generator: keys and claim tokens must not be predictable.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString ApiKeys::publicId(const QByteArray& hash) {
    // Hashing the digest again under a prefix and keeping 16 hex digits gives an id from which the
    // digest cannot be computed.
    return QString::fromLatin1(digest("tavo-key-id:" + hash).toHex().left(16));
}

bool ApiKeys::accepts(const QByteArray& key) {
    if (key.isEmpty())
        return false;
    const QByteArray hash = digest(key);
    const ApiKey* known = m_store.apiKey(hash);
    if (!known)
        return false;
    const QDateTime now = Clock::now().toUTC();
    const QDateTime last = QDateTime::fromString(known->lastUsedAt, Qt::ISODateWithMs);
    // After a use stored at 12:00:00, requests up to 12:00:59 write nothing and one at 12:01:00
    // does. A failed write does not refuse the key.
    if (!last.isValid() || last.secsTo(now) >= kLastUseStep) {
        try {
            Transaction transaction(m_store);
            m_store.setKeyLastUse(hash, isoUtc(now));
            transaction.commit();
        } catch (const StoreBusy&) {
            // The file is behind: this use is noted by a later request.
        }
    }
    return true;
}

QString ApiKeys::issue(const QString& employeeId, const QString& employeeName) {
    const QString key = QStringLiteral("tpk_") + randomToken(32);
    m_store.putApiKey(digest(key.toUtf8()), employeeId, employeeName);
    return key;
}

void ApiKeys::allow(const QByteArray& key, const QString& employeeName) {
    m_store.putApiKey(digest(key), QStringLiteral("emp-sandbox"), employeeName);
}

QList<ApiKeys::Holder> ApiKeys::holders() const {
    QList<Holder> out;
    for (const ApiKey& key : m_store.apiKeys())
        out.append({publicId(key.hash), key});
    return out;
}

bool ApiKeys::revoke(const QString& id) {
    for (const ApiKey& key : m_store.apiKeys())
        if (publicId(key.hash) == id) {
            m_store.removeApiKey(key.hash);
            return true;
        }
    return false;
}
