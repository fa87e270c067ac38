// A reply body as the API client reads it: decoded by the charset of its
// content type (first line of the input), parsed, and its error text taken.
#include "domain/api/api_service.h"
#include "domain/json/decoding_error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\n');
    const QByteArray contentType = split < 0 ? QByteArray() : input.left(split);
    const QByteArray body = split < 0 ? input : input.mid(split + 1);
    const QString text = ApiService::decodeText(body, contentType);
    (void)ApiService::errorTextOf(text);
    try {
        (void)ApiService::parseJson(text);
    } catch (const DecodingError&) {
    }
    return 0;
}
