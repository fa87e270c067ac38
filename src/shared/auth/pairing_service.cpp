#include "shared/auth/pairing_service.h"

#include "shared/auth/pairing_exception.h"
#include "shared/auth/secret_masking.h"
#include "shared/utils/abort_set.h"
#include "shared/utils/clock.h"

#include <QDebug>
#include <QJsonDocument>
#include <coroutine>

// One pairing's shared bookkeeping. Coroutines keep it alive by value, so a
// poll reply or the start reply arriving after cancel() — or after the
// service is gone — only reads this and never the service itself.
struct PairingService::Run {
    bool cancelled = false;
    bool open = true; // performFullPairing() has not returned yet
    std::optional<QString> outcome;
    std::coroutine_handle<> waiter;

    // The first final status wins; later ones are ignored.
    void resolve(const QString& status) {
        if (outcome || cancelled)
            return;
        outcome = status;
        wake();
    }
    void wake() {
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

class PairingService::OutcomeAwaiter {
public:
    explicit OutcomeAwaiter(std::shared_ptr<Run> run) : m_run(std::move(run)) {}
    bool await_ready() const noexcept { return m_run->outcome.has_value() || m_run->cancelled; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { m_run->waiter = handle; }
    QString await_resume() const {
        if (m_run->cancelled)
            throw PairingException(QStringLiteral("Cancelled"));
        return *m_run->outcome;
    }

private:
    std::shared_ptr<Run> m_run;
};

namespace {
const QString kApproved = QStringLiteral("APPROVED");
const QString kRejected = QStringLiteral("REJECTED");
const QString kExpired = QStringLiteral("EXPIRED");

// A refused reply as the failure text shows it: whole, but without the
// credentials it may carry.
QString shownText(const HttpReply& reply) {
    return maskSecrets(QString::fromUtf8(reply.body));
}

// The status request carries no header of ours; the others send JSON.
QCoro::Task<HttpReply> sendRequest(const HttpTransport& transport, QUrl url, std::optional<QByteArray> jsonBody) {
    HttpRequest request;
    request.url = std::move(url);
    if (jsonBody) {
        request.verb = "POST";
        request.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
        request.body = std::move(jsonBody);
    }
    return transport.send(std::move(request));
}

QString errorTextOf(const std::exception& error) {
    if (const auto* pairing = dynamic_cast<const PairingException*>(&error))
        return pairing->toString();
    if (const auto* network = dynamic_cast<const TransportError*>(&error))
        return network->toString();
    return QString::fromUtf8(error.what());
}
} // namespace

PairingService::PairingService(QString baseUrl, QString appSlug, QObject* parent)
    : QObject(parent), m_baseUrl(std::move(baseUrl)), m_appSlug(std::move(appSlug)),
      m_transport(QLatin1String(HttpTransport::pairingTimeoutSetting), HttpTransport::pairingTimeoutDefault) {}

PairingService::~PairingService() {
    // A pairing still waiting ends with "Cancelled" rather than never.
    if (m_run && m_run->open && !m_run->cancelled) {
        m_run->cancelled = true;
        m_run->wake();
    }
}

void PairingService::setState(PairingState state) {
    m_state = state;
    if (m_onStateChanged)
        m_onStateChanged(state);
}

void PairingService::stopPolling() {
    if (!m_pollTimer)
        return;
    m_pollTimer->stop();
    // The last tick may still be on the stack.
    m_pollTimer->deleteLater();
    m_pollTimer = nullptr;
}

QUrl PairingService::sessionUrl(const QString& sessionId, const char* action) const {
    // The identifier comes from the server: kept to one path segment so it
    // cannot point the request at another resource.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(sessionId));
    return QUrl(m_baseUrl + QStringLiteral("/api/v1/pairing/sessions/") + encoded + QLatin1Char('/') +
                QLatin1String(action));
}

QCoro::Task<PairingStartResult> PairingService::startSession() {
    const QUrl url(m_baseUrl + QStringLiteral("/api/v1/pairing/sessions/start"));
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("app_slug"), m_appSlug}}).toJson(QJsonDocument::Compact);
    // Nothing below touches the service: it may be gone when the reply arrives.
    const HttpReply reply = co_await sendRequest(m_transport, url, body);
    if (reply.status != 201)
        throw PairingException(
            QStringLiteral("Failed to start pairing session: %1 %2").arg(reply.status).arg(shownText(reply)));
    co_return PairingStartResult::fromJson(parsePairingReply(reply.body, "PairingStartResult"));
}

QCoro::Task<PairingClaimResult> PairingService::claim(PairingStartResult session) {
    const QUrl url = sessionUrl(session.sessionId, "claim");
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("claim_token"), session.claimToken}})
                                .toJson(QJsonDocument::Compact);
    const HttpReply reply = co_await sendRequest(m_transport, url, body);
    if (reply.status != 200)
        throw PairingException(
            QStringLiteral("Failed to claim credentials: %1 %2").arg(reply.status).arg(shownText(reply)));
    co_return PairingClaimResult::fromJson(parsePairingReply(reply.body, "PairingClaimResult"));
}

QCoro::Task<QString> PairingService::pollUntilResolved(std::shared_ptr<Run> run) {
    const QUrl url = sessionUrl(m_startResult->sessionId, "status");
    const QDateTime expiry = m_startResult->expiresAt;
    // The polls the timer starts belong to whoever awaits the pairing, as
    // this first one does: they are aborted when it goes.
    auto launch = [run, transport = m_transport, url, expiry, owner = AbortSet::ambient()] {
        const AbortSet::Ambient ambient(owner);
        QCoro::Task<> detached = pollOnce(run, transport, url, expiry);
        Q_UNUSED(detached);
    };
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(pollIntervalMs);
    connect(m_pollTimer, &QTimer::timeout, this, launch);
    m_pollTimer->start();
    launch();
    co_return co_await OutcomeAwaiter(run);
}

// Polls are not serialised: a slow reply never holds back the next tick, and
// the first final status to arrive decides.
QCoro::Task<> PairingService::pollOnce(std::shared_ptr<Run> run, HttpTransport transport, QUrl url,
                                       QDateTime expiry) {
    if (run->outcome || run->cancelled)
        co_return;
    // The device clock decides: past the expiry instant no request is sent.
    if (Clock::now().toUTC() > expiry) {
        run->resolve(kExpired);
        co_return;
    }
    try {
        const HttpReply reply = co_await sendRequest(transport, url, std::nullopt);
        if (run->cancelled)
            co_return;
        if (reply.status != 200) {
            qInfo().noquote() << QStringLiteral("[PairingService] Poll error: %1").arg(reply.status);
            co_return;
        }
        if (const std::optional<QString> final = pairingFinalStatus(reply.body))
            run->resolve(*final);
    } catch (const std::exception& error) {
        const auto* network = dynamic_cast<const TransportError*>(&error);
        if (!run->cancelled && !(network && network->isAbandoned()))
            qInfo().noquote()
                << QStringLiteral("[PairingService] Poll exception: %1").arg(errorTextOf(error));
    }
}

QCoro::Task<PairingClaimResult> PairingService::performFullPairing() {
    if (m_run && m_run->open)
        throw std::logic_error("PairingService serves one pairing at a time");
    auto run = std::make_shared<Run>();
    m_run = run;
    const auto throwIfCancelled = [&run] {
        if (run->cancelled)
            throw PairingException(QStringLiteral("Cancelled"));
    };
    try {
        setState(PairingState::starting);
        throwIfCancelled();
        PairingStartResult session = co_await startSession();
        throwIfCancelled();
        m_startResult = session;
        setState(PairingState::waitingApproval);
        throwIfCancelled();
        const QString outcome = co_await pollUntilResolved(run);
        throwIfCancelled();
        stopPolling();
        if (outcome == kApproved) {
            setState(PairingState::claiming);
            throwIfCancelled();
            PairingClaimResult credentials = co_await claim(session);
            throwIfCancelled();
            run->open = false;
            setState(PairingState::completed);
            co_return credentials;
        }
        if (outcome == kRejected) {
            setState(PairingState::rejected);
            throw PairingException(QStringLiteral("Session rejected by admin"));
        }
        setState(PairingState::expired);
        throw PairingException(QStringLiteral("Session expired"));
    } catch (...) {
        run->open = false;
        // Cancelled: the service may already be gone, and cancel() owns the state.
        if (!run->cancelled) {
            stopPolling();
            if (m_state != PairingState::rejected && m_state != PairingState::expired)
                setState(PairingState::error);
        }
        throw;
    }
}

bool PairingService::isCancelled() const {
    return m_run && m_run->cancelled;
}

void PairingService::cancel() {
    stopPolling();
    if (m_run && m_run->open && !m_run->cancelled) {
        m_run->cancelled = true;
        m_run->wake();
    }
    setState(PairingState::idle);
}
