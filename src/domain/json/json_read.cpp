/*
 * Reads typed members out of a QJsonObject and writes objects back as JSON text. In reading, an
 * undefined QJsonValue stands for an absent key: the require functions throw for it, the optional
 * ones return nothing, and both then apply the same type test. In writing, ObjectWriter keeps each
 * member as a value and as finished text, so toObject and toBytes both work from one list. The
 * text is made when the member is added, which is how a real keeps its ".0" and the members keep
 * their order.
 */
#include "domain/json/json_read.h"

#include <QJsonDocument>
#include <charconv>
#include <cmath>
#include <limits>

namespace json {

namespace {
[[noreturn]] void throwMissing(const char* record, QLatin1String key) {
    throw DecodingError::missing(record, QString(key));
}

bool isAbsent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// A JSON number that is a whole number within the range of int.
std::optional<int> asInt(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Whole numbers pass however they were written, so 4.0 gives 4, while 4.5 and 2147483648 give
    // nothing. The range must be tested before the cast, which is undefined for a double outside
    // int.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}
} // namespace

void throwWrongType(const char* record, QLatin1String key, const char* expected) {
    throw DecodingError::wrongType(record, QString(key), expected);
}

QString requireString(const QJsonObject& object, const char* record, QLatin1String key) {
    const QJsonValue value = object.value(key);
    // Only an absent key counts as missing. A null goes on to the type test and is reported as the
    // wrong type.
    if (value.isUndefined())
        throwMissing(record, key);
    if (!value.isString())
        throwWrongType(record, key, "a string");
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject& object, const char* record, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        throwWrongType(record, key, "a string");
    return value.toString();
}

QString stringOrEmpty(const QJsonObject& object, const char* record, QLatin1String key) {
    // A present value of another type still throws; the empty string stands in for absent and null
    // only.
    return optionalString(object, record, key).value_or(QString());
}

double requireNumber(const QJsonObject& object, const char* record, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        throwMissing(record, key);
    if (!value.isDouble())
        throwWrongType(record, key, "a number");
    return value.toDouble();
}

std::optional<double> optionalNumber(const QJsonObject& object, const char* record, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        throwWrongType(record, key, "a number");
    return value.toDouble();
}

int requireInt(const QJsonObject& object, const char* record, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        throwMissing(record, key);
    // asInt gives nothing both for a value that is no number and for a number that is no int, so
    // "7" and 7.5 fail with the same message.
    const std::optional<int> number = asInt(value);
    if (!number)
        throwWrongType(record, key, "an integer");
    return *number;
}

std::optional<int> optionalInt(const QJsonObject& object, const char* record, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    const std::optional<int> number = asInt(value);
    if (!number)
        throwWrongType(record, key, "an integer");
    return number;
}

std::optional<bool> optionalBool(const QJsonObject& object, const char* record, QLatin1String key) {
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isBool())
        throwWrongType(record, key, "a boolean");
    return value.toBool();
}

QStringList stringList(const QJsonObject& object, const char* record, QLatin1String key) {
    const QJsonValue value = object.value(key);
    QStringList out;
    if (isAbsent(value))
        return out;
    if (!value.isArray())
        throwWrongType(record, key, "an array");
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        // One element of another type, null included, refuses the whole list rather than being
        // skipped.
        if (!element.isString())
            throwWrongType(record, key, "an array of strings");
        out.append(element.toString());
    }
    return out;
}

QByteArray valueText(const QJsonValue& value) {
    // QJsonDocument writes only arrays and objects: wrap, then unwrap.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the two brackets: 5 is written as [5] and comes back as 5.
    return text.mid(1, text.size() - 2);
}

QByteArray realText(double value) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters, so the buffer cannot run out. 3.0 comes out as 3 and gets its ".0"
    // below, 0.5 stays as it is, and 100000.0 comes out as 1e+05, already a real by its exponent.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QByteArray text(buffer, result.ptr - buffer);
    // The shortest form of a whole number has neither point nor exponent.
    if (!text.contains('.') && !text.contains('e') && !text.contains("inf") && !text.contains("nan"))
        text += ".0";
    return text;
}

QByteArray arrayText(const QList<QByteArray>& elements) {
    return '[' + elements.join(',') + ']';
}

ObjectWriter& ObjectWriter::add(const char* key, const QJsonValue& value) {
    // QLatin1String only points at the key, so the characters must live as long as the writer; a
    // string literal does.
    m_members.append({QLatin1String(key), value, valueText(value)});
    return *this;
}

ObjectWriter& ObjectWriter::addReal(const char* key, double value) {
    // The QJsonValue alone would not do for the text, as valueText writes a double of 3 without
    // the ".0".
    m_members.append({QLatin1String(key), QJsonValue(value), realText(value)});
    return *this;
}

ObjectWriter& ObjectWriter::addWritten(const char* key, const QJsonValue& value, const QByteArray& text) {
    // The text goes into toBytes unchecked, so it must be valid JSON for the same value that
    // toObject will give.
    m_members.append({QLatin1String(key), value, text});
    return *this;
}

QJsonObject ObjectWriter::toObject() const {
    QJsonObject object;
    // QJsonObject sorts its keys, so the order of adding survives only in toBytes. Of a key added
    // twice, the later value stays.
    for (const Member& member : m_members)
        object.insert(member.key, member.value);
    return object;
}

QByteArray ObjectWriter::toBytes() const {
    QByteArray out = "{";
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (i > 0)
            out += ',';
        // Passing the key through valueText gives it its quotes and any escapes. Adding a as the
        // integer 1 and b as the real 2 gives {"a":1,"b":2.0}.
        out += valueText(QJsonValue(QString(m_members[i].key)));
        out += ':';
        out += m_members[i].text;
    }
    out += '}';
    return out;
}

} // namespace json
