/*
 * Turns the activation server's replies into typed results, or throws PairingFormatError. The
 * bytes of a body first become an object in parsePairingReply(); the fromJson() functions then
 * read such an object key by key through requiredString(), while pairingFinalStatus() takes the
 * bytes and does both steps itself.
 */
#include "shared/auth/pairing_results.h"

#include "shared/auth/pairing_exception.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {
// Names the record and the key only: a reply may carry secrets.
QString requiredString(const QJsonObject& json, const char* record, const char* key) {
    // An absent key reads as undefined and a JSON null as null; both count as missing. An empty
    // string passes.
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        throw PairingFormatError(
            QStringLiteral("%1: missing required key '%2'").arg(QLatin1String(record), QLatin1String(key)));
    // Without this check toString() would turn a number such as 42 into an empty string.
    if (!value.isString())
        throw PairingFormatError(
            QStringLiteral("%1: key '%2' is not a string").arg(QLatin1String(record), QLatin1String(key)));
    return value.toString();
}
} // namespace

QDateTime parseIsoInstant(const QString& text) {
    // Servers often send microseconds; Qt reads at most milliseconds.
    static const QRegularExpression fraction(QStringLiteral("(\\.\\d{3})\\d+"));
    QString normalised = text.trimmed();
    // Extra digits are cut, not rounded: "10:00:00.123987Z" becomes "10:00:00.123Z". Fractions of
    // up to three digits do not match and stay as they are.
    normalised.replace(fraction, QStringLiteral("\\1"));
    const QDateTime instant = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!instant.isValid())
        throw PairingFormatError(QStringLiteral("Invalid date-time: %1").arg(text));
    return instant;
}

PairingStartResult PairingStartResult::fromJson(const QJsonObject& json) {
    const char* record = "PairingStartResult";
    // The first bad key throws, so a partly filled result never reaches the caller.
    PairingStartResult result;
    result.sessionId = requiredString(json, record, "session_id");
    result.pairingCode = requiredString(json, record, "pairing_code");
    result.claimToken = requiredString(json, record, "claim_token");
    result.expiresAt = parseIsoInstant(requiredString(json, record, "expires_at"));
    return result;
}

PairingClaimResult PairingClaimResult::fromJson(const QJsonObject& json) {
    const char* record = "PairingClaimResult";
    PairingClaimResult result;
    result.employeeId = requiredString(json, record, "employee_id");
    result.employeeName = requiredString(json, record, "employee_name");
    result.apiKey = requiredString(json, record, "api_key");
    result.appSlug = requiredString(json, record, "app_slug");
    result.companyId = requiredString(json, record, "company_id");
    return result;
}

std::optional<QString> pairingFinalStatus(const QByteArray& body) {
    // A missing key gives an undefined value, which fails the string test below as well.
    const QJsonValue status = parsePairingReply(body, "status reply").value(QLatin1String("status"));
    if (!status.isString())
        throw PairingFormatError(QStringLiteral("status reply: key 'status' is not a string"));
    const QString value = status.toString();
    // The match is exact and case-sensitive: "approved" gives none, like a pending session, and
    // pollOnce() then leaves the outcome open for a later poll.
    if (value == QLatin1String("APPROVED") || value == QLatin1String("REJECTED") ||
        value == QLatin1String("EXPIRED"))
        return value;
    return std::nullopt;
}

QJsonObject parsePairingReply(const QByteArray& body, const char* what) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Checked before the shape, since a failed parse leaves a null document that would be reported
    // as a wrong type. The message holds the parser's description, not the body.
    if (error.error != QJsonParseError::NoError)
        throw PairingFormatError(QStringLiteral("FormatException: %1").arg(error.errorString()));
    // Valid JSON such as "[]" parses but has no keys to read.
    if (!doc.isObject())
        throw PairingFormatError(QStringLiteral("%1: expected a JSON object").arg(QLatin1String(what)));
    return doc.object();
}
