#pragma once

#include "api_keys.h"
#include "http_server.h"
#include "store.h"

// Stand-in for the Tavo Korm activation server: pairing sessions that an
// administrator approves or rejects (or that approve themselves after a
// delay, for demos and tests), and the claim that issues an API key.
class ActivationServer {
public:
    struct Options {
        int autoApproveSeconds = -1; // < 0: only the admin page decides
        int sessionSeconds = 600;
        QString employeeName = QStringLiteral("Office Demo");
        QString companyId = QStringLiteral("company-sandbox");
    };
    ActivationServer(Store& store, ApiKeys& keys, Options options);

    Reply handle(const Request& request);
    void setPort(quint16 port) { m_port = port; }

private:
    Reply start(const Request& request);
    Reply status(const QString& sessionId);
    Reply claim(const Request& request, const QString& sessionId);
    Reply adminPage();
    Reply decide(const Request& request, const QString& sessionId, bool approve);
    // Applies expiry and auto-approval, which happen with the passing of time.
    PairingSession current(PairingSession session);
    PairingSession requireSession(const QString& sessionId);
    bool trustedAdminRequest(const Request& request) const;
    QString employeeIdFor(const QString& name) const;

    Store& m_store;
    ApiKeys& m_keys;
    Options m_options;
    QString m_adminToken; // guards the admin forms against cross-site posts
    quint16 m_port = 0;
};
