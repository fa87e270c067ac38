#include "domain/auth/auth_controller.h"

#include "domain/api/api_service.h"

#include <QPointer>
#include <QSettings>

AuthController::AuthController(ApiService* api, QObject* parent) : QObject(parent), m_api(api) {}

void AuthController::setEmployeeName(const QString& name) {
    if (name == m_employeeName)
        return;
    m_employeeName = name;
    Q_EMIT employeeNameChanged(m_employeeName);
}

void AuthController::onInit() {
    loadEmployeeName();
}

void AuthController::loadEmployeeName() {
    const QSettings settings;
    setEmployeeName(settings.value(QLatin1String(kEmployeeNameKey)).toString());
}

QCoro::Task<> AuthController::logout() {
    QPointer<AuthController> self(this);
    // The key leaves the secure store first. Should the store refuse, the
    // failure propagates with the session untouched: key, employee name and
    // screen stay as they were, and the ui shows why.
    co_await m_api->clearApiKey();
    if (!self)
        co_return;
    {
        QSettings settings;
        settings.remove(QLatin1String(kEmployeeNameKey));
        settings.sync();
    }
    setEmployeeName(QString());
    Q_EMIT loggedOut();
}
