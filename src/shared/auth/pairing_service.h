#pragma once

#include "shared/auth/pairing_results.h"
#include "shared/auth/pairing_state.h"
#include "shared/net/http_transport.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// Runs the device pairing protocol of the Tavo Korm activation server: open
// a session, wait while an administrator approves its code, claim the
// credentials. Knows nothing of screens or storage. One object serves one
// pairing; a new attempt uses a new object.
class PairingService : public QObject {
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 2500;

    PairingService(QString baseUrl, QString appSlug, QObject* parent = nullptr);
    ~PairingService() override;

    QString baseUrl() const { return m_baseUrl; }
    QString appSlug() const { return m_appSlug; }
    PairingState state() const { return m_state; }
    // The current session, none before the start reply.
    const std::optional<PairingStartResult>& startResult() const { return m_startResult; }

    // Called synchronously with the new state on every state change.
    void setOnStateChanged(std::function<void(PairingState)> callback) {
        m_onStateChanged = std::move(callback);
    }

    // The whole protocol. Fails with PairingException (refused start or claim,
    // rejection, expiry, cancellation), TransportError or PairingFormatError.
    QCoro::Task<PairingClaimResult> performFullPairing();

    // Stops the pairing in progress: polling ends, the waiting
    // performFullPairing() fails with "Cancelled" without touching the state,
    // and the state returns to idle.
    void cancel();
    // Whether cancel() (or destruction) ended the current pairing.
    bool isCancelled() const;

    // How long each request (start, poll, claim) may wait for its reply;
    // from the preferences ("network/pairing_timeout_ms", 10 s by default).
    std::chrono::milliseconds requestTimeout() const { return m_transport.timeout(); }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_transport.setTimeout(timeout); }

private:
    struct Run;
    class OutcomeAwaiter;

    void setState(PairingState state);
    void stopPolling();
    QCoro::Task<QString> pollUntilResolved(std::shared_ptr<Run> run);
    static QCoro::Task<> pollOnce(std::shared_ptr<Run> run, HttpTransport transport, QUrl url, QDateTime expiry);
    QCoro::Task<PairingStartResult> startSession();
    QCoro::Task<PairingClaimResult> claim(PairingStartResult session);
    QUrl sessionUrl(const QString& sessionId, const char* action) const;

    QString m_baseUrl;
    QString m_appSlug;
    HttpTransport m_transport;
    PairingState m_state = PairingState::idle;
    std::function<void(PairingState)> m_onStateChanged;
    std::optional<PairingStartResult> m_startResult;
    QTimer* m_pollTimer = nullptr;
    std::shared_ptr<Run> m_run;
};
