#pragma once

#include "domain/json/decoding_error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <simdjson.h>

// The readers of json::Reader over a simdjson on-demand object, for the large
// list replies: same method names, same results, same DecodingError texts, so
// one `read` template per record serves both. Included by the records' .cpp
// files only: simdjson's header is large.
//
// A fault in the JSON text itself (not a record of the wrong shape) throws
// simdjson::simdjson_error. On-demand parsing checks only what it reads: the
// values of members no record asks for are skipped by their brackets alone,
// a key is matched as written (no escapes), and of a key given twice the
// first is read (QJsonDocument keeps the last).
namespace json {

class FastReader {
public:
    using Object = simdjson::ondemand::object;

    FastReader(Object object, const char* record) : m_object(object), m_record(record) {}

    QString string(const char* key) const;
    std::optional<QString> optString(const char* key) const;
    QString stringOrEmpty(const char* key) const { return optString(key).value_or(QString()); }
    double number(const char* key) const;
    std::optional<double> optNumber(const char* key) const;
    int integer(const char* key) const;
    std::optional<int> optInteger(const char* key) const;
    std::optional<bool> optBool(const char* key) const;
    QStringList strings(const char* key) const;
    // Each element read with T::read over a FastReader named T::jsonRecord.
    template <typename T> QList<T> objects(const char* key, bool lenient = false) const;

private:
    using Value = simdjson::ondemand::value;
    using Type = simdjson::ondemand::json_type;

    // The member's value, or none when absent or null (a null is checked
    // to be the whole literal).
    std::optional<Value> find(const char* key, bool* absent = nullptr) const;
    std::optional<Value> require(const char* key) const;
    [[noreturn]] void wrongType(const char* key, const char* expected) const;
    int toInt(Value value, const char* key) const;

    // On-demand objects move forward as they are read, behind this const face.
    mutable Object m_object;
    const char* m_record;
};

template <typename T> QList<T> FastReader::objects(const char* key, bool lenient) const {
    QList<T> out;
    std::optional<Value> value = find(key);
    if (!value)
        return out;
    if (value->type().value() != Type::array) {
        if (lenient)
            return out;
        wrongType(key, "an array");
    }
    // Named, not iterated as get_array().value(): that reference outlives its result.
    simdjson::ondemand::array array = value->get_array().value();
    for (auto element : array) {
        Value item = element.value();
        if (item.type().value() != Type::object)
            wrongType(key, "an array of objects");
        out.append(T::read(FastReader(item.get_object().value(), T::jsonRecord)));
    }
    return out;
}

} // namespace json
