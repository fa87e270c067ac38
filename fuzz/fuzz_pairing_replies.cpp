// The activation server's replies: start, claim and status bodies.
#include "shared/auth/pairing_exception.h"
#include "shared/auth/pairing_results.h"

#include <cstdint>

// The same bytes go to three parsers, each in a try block of its own, so a format error in one
// does not skip the next. An exception of another type is left uncaught and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        (void)PairingStartResult::fromJson(parsePairingReply(body, "PairingStartResult"));
    } catch (const PairingFormatError&) {
    }
    try {
        (void)PairingClaimResult::fromJson(parsePairingReply(body, "PairingClaimResult"));
    } catch (const PairingFormatError&) {
    }
    try {
        (void)pairingFinalStatus(body);
    } catch (const PairingFormatError&) {
    }
    return 0;
}
