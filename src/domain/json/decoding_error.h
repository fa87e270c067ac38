#pragma once

#include <QString>
#include <stdexcept>

// A reply that is not the JSON it should be, or a record of the wrong shape.
class DecodingError : public std::runtime_error {
public:
    explicit DecodingError(const QString& message) : std::runtime_error(message.toStdString()) {}
    // "Client: missing required key 'name'" style messages.
    static DecodingError missing(const char* record, const QString& key);
    static DecodingError wrongType(const char* record, const QString& key, const char* expected);
    // A list reply ("clients", "machines" …) that is not an array of objects.
    static DecodingError notAnArray(const char* list);
    static DecodingError notAnObject(const char* list);
};
