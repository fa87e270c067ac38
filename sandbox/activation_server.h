#pragma once

#include "api_keys.h"
#include "http_server.h"
#include "store.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QTimer>

// Stand-in for the Tavo Korm activation server: pairing sessions that an
// administrator approves or rejects (or that approve themselves after a
// delay, for demos and tests), the claim that issues an API key, and the
// admin page that lists the paired devices and revokes their keys.
//
// Anyone who reaches the port may start a session, so starts are bounded:
// per peer and minute, and in sessions open at once (429 past either). A
// session is kept for its lifetime and as long again after it ends, so that
// a device still asking learns that it expired, then removed.
class ActivationServer {
public:
    struct Options {
        int autoApproveSeconds = -1; // < 0: only the admin page decides
        int sessionSeconds = 600;
        int startsPerPeerPerMinute = 10;
        int maxOpenSessions = 100; // pending, or approved and not yet claimed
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
    Reply revoke(const Request& request, const QString& keyId);
    bool validForm(const Request& request) const;
    // Refuses a start beyond the limits, or notes it.
    std::optional<Reply> limitStart(const Request& request);
    // Applies expiry to every session and removes those kept long enough.
    void sweep();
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
    QElapsedTimer m_uptime;
    QHash<QString, QList<qint64>> m_startsByPeer; // ms of m_uptime, the last minute's
    QTimer m_sweeper;
};
