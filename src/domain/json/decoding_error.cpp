/*
 * Builds the messages for JSON that cannot be decoded, each starting with the name of the record
 * or list concerned; the functions return the error and leave throwing to the caller.
 */
#include "domain/json/decoding_error.h"

DecodingError DecodingError::missing(const char* record, const QString& key) {
    return DecodingError(QStringLiteral("%1: missing required key '%2'").arg(QLatin1String(record), key));
}

DecodingError DecodingError::wrongType(const char* record, const QString& key, const char* expected) {
    // One arg call with all three values fills the places in a single pass, so a key containing
    // "%3" is not itself replaced, as it would be with chained calls.
    return DecodingError(QStringLiteral("%1: key '%2' is not %3").arg(QLatin1String(record), key,
                                                                       QLatin1String(expected)));
}

DecodingError DecodingError::notAnArray(const char* list) {
    return DecodingError(QStringLiteral("%1: expected a JSON array").arg(QLatin1String(list)));
}

DecodingError DecodingError::notAnObject(const char* list) {
    return DecodingError(QStringLiteral("%1: element is not a JSON object").arg(QLatin1String(list)));
}
