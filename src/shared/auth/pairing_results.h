#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// The start reply. The claim token proves this device opened the session:
// it stays in memory and is never logged, shown or stored.
struct PairingStartResult {
    QString sessionId;
    QString pairingCode;
    QString claimToken;
    QDateTime expiresAt;

    // Every member is required; throws PairingFormatError otherwise.
    static PairingStartResult fromJson(const QJsonObject& json);
};

// The claim reply: the device's credentials.
struct PairingClaimResult {
    QString employeeId;
    QString employeeName;
    QString apiKey;
    QString appSlug;
    QString companyId;

    // Every member is required; throws PairingFormatError otherwise.
    static PairingClaimResult fromJson(const QJsonObject& json);
};

// The JSON object of a reply named `what` in the error; throws
// PairingFormatError for text that is not one.
QJsonObject parsePairingReply(const QByteArray& body, const char* what);

// The final status a status reply announces ("APPROVED", "REJECTED" or
// "EXPIRED"), or none while the session is still pending (any other text).
// Throws PairingFormatError for a body that is not a status reply.
std::optional<QString> pairingFinalStatus(const QByteArray& body);

// Parses an ISO 8601 date-time; a trailing "Z" or offset is honoured, a
// text without one is local time. Throws PairingFormatError when invalid.
QDateTime parseIsoInstant(const QString& text);
