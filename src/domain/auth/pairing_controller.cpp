#include "domain/auth/pairing_controller.h"

#include "domain/api/api_service.h"
#include "domain/api/errors.h"
#include "domain/app/environment.h"
#include "domain/auth/auth_controller.h"
#include "shared/auth/pairing_exception.h"

#include <QSettings>
#include <exception>
#include <optional>

namespace {
// What the error view shows: a pairing failure's own message, otherwise
// the failure's text form.
QString failureMessage(const std::exception& error) {
    if (const auto* pairing = dynamic_cast<const PairingException*>(&error))
        return pairing->message();
    return errorText(error);
}

// Stores the key and remembers the employee; on failure takes the employee
// back (without a stored key the device is not activated) and gives the
// error view's text. Touches no controller, so it may outlive one.
QCoro::Task<std::optional<QString>> storeCredentials(ApiService* api, AuthController* auth,
                                                     PairingClaimResult credentials) {
    {
        QSettings settings;
        settings.setValue(QLatin1String(kEmployeeNameKey), credentials.employeeName);
        settings.sync();
        // Preferences that cannot be written (a full disk, their file's place
        // taken) stop activation before the key is stored: the device would
        // otherwise come back activated without its employee.
        if (settings.status() != QSettings::NoError) {
            settings.remove(QLatin1String(kEmployeeNameKey));
            co_return PairingController::tr(
                "The preferences could not be saved, so the device was not activated.");
        }
    }
    try {
        co_await api->setApiKey(credentials.apiKey);
    } catch (const std::exception& error) {
        QSettings settings;
        settings.remove(QLatin1String(kEmployeeNameKey));
        settings.sync();
        co_return failureMessage(error);
    }
    auth->setEmployeeName(credentials.employeeName);
    co_return std::nullopt;
}
} // namespace

PairingController::PairingController(ApiService* api, AuthController* auth, QObject* parent)
    : QObject(parent), m_api(api), m_auth(auth) {}

void PairingController::setState(PairingState state) {
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void PairingController::setPairingCode(const QString& code) {
    if (code == m_pairingCode)
        return;
    m_pairingCode = code;
    Q_EMIT pairingCodeChanged(code);
}

void PairingController::setErrorMessage(const QString& message) {
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged(message);
}

void PairingController::setExpiry(const QDateTime& expiry) {
    if (expiry == m_expiry && expiry.isValid() == m_expiry.isValid())
        return;
    m_expiry = expiry;
    Q_EMIT expiryChanged(expiry);
}

void PairingController::mirror(PairingService* service, PairingState state) {
    // Code and expiry first: a view redrawing on the state finds them current.
    const auto& session = service->startResult();
    setPairingCode(session ? session->pairingCode : QString());
    setExpiry(session ? session->expiresAt : QDateTime());
    setState(state);
}

QCoro::Task<> PairingController::startPairing() {
    setErrorMessage(QString());

    if (m_service) {
        // A finished attempt; one still running (a second call) is cancelled
        // by its destruction and its outcome ignored.
        m_service->setOnStateChanged({});
        m_service->deleteLater();
    }
    auto* service = new PairingService(Environment::current().pairingUrl(), QLatin1String(appSlug), this);
    m_service = service;
    service->setOnStateChanged([this, service](PairingState state) { mirror(service, state); });

    std::optional<PairingClaimResult> credentials;
    QString failure;
    try {
        credentials = co_await m_tasks.guard([&] { return service->performFullPairing(); });
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        failure = failureMessage(error);
    }
    // A newer attempt or a closed route: this outcome no longer shows.
    if (m_service != service || service->isCancelled())
        co_return;
    if (!credentials) {
        setErrorMessage(failure);
        co_return;
    }

    // Stored to the end even if the route closes meanwhile, so the device is
    // never left half activated.
    const std::optional<QString> storeFailure =
        co_await m_tasks.guard(storeCredentials(m_api, m_auth, std::move(*credentials)));
    if (storeFailure) {
        if (m_service == service) {
            setErrorMessage(*storeFailure);
            setState(PairingState::error);
        }
        co_return;
    }
    Q_EMIT activated();
}

void PairingController::onClose() {
    if (m_service)
        m_service->cancel();
}
