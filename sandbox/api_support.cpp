/*
 * Turns request bodies and arguments into checked values, guards access to records and matches
 * paths to handlers. A body passes through parseBody(), which checks its syntax and every text in
 * it, before objectBody() or arrayBody() hands it out; the member readers then check one value
 * each. Failures are thrown as HttpError with a message that names the member or record, so
 * handlers can use the results without testing them again.
 */
#include "api_support.h"

#include <QJsonDocument>
#include <algorithm>
#include <cmath>

// This and the two helpers below always throw. Callers depend on it: requireRecord(), for one,
// dereferences its optional right after notFound().
void badRequest(const QString& message) {
    throw HttpError(400, message);
}
void notFound(const QString& message) {
    throw HttpError(404, message);
}
void conflict(const QString& message) {
    throw HttpError(409, message);
}

namespace {

QString quoted(const QString& key) {
    return QLatin1Char('\'') + key + QLatin1Char('\'');
}

QString named(const QString& member) {
    // The name is empty for texts outside any object, such as the items of a top-level array.
    return member.isEmpty() ? QStringLiteral("a text of the body") : quoted(member);
}

// Code points: a pair of surrogates is one character.
qsizetype characters(const QString& text) {
    // Subtracting the low surrogates counts each pair once: a letter and an emoji take 3 units, 1
    // of them a low surrogate, which makes 2 characters. This holds only for valid UTF-16, so
    // checkText() tests that first.
    return text.size() -
           std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

void checkText(const QString& text, const QString& what) {
    // "\ud800" parses, but is no text: it cannot be stored as UTF-8, nor named again.
    if (!QStringView(text).isValidUtf16())
        badRequest(what + QStringLiteral(" is not valid UTF-8 text"));
    // There are never more characters than UTF-16 units, so the text is only walked when its unit
    // count exceeds the limit.
    if (text.size() > kMaxTextLength && characters(text) > kMaxTextLength)
        badRequest(what + QStringLiteral(" is longer than %1 characters").arg(kMaxTextLength));
}

// Every text of a body, member names included, named by the member that holds it.
void checkTexts(const QJsonValue& value, const QString& member) {
    // Array items keep the name of the member that holds the array, so a bad text in {"tags":
    // ["x"]} is reported as 'tags'. Numbers, booleans and nulls need no check.
    if (value.isString()) {
        checkText(value.toString(), named(member));
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            checkTexts(item, member);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            checkText(it.key(), QStringLiteral("a member name"));
            checkTexts(it.value(), it.key());
        }
    }
}

QJsonDocument parseBody(const Request& request) {
    // An empty or blank body is caught first, to give a clearer message than the parser's.
    if (request.body.trimmed().isEmpty())
        badRequest(QStringLiteral("the request needs a JSON body"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError)
        badRequest(
            QStringLiteral("malformed JSON at offset %1: %2").arg(error.offset).arg(error.errorString()));
    checkTexts(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), QString());
    return document;
}

} // namespace

QJsonObject objectBody(const Request& request) {
    const QJsonDocument document = parseBody(request);
    // The kind is tested after parsing, so malformed JSON is reported as such and not as a wrong
    // kind of body.
    if (!document.isObject())
        badRequest(QStringLiteral("the body must be a JSON object"));
    return document.object();
}

// A null member removes the stored one and an absent member leaves it alone: {a: 1, b: 2} updated
// with {b: null, c: 3} gives {a: 1, c: 3}. Nested objects are replaced whole, not merged.
QJsonObject mergedUpdate(const QJsonObject& stored, const QJsonObject& body) {
    QJsonObject merged = stored;
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        if (it.value().isNull())
            merged.remove(it.key());
        else
            merged.insert(it.key(), it.value());
    }
    return merged;
}

QJsonArray arrayBody(const Request& request) {
    const QJsonDocument document = parseBody(request);
    if (!document.isArray())
        badRequest(QStringLiteral("the body must be a JSON array"));
    return document.array();
}

QString requiredString(const QJsonObject& body, const QString& key, bool allowEmpty) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        badRequest(quoted(key) + QStringLiteral(" is required"));
    if (!value.isString())
        badRequest(quoted(key) + QStringLiteral(" must be a string"));
    // Blanks alone count as empty, but the text is returned untrimmed, so a caller that wants no
    // outer spaces must remove them.
    if (!allowEmpty && value.toString().trimmed().isEmpty())
        badRequest(quoted(key) + QStringLiteral(" must not be empty"));
    return value.toString();
}

// Absent and null both give no value, while an empty string is returned as a value, so callers can
// tell the two apart.
std::optional<QString> optionalString(const QJsonObject& body, const QString& key) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        badRequest(quoted(key) + QStringLiteral(" must be a string or null"));
    return value.toString();
}

double requiredNumber(const QJsonObject& body, const QString& key) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        badRequest(quoted(key) + QStringLiteral(" is required"));
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        badRequest(quoted(key) + QStringLiteral(" must be a number"));
    return value.toDouble();
}

std::optional<double> optionalNumber(const QJsonObject& body, const QString& key) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        badRequest(quoted(key) + QStringLiteral(" must be a number or null"));
    return value.toDouble();
}

bool isInteger(const QJsonValue& value) {
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // JSON numbers arrive as doubles, so 3.0 passes and 3.5 does not. The accepted range is
    // -2147483647 to 2147483647, within int, so the toInt() calls that follow this check return
    // the exact value and not their default.
    return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483648.0;
}

int requiredInteger(const QJsonObject& body, const QString& key) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        badRequest(quoted(key) + QStringLiteral(" is required"));
    if (!isInteger(value))
        badRequest(quoted(key) + QStringLiteral(" must be an integer"));
    return value.toInt();
}

std::optional<int> optionalInteger(const QJsonObject& body, const QString& key) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!isInteger(value))
        badRequest(quoted(key) + QStringLiteral(" must be an integer or null"));
    return value.toInt();
}

std::optional<QJsonArray> optionalArray(const QJsonObject& body, const QString& key) {
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray())
        badRequest(quoted(key) + QStringLiteral(" must be an array or null"));
    return value.toArray();
}

int integerArgument(const QString& text, const QString& what) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // toInt() alone would let " 7" and "+7" through, so these spellings are refused here. Text
    // that is no number or overflows int leaves ok false.
    if (!ok || text.trimmed() != text || text.startsWith(QLatin1Char('+')))
        badRequest(QStringLiteral("%1 must be a decimal integer, got '%2'").arg(what, text));
    return value;
}

QJsonObject recordJson(const Record& record) {
    // Works on a copy; the deletion time is added for the reply and does not enter the record's
    // data.
    QJsonObject out = record.data;
    if (record.isDeleted())
        out.insert(QStringLiteral("deleted_at"), record.deletedAt);
    return out;
}

Record requireRecord(const Store& store, const QString& kind, const QString& id, const QString& what) {
    std::optional<Record> record = store.find(kind, id);
    if (!record)
        notFound(QStringLiteral("%1 '%2' not found").arg(what, id));
    return *record;
}

// An unknown record gives 404 from requireRecord(), and one in the bin gives 409, since restoring
// it would let the request succeed.
Record requireLive(const Store& store, const QString& kind, const QString& id, const QString& what) {
    Record record = requireRecord(store, kind, id, what);
    if (record.isDeleted())
        conflict(QStringLiteral("%1 '%2' is in the bin; restore it first").arg(what, id));
    return record;
}

void requireReference(const Store& store, const QString& kind, const std::optional<QString>& id,
                      const QString& member) {
    // An absent or empty id means no reference and passes.
    if (!id || id->isEmpty())
        return;
    // The reserved ids are accepted without a lookup, each only for its own kind.
    if ((kind == kinds::zones && *id == reservedZone) || (kind == kinds::visits && *id == reservedVisit))
        return;
    // Answers 400 rather than 404, because the unknown id is in the body and not in the path.
    if (!store.exists(kind, *id))
        badRequest(QStringLiteral("'%1' names an unknown record '%2'").arg(member, *id));
}

// A record in the bin still occupies its id, so it blocks creation as a live one does; only the
// message differs.
void refuseExisting(const Store& store, const QString& kind, const QString& id, const QString& what) {
    std::optional<Record> existing = store.find(kind, id);
    if (!existing)
        return;
    if (existing->isDeleted())
        conflict(QStringLiteral("%1 '%2' already exists (in the bin)").arg(what, id));
    conflict(QStringLiteral("%1 '%2' already exists").arg(what, id));
}

void ApiRouter::add(const QByteArray& method, const QString& pattern, RouteHandler handler, bool cacheable,
                    QStringList queryKeys) {
    // The pattern is split once here, and empty parts are dropped, so leading and trailing slashes
    // do not matter. match() then compares segment by segment.
    m_entries.append({method, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::move(handler), cacheable,
                      std::move(queryKeys)});
}

// The first entry that fits both path and method wins, so a literal pattern must be added before a
// "*" pattern that would cover it. The handler pointer refers into m_entries and may dangle if
// add() is called while the result is in use.
ApiRouter::Match ApiRouter::match(const QByteArray& method, const QStringList& segments) const {
    Match result;
    for (const Entry& entry : m_entries) {
        if (entry.pattern.size() != segments.size())
            continue;
        RouteArgs args;
        bool ok = true;
        for (qsizetype i = 0; i < segments.size() && ok; ++i) {
            // A "*" takes exactly one segment, and the values are collected from left to right.
            if (entry.pattern[i] == QLatin1String("*"))
                args.values.append(segments[i]);
            else
                ok = entry.pattern[i] == segments[i];
        }
        if (!ok)
            continue;
        if (entry.method == method) {
            result.handler = &entry.handler;
            result.args = args;
            result.cacheable = entry.cacheable;
            result.queryKeys = entry.queryKeys;
            return result;
        }
        // The path fits but the method does not. When no handler is found, a filled list therefore
        // means a wrong method and an empty one an unknown path.
        result.allowed.append(QString::fromLatin1(entry.method));
    }
    return result;
}
