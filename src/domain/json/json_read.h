#pragma once

#include "domain/json/decoding_error.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// Small readers that turn one member of a JSON object into a C++ value, so each
// record's fromJson reads as a list of its keys. "require" members must be
// present with their type; "optional" members treat absent and null alike.
// Every failure is a DecodingError naming the record and the key.
namespace json {

QString requireString(const QJsonObject& object, const char* record, QLatin1String key);
std::optional<QString> optionalString(const QJsonObject& object, const char* record, QLatin1String key);
// Absent or null gives the empty string.
QString stringOrEmpty(const QJsonObject& object, const char* record, QLatin1String key);

double requireNumber(const QJsonObject& object, const char* record, QLatin1String key);
std::optional<double> optionalNumber(const QJsonObject& object, const char* record, QLatin1String key);

// Integers: a JSON number without a fractional part, within the range of int.
int requireInt(const QJsonObject& object, const char* record, QLatin1String key);
std::optional<int> optionalInt(const QJsonObject& object, const char* record, QLatin1String key);

std::optional<bool> optionalBool(const QJsonObject& object, const char* record, QLatin1String key);

// An array of strings; absent or null gives an empty list.
QStringList stringList(const QJsonObject& object, const char* record, QLatin1String key);

// An array of objects, each decoded with T::fromJson; absent or null gives an
// empty list. With `lenient`, any value that is not an array also gives an
// empty list (elements must still be objects).
template <typename T>
QList<T> objectList(const QJsonObject& object, const char* record, QLatin1String key, bool lenient = false);

[[noreturn]] void throwWrongType(const char* record, QLatin1String key, const char* expected);

// The same readers bound to one object, so a record reads `r.string("name")`.
class Reader {
public:
    Reader(const QJsonObject& object, const char* record) : m_object(object), m_record(record) {}

    QString string(const char* key) const { return requireString(m_object, m_record, QLatin1String(key)); }
    std::optional<QString> optString(const char* key) const {
        return optionalString(m_object, m_record, QLatin1String(key));
    }
    QString stringOrEmpty(const char* key) const {
        return json::stringOrEmpty(m_object, m_record, QLatin1String(key));
    }
    double number(const char* key) const { return requireNumber(m_object, m_record, QLatin1String(key)); }
    std::optional<double> optNumber(const char* key) const {
        return optionalNumber(m_object, m_record, QLatin1String(key));
    }
    int integer(const char* key) const { return requireInt(m_object, m_record, QLatin1String(key)); }
    std::optional<int> optInteger(const char* key) const {
        return optionalInt(m_object, m_record, QLatin1String(key));
    }
    std::optional<bool> optBool(const char* key) const {
        return optionalBool(m_object, m_record, QLatin1String(key));
    }
    QStringList strings(const char* key) const { return stringList(m_object, m_record, QLatin1String(key)); }
    template <typename T> QList<T> objects(const char* key, bool lenient = false) const {
        return objectList<T>(m_object, m_record, QLatin1String(key), lenient);
    }
    QJsonValue value(const char* key) const { return m_object.value(QLatin1String(key)); }

private:
    const QJsonObject& m_object;
    const char* m_record;
};

// Writes JSON text with the members in the order they are added, and reals
// always as reals (3.0, never 3), as the server's other clients write them.
// The same members are also available as a QJsonObject.
class ObjectWriter {
public:
    ObjectWriter& add(const char* key, const QJsonValue& value);
    ObjectWriter& addString(const char* key, const QString& value) { return add(key, QJsonValue(value)); }
    ObjectWriter& addInt(const char* key, qint64 value) { return add(key, QJsonValue(value)); }
    ObjectWriter& addReal(const char* key, double value);
    ObjectWriter& addNull(const char* key) { return add(key, QJsonValue(QJsonValue::Null)); }
    // Only when set; an empty string is written.
    ObjectWriter& addIfSet(const char* key, const std::optional<QString>& value) {
        return value ? addString(key, *value) : *this;
    }
    ObjectWriter& addRealIfSet(const char* key, const std::optional<double>& value) {
        return value ? addReal(key, *value) : *this;
    }
    // Only when set and not empty.
    ObjectWriter& addIfNotEmpty(const char* key, const std::optional<QString>& value) {
        return value && !value->isEmpty() ? addString(key, *value) : *this;
    }
    // Always, null when not set.
    ObjectWriter& addStringOrNull(const char* key, const std::optional<QString>& value) {
        return value ? addString(key, *value) : addNull(key);
    }
    // A nested value whose text was written by another writer.
    ObjectWriter& addWritten(const char* key, const QJsonValue& value, const QByteArray& text);

    QJsonObject toObject() const;
    QByteArray toBytes() const;

private:
    struct Member {
        QLatin1String key;
        QJsonValue value;
        QByteArray text;
    };
    QList<Member> m_members;
};

// Compact JSON text of one value (scalars and null included).
QByteArray valueText(const QJsonValue& value);
// A real number as JSON text, with ".0" on whole numbers; null when not finite.
QByteArray realText(double value);
// A JSON array from texts already written.
QByteArray arrayText(const QList<QByteArray>& elements);

} // namespace json

template <typename T>
QList<T> json::objectList(const QJsonObject& object, const char* record, QLatin1String key, bool lenient) {
    const QJsonValue value = object.value(key);
    QList<T> out;
    if (value.isUndefined() || value.isNull())
        return out;
    if (!value.isArray()) {
        if (lenient)
            return out;
        throwWrongType(record, key, "an array");
    }
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            throwWrongType(record, key, "an array of objects");
        out.append(T::fromJson(element.toObject()));
    }
    return out;
}
