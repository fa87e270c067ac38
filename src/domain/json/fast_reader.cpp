/*
 * Turns the members of one simdjson on-demand object into Qt and C++ values, looked up by key. The
 * typed methods go through find, directly for optional members or by way of require for mandatory
 * ones, then test the JSON type before they convert. A member of the wrong shape thus ends as a
 * DecodingError, while faulty text comes out of value() as a simdjson_error. Lookups move the
 * shared m_object along, so each method finishes with its value before another key is looked up.
 */
#include "domain/json/fast_reader.h"

#include <cmath>
#include <limits>

namespace json {

namespace {
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
} // namespace

std::optional<FastReader::Value> FastReader::find(const char* key, bool* absent) const {
    Value value;
    const simdjson::error_code error = m_object.find_field_unordered(key).get(value);
    // Set before the early returns, because an absent key and a null both come back as nullopt and
    // require must tell them apart.
    if (absent)
        *absent = error == simdjson::NO_SUCH_FIELD;
    if (error == simdjson::NO_SUCH_FIELD)
        return std::nullopt;
    // Other errors mean faulty text, which must not pass for a missing member.
    if (error)
        throw simdjson::simdjson_error(error);
    if (value.type().value() == Type::null) {
        // type() looks at the first letter only.
        if (!value.is_null().value())
            throw simdjson::simdjson_error(simdjson::N_ATOM_ERROR);
        return std::nullopt;
    }
    return value;
}

// Present and not null; a null is there, just of the wrong type.
std::optional<FastReader::Value> FastReader::require(const char* key) const {
    bool absent = false;
    std::optional<Value> value = find(key, &absent);
    if (absent)
        throw DecodingError::missing(m_record, QString::fromLatin1(key));
    return value;
}

// Does not return, so callers can read the value straight after their type test without an else
// branch.
void FastReader::wrongType(const char* key, const char* expected) const {
    throw DecodingError::wrongType(m_record, QString::fromLatin1(key), expected);
}

// A JSON number that is a whole number within the range of int, as the Qt
// reader takes it: through a double.
int FastReader::toInt(Value value, const char* key) const {
    if (value.type().value() != Type::number)
        wrongType(key, "an integer");
    const double number = value.get_double().value();
    // trunc refuses 2.5, while 5.0 passes as 5. The bounds are tested on the double, since casting
    // a value outside int, such as 2147483648, is undefined behaviour.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        wrongType(key, "an integer");
    return static_cast<int>(number);
}

QString FastReader::string(const char* key) const {
    std::optional<Value> value = require(key);
    // An empty value here can only be a null, as require has already thrown for an absent key.
    if (!value || value->type().value() != Type::string)
        wrongType(key, "a string");
    // get_string gives a view into the parser's buffer; the QString is a copy that can outlive it.
    return toQString(value->get_string().value());
}

std::optional<QString> FastReader::optString(const char* key) const {
    std::optional<Value> value = find(key);
    if (!value)
        return std::nullopt;
    if (value->type().value() != Type::string)
        wrongType(key, "a string");
    return toQString(value->get_string().value());
}

double FastReader::number(const char* key) const {
    std::optional<Value> value = require(key);
    if (!value || value->type().value() != Type::number)
        wrongType(key, "a number");
    return value->get_double().value();
}

std::optional<double> FastReader::optNumber(const char* key) const {
    std::optional<Value> value = find(key);
    if (!value)
        return std::nullopt;
    if (value->type().value() != Type::number)
        wrongType(key, "a number");
    return value->get_double().value();
}

int FastReader::integer(const char* key) const {
    std::optional<Value> value = require(key);
    if (!value)
        wrongType(key, "an integer");
    return toInt(*value, key);
}

std::optional<int> FastReader::optInteger(const char* key) const {
    std::optional<Value> value = find(key);
    if (!value)
        return std::nullopt;
    // Being optional covers absent and null only: 2.5 or "7" still throws.
    return toInt(*value, key);
}

std::optional<bool> FastReader::optBool(const char* key) const {
    std::optional<Value> value = find(key);
    if (!value)
        return std::nullopt;
    if (value->type().value() != Type::boolean)
        wrongType(key, "a boolean");
    return value->get_bool().value();
}

QStringList FastReader::strings(const char* key) const {
    QStringList out;
    std::optional<Value> value = find(key);
    if (!value)
        return out;
    if (value->type().value() != Type::array)
        wrongType(key, "an array");
    // Named, not iterated as get_array().value(): that reference outlives its result.
    simdjson::ondemand::array array = value->get_array().value();
    // Elements are checked as they are reached, so ["a", 1] appends a and then throws, and the
    // partial list is lost with the exception.
    for (auto element : array) {
        Value item = element.value();
        if (item.type().value() != Type::string)
            wrongType(key, "an array of strings");
        out.append(toQString(item.get_string().value()));
    }
    return out;
}

} // namespace json
