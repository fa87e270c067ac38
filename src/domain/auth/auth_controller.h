#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

class ApiService;

// The session: the employee this device belongs to, and logout. There is no
// user name or password; the device key held by ApiService is the credential.
class AuthController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString employeeName READ employeeName WRITE setEmployeeName NOTIFY employeeNameChanged)
public:
    explicit AuthController(ApiService* api, QObject* parent = nullptr);

    QString employeeName() const { return m_employeeName; }
    void setEmployeeName(const QString& name);

    // Registry hook: loads the employee name from the preferences.
    void onInit();

    // Forgets this device's key (secure store first) and employee, then asks
    // the ui for the activation screen (loggedOut). No server is contacted.
    // When the secure store refuses, its SecureStoreError propagates and
    // nothing is forgotten: the ui stays where it is and shows the failure.
    QCoro::Task<> logout();

Q_SIGNALS:
    void employeeNameChanged(const QString& name);
    // The ui answers with a fresh navigation stack on "/pairing".
    void loggedOut();

private:
    void loadEmployeeName();

    ApiService* m_api;
    QString m_employeeName;
};

// Preferences key of the employee name.
inline constexpr const char* kEmployeeNameKey = "employee_name";
