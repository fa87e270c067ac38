/*
 * Creates and checks bearer keys by digest: issue and allow store a hash and put it in a set in
 * memory, and accepts looks in that set before it asks the store.
 */
#include "api_keys.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

QByteArray ApiKeys::digest(const QByteArray& key) {
    return QCryptographicHash::hash(key, QCryptographicHash::Sha256);
}

// bytes must be a multiple of 4, since fillRange writes whole 32-bit words: 32 bytes are 8 words
// and give 43 characters without padding.
QString ApiKeys::randomToken(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    // The system generator: keys and claim tokens must not be predictable.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool ApiKeys::accepts(const QByteArray& key) const {
    if (key.isEmpty())
        return false;
    const QByteArray hash = digest(key);
    if (m_known.contains(hash))
        return true;
    if (!m_store.hasKeyHash(hash))
        return false;
    // Only hits are remembered, so an unknown key asks the store each time.
    m_known.insert(hash);
    return true;
}

QString ApiKeys::issue(const QString& employeeId, const QString& employeeName) {
    const QString key = QStringLiteral("tpk_") + randomToken(32);
    const QByteArray hash = digest(key.toUtf8());
    m_store.addKeyHash(hash, employeeId, employeeName);
    m_known.insert(hash);
    return key;
}

void ApiKeys::allow(const QByteArray& key, const QString& employeeName) {
    const QByteArray hash = digest(key);
    m_store.addKeyHash(hash, QStringLiteral("emp-sandbox"), employeeName);
    m_known.insert(hash);
}
