// A stored refill week read back from the local file, whatever it holds.
#include "domain/json/decoding_error.h"
#include "domain/refills/refills_database.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)RefillsDatabase::decodeStoredWeek(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const DecodingError&) {
    }
    return 0;
}
