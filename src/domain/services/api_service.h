#pragma once

#include "domain/services/errors.h"
#include "shared/utils/secure_store.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QUrlQuery>
#include <optional>

class Environment;

// The only client of the product's REST API: one method per server
// operation, one request and one reply each, no cache, no retry.
//
// Operations of each area are implemented in api_service_<area>.cpp; keep the
// declarations below grouped by area.
class ApiService : public QObject {
    Q_OBJECT
public:
    explicit ApiService(SecureStore store = SecureStore(), QObject* parent = nullptr);

    // Reads the base URL from the environment and the key from the secure
    // store, moving a key that an earlier installation left in the preferences.
    // A second call throws std::logic_error.
    QCoro::Task<ApiService*> init(const Environment& env);

    QString baseUrl() const { return m_baseUrl; }
    bool hasApiKey() const { return m_apiKey.has_value() && !m_apiKey->isEmpty(); }
    QCoro::Task<> setApiKey(QString key);
    QCoro::Task<> clearApiKey();

    // Percent-encodes a path argument as one URI component, so that "/", "?"
    // or "#" inside an identifier cannot change the resource addressed.
    static QString encodeSegment(const QString& argument);

    // Decodes a list reply: an array of objects, or null for an empty list.
    template <typename T>
    static QList<T> decodeList(const QJsonValue& value, const char* what = "list");

    // ---- Request core, shared by every operation ----
    // GET with the reply rules; returns the decoded JSON value (an empty
    // object for an empty 2xx body).
    QCoro::Task<QJsonValue> getJson(QString path, QUrlQuery query = {});
    // POST/PUT/DELETE that must answer exactly one of `accepted`; returns the body text.
    QCoro::Task<QString> send(QByteArray verb, QString path, std::optional<QJsonObject> body,
                              QList<int> accepted);
    // Same, decoding the reply body as a JSON object (create operations).
    QCoro::Task<QJsonObject> sendForObject(QByteArray verb, QString path, std::optional<QJsonObject> body,
                                           QList<int> accepted);
    // DELETE refused with 409 carries the reason in "error" (default "Sync incomplete").
    QCoro::Task<> sendWithConflictReason(QByteArray verb, QString path, int accepted,
                                         QString conflictDefault = QStringLiteral("Sync incomplete"));

    // Error text of a refused GET: the "error" string member, "Unknown
    // error" for an object without one, otherwise the whole body.
    static QString errorTextOf(const QString& body);
    // Reply text decoded by its charset (JSON without one → UTF-8, else Latin-1).
    static QString decodeText(const QByteArray& body, const QByteArray& contentType);
    // Parses any JSON value, scalars and null included; throws DecodingError.
    static QJsonValue parseJson(const QString& text);

    // ---- Operations by area ----
    // -- catalogue: categories, items, machine types, visit definitions, zones --
    // -- clients, locations, machines, operators --
    // -- routes and van stock --
    // -- refill summaries --
    // -- bin and device synchronisation --

private:
    struct Reply {
        int status = 0;
        QByteArray contentType;
        QByteArray body;
        QString text() const { return decodeText(body, contentType); }
    };
    QCoro::Task<Reply> request(QByteArray verb, QString path, QUrlQuery query, std::optional<QByteArray> body);

    SecureStore m_store;
    QString m_baseUrl;
    bool m_initialised = false;
    std::optional<QString> m_apiKey;
};

template <typename T>
QList<T> ApiService::decodeList(const QJsonValue& value, const char* what) {
    QList<T> out;
    if (value.isNull())
        return out;
    if (!value.isArray())
        throw DecodingError(QStringLiteral("%1: expected a JSON array").arg(QLatin1String(what)));
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            throw DecodingError(QStringLiteral("%1: element is not a JSON object").arg(QLatin1String(what)));
        out.append(T::fromJson(element.toObject()));
    }
    return out;
}
