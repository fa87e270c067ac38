/*
 * Talks to the web API: puts the base address and the stored key on each request, turns replies
 * into text or JSON and refusals into exceptions. init() has to finish first, since it sets
 * m_baseUrl and m_apiKey, which request() reads for every call. Replies pass through decodeText()
 * and, where JSON is expected, parseJson(). A status that is not accepted ends as ApiException, a
 * reply of the wrong shape as DecodingError.
 */
#include "domain/api/api_service.h"

#include "domain/app/environment.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QSettings>
#include <QStringDecoder>

namespace {
const QString kApiKeyEntry = QStringLiteral("api_key");

QString textOf(const HttpReply& reply) {
    return ApiService::decodeText(reply.body, reply.contentType);
}
} // namespace

ApiService::ApiService(SecureStore store, QObject* parent)
    : QObject(parent), m_store(std::move(store)),
      m_transport(QLatin1String(HttpTransport::apiTimeoutSetting), HttpTransport::apiTimeoutDefault) {}

// env is used only before the first co_await, so the reference need not outlive it. The flag is
// set before that too, so a second call is refused even while the first still waits.
QCoro::Task<ApiService*> ApiService::init(const Environment& env) {
    if (m_initialised)
        throw std::logic_error("ApiService::init called twice");
    m_initialised = true;
    m_baseUrl = env.apiUrl();
    // An address such as "example.com/api" is valid as a relative URL, hence the separate check
    // for a scheme.
    if (!QUrl(m_baseUrl, QUrl::StrictMode).isValid() || QUrl(m_baseUrl).scheme().isEmpty())
        throw std::invalid_argument("Invalid TAVO_PLIN_API_URL: " + m_baseUrl.toStdString());

    m_apiKey = co_await m_store.read(kApiKeyEntry);
    // An earlier installation kept the key in the preferences, in clear. It
    // moves to the secure store when that has none, and leaves the
    // preferences in every case: a copy left there by a move that was cut
    // short would otherwise stay in clear for good.
    QSettings settings;
    const QVariant legacy = settings.value(kApiKeyEntry);
    if (legacy.isValid() && legacy.typeId() == QMetaType::QString) {
        if (!m_apiKey) {
            const QString key = legacy.toString();
            // Stored before it is removed below: when the write throws, the preferences still hold
            // the key and the next start can try again.
            co_await m_store.write(kApiKeyEntry, key);
            m_apiKey = key;
        }
        settings.remove(kApiKeyEntry);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw std::runtime_error("Cannot remove the API key from the preferences");
    }
    co_return this;
}

QCoro::Task<> ApiService::setApiKey(QString key) {
    // Used only once stored: a key that the store refused would otherwise be
    // sent until the program quits, then be gone.
    co_await m_store.write(kApiKeyEntry, key);
    m_apiKey = key;
}

QCoro::Task<> ApiService::clearApiKey() {
    // The stored key goes first: when the store refuses, the device keeps
    // its key in memory too, rather than look logged out and come back
    // activated at the next start.
    QPointer<ApiService> self(this);
    // The object may be deleted while the removal is pending. This copy lives in the coroutine and
    // keeps the call independent of m_store; self tells afterwards whether members may still be
    // touched.
    SecureStore store = m_store;
    co_await store.remove(kApiKeyEntry);
    if (!self)
        co_return;
    m_apiKey.reset();
    QSettings settings;
    // A key left in the preferences would be moved back into the store by init() at the next
    // start.
    if (settings.contains(kApiKeyEntry)) {
        settings.remove(kApiKeyEntry);
        settings.sync();
    }
}

// Makes an argument fit one path segment: "a/b" becomes "a%2Fb" and adds no level to the path.
QString ApiService::encodeSegment(const QString& argument) {
    return QString::fromLatin1(QUrl::toPercentEncoding(argument));
}

namespace {
// The charset parameter of a Content-Type, unquoted; empty when none.
QByteArray charsetOf(const QList<QByteArray>& params) {
    QByteArray charset;
    // Item 0 is the MIME type itself. Of several charset parameters the last one wins.
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray param = params[i].trimmed();
        if (param.toLower().startsWith("charset="))
            charset = param.mid(8).trimmed().replace('"', "");
    }
    return charset;
}

bool isJsonMime(const QList<QByteArray>& params) {
    const QByteArray mime = params.value(0).trimmed().toLower();
    return mime == "application/json" || mime.endsWith("+json");
}
} // namespace

// Follows the choices of decodeText(): without a charset, JSON counts as UTF-8 and other types do
// not, being read as Latin-1. An unknown charset gives false.
bool ApiService::isUtf8Text(const QByteArray& contentType) {
    const QList<QByteArray> params = contentType.split(';');
    const QByteArray charset = charsetOf(params);
    if (charset.isEmpty())
        return isJsonMime(params);
    return QStringDecoder(charset.constData()).isValid() &&
           QStringConverter::encodingForName(charset.constData()) == QStringConverter::Utf8;
}

// Latin-1 is the fallback for an unknown charset, and for a missing one outside JSON, because it
// maps each byte to a character and cannot fail.
QString ApiService::decodeText(const QByteArray& body, const QByteArray& contentType) {
    const QList<QByteArray> params = contentType.split(';');
    const QByteArray charset = charsetOf(params);
    if (charset.isEmpty())
        return isJsonMime(params) ? QString::fromUtf8(body) : QString::fromLatin1(body);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return QString::fromLatin1(body);
    return decoder.decode(body);
}

QJsonValue ApiService::parseJson(const QString& text) {
    // QJsonDocument only holds arrays and objects; wrapping lets scalars and
    // null through while keeping the parser's own error messages.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    // The size check refuses what the brackets would let through: "1, 2" becomes an array of two,
    // and an empty text an array of none.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        throw DecodingError(QStringLiteral("FormatException: %1")
                                .arg(error.error != QJsonParseError::NoError
                                         ? error.errorString()
                                         : QStringLiteral("not one JSON value")));
    return doc.array().first();
}

// Finds the message for a refused GET. {"error":"x"} gives x, and an object whose error is missing
// or null gives "Unknown error". A body that is not a JSON object, or whose error is not a string,
// comes back whole.
QString ApiService::errorTextOf(const QString& body) {
    QJsonValue value;
    try {
        value = parseJson(body);
    } catch (const DecodingError&) {
        return body;
    }
    if (!value.isObject())
        return body;
    const QJsonValue error = value.toObject().value(QLatin1String("error"));
    if (error.isUndefined() || error.isNull())
        return QStringLiteral("Unknown error");
    if (!error.isString())
        return body;
    return error.toString();
}

// Parameters are taken by value because the coroutine may outlive the caller's temporaries. path
// is appended as text, so arguments in it must have gone through encodeSegment(): a raw "?" would
// start the query.
QCoro::Task<HttpReply> ApiService::request(QByteArray verb, QString path, QUrlQuery query,
                                           std::optional<QByteArray> body) {
    HttpRequest request;
    request.verb = verb;
    request.url = QUrl(m_baseUrl + path);
    if (!query.isEmpty())
        request.url.setQuery(query);
    request.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    request.body = std::move(body);
    // Read now: a key changed while this request is in flight does not apply to it.
    if (m_apiKey)
        request.headers.append(std::pair<QByteArray, QByteArray>("Authorization", "Bearer " + m_apiKey->toUtf8()));
    // Nothing of this object is used once the request is sent.
    co_return co_await m_transport.send(std::move(request));
}

// An empty reply counts as an empty object here, while parseJson() alone would throw.
QJsonValue ApiService::jsonOf(const HttpReply& reply) {
    const QString text = textOf(reply);
    if (text.isEmpty())
        return QJsonObject();
    return parseJson(text);
}

QCoro::Task<HttpReply> ApiService::getReply(QString path, QUrlQuery query) {
    HttpReply reply = co_await request("GET", path, query, std::nullopt);
    if (reply.status < 200 || reply.status > 299)
        throw ApiException(reply.status, errorTextOf(textOf(reply)));
    co_return reply;
}

QCoro::Task<QJsonValue> ApiService::getJson(QString path, QUrlQuery query) {
    co_return jsonOf(co_await getReply(path, query));
}

// Only the statuses listed in accepted pass, so a 204 throws unless it is listed. The exception
// carries the reply text as it came, not the extracted message that getReply() gives.
QCoro::Task<QString> ApiService::send(QByteArray verb, QString path, std::optional<QJsonObject> body,
                                      QList<int> accepted) {
    std::optional<QByteArray> bytes;
    if (body)
        bytes = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    const HttpReply reply = co_await request(verb, path, {}, bytes);
    if (!accepted.contains(reply.status))
        throw ApiException(reply.status, textOf(reply));
    co_return textOf(reply);
}

// Needs a body in the reply: an empty one makes parseJson() throw even when the status was
// accepted.
QCoro::Task<QJsonObject> ApiService::sendForObject(QByteArray verb, QString path,
                                                   std::optional<QJsonObject> body, QList<int> accepted) {
    const QJsonValue value = parseJson(co_await send(verb, path, body, accepted));
    if (!value.isObject())
        throw DecodingError(QStringLiteral("Expected a JSON object in the reply to %1 %2")
                                .arg(QString::fromLatin1(verb), path));
    co_return value.toObject();
}

QCoro::Task<> ApiService::sendWithConflictReason(QByteArray verb, QString path, int accepted,
                                                 QString conflictDefault) {
    co_await sendWithConflictReason(verb, path, std::nullopt, accepted, conflictDefault);
}

// For a body the caller has already serialised; the bytes go out as they are.
QCoro::Task<QString> ApiService::send(QByteArray verb, QString path, QByteArray body, QList<int> accepted) {
    const HttpReply reply = co_await request(verb, path, {}, body);
    if (!accepted.contains(reply.status))
        throw ApiException(reply.status, textOf(reply));
    co_return textOf(reply);
}

QCoro::Task<QJsonObject> ApiService::sendForObject(QByteArray verb, QString path, QByteArray body,
                                                   QList<int> accepted) {
    const QJsonValue value = parseJson(co_await send(verb, path, body, accepted));
    if (!value.isObject())
        throw DecodingError(QStringLiteral("Expected a JSON object in the reply to %1 %2")
                                .arg(QString::fromLatin1(verb), path));
    co_return value.toObject();
}

// Tells a conflict from other refusals. A 409 with {"error":"x"} throws ApiException with x, and
// one whose error is missing or null throws it with conflictDefault. A 409 that is not a JSON
// object, or whose error is not a string, throws DecodingError. Other statuses, a different 2xx
// included, throw ApiException with the raw text.
QCoro::Task<> ApiService::sendWithConflictReason(QByteArray verb, QString path,
                                                 std::optional<QByteArray> body, int accepted,
                                                 QString conflictDefault) {
    const HttpReply reply = co_await request(verb, path, {}, body);
    if (reply.status == accepted)
        co_return;
    if (reply.status == 409) {
        const QJsonValue value = parseJson(textOf(reply));
        if (!value.isObject())
            throw DecodingError(QStringLiteral("Expected a JSON object in the 409 reply to %1 %2")
                                    .arg(QString::fromLatin1(verb), path));
        const QJsonValue error = value.toObject().value(QLatin1String("error"));
        if (error.isUndefined() || error.isNull())
            throw ApiException(409, conflictDefault);
        if (!error.isString())
            throw DecodingError(QStringLiteral("Expected a string as \"error\" in the 409 reply to %1 %2")
                                    .arg(QString::fromLatin1(verb), path));
        throw ApiException(409, error.toString());
    }
    throw ApiException(reply.status, textOf(reply));
}
