#pragma once

#include "shared/auth/pairing_service.h"
#include "shared/auth/pairing_state.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class ApiService;
class AuthController;

// Runs device activation for the "/pairing" route: one pairing attempt at a
// time, its progress as observable values, and on success the key stored
// and the employee remembered.
class PairingController : public QObject {
    Q_OBJECT
    Q_PROPERTY(PairingState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString pairingCode READ pairingCode NOTIFY pairingCodeChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // Invalid when there is no session yet.
    Q_PROPERTY(QDateTime expiry READ expiry NOTIFY expiryChanged)
public:
    static constexpr const char* appSlug = "tavo-plin";

    PairingController(ApiService* api, AuthController* auth, QObject* parent = nullptr);

    PairingState state() const { return m_state; }
    QString pairingCode() const { return m_pairingCode; }
    QString errorMessage() const { return m_errorMessage; }
    QDateTime expiry() const { return m_expiry; }
    PairingService* service() const { return m_service; }

    // One activation attempt against a new session. Never throws: a failure
    // ends in errorMessage() and state().
    QCoro::Task<> startPairing();

    // Registry hook, run when the "/pairing" route leaves the stack.
    void onClose();

Q_SIGNALS:
    void stateChanged(PairingState state);
    void pairingCodeChanged(const QString& code);
    void errorMessageChanged(const QString& message);
    void expiryChanged(const QDateTime& expiry);
    // Key and employee stored: the ui answers with a fresh stack on "/dashboard".
    void activated();

private:
    void setState(PairingState state);
    void setPairingCode(const QString& code);
    void setErrorMessage(const QString& message);
    void setExpiry(const QDateTime& expiry);
    void mirror(PairingService* service, PairingState state);

    ApiService* m_api;
    AuthController* m_auth;
    QPointer<PairingService> m_service;
    PairingState m_state = PairingState::idle;
    QString m_pairingCode;
    QString m_errorMessage;
    QDateTime m_expiry;
    // Last, so that it goes first: no coroutine resumes into a half-destroyed controller.
    TaskScope m_tasks;
};
