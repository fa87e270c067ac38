/*
 * Reads, writes and removes entries through a backend if one was given, otherwise through the
 * platform's keychain. On the keychain path each method sets up a job in its own coroutine frame,
 * starts it, awaits its finished signal and turns an error into SecureStoreError. A missing entry
 * is a normal outcome for read() and remove().
 */
#include "shared/utils/secure_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {
QString describe(const QKeychain::Job& job) {
    return QStringLiteral("Secure store unavailable: %1").arg(job.errorString());
}
} // namespace

QCoro::Task<std::optional<QString>> SecureStore::read(QString key) const {
    // A backend's exceptions pass through as they are, without being wrapped.
    if (m_backend)
        co_return co_await m_backend->read(m_service, key);
    QKeychain::ReadPasswordJob job(m_service);
    // Keychain jobs delete themselves when finished unless told not to. This one lives in the
    // coroutine's frame and is still read after the await, so it must not.
    job.setAutoDelete(false);
    job.setKey(key);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job.error() != QKeychain::NoError)
        throw SecureStoreError(describe(job));
    co_return job.textData();
}

QCoro::Task<> SecureStore::write(QString key, QString value) const {
    if (m_backend) {
        co_await m_backend->write(m_service, key, value);
        co_return;
    }
    QKeychain::WritePasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(value);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    // Unlike in the other two methods, no error code is let through here.
    if (job.error() != QKeychain::NoError)
        throw SecureStoreError(describe(job));
}

QCoro::Task<> SecureStore::remove(QString key) const {
    if (m_backend) {
        co_await m_backend->remove(m_service, key);
        co_return;
    }
    QKeychain::DeletePasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(key);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        throw SecureStoreError(describe(job));
}
