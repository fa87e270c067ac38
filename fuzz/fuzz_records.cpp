// Every record decoder over any JSON: as one object, and as a list reply.
// Decoding may refuse the input with DecodingError, never anything else.
#include "domain/api/api_service.h"
#include "domain/bin/bin_records.h"
#include "domain/clients/client.h"
#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/configuration/machine_type.h"
#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"
#include "domain/json/decoding_error.h"
#include "domain/json/list_decoding.h"
#include "domain/machines/machine.h"
#include "domain/operators/operator.h"
#include "domain/refills/refill_summary.h"
#include "domain/routes/route_model.h"

#include <QJsonDocument>
#include <cstdint>

namespace {

// An object goes to the record's own fromJson, anything else to the list decoder. DecodingError is
// caught here, per type, so one refusal does not keep the remaining types from seeing the same
// value.
template <typename T> void decode(const QJsonValue& value) {
    try {
        if (value.isObject())
            (void)T::fromJson(value.toObject());
        else
            (void)ApiService::decodeList<T>(value);
    } catch (const DecodingError&) {
    }
}

// The comma fold calls decode once per type, from left to right.
template <typename... T> void decodeAll(const QJsonValue& value) {
    (decode<T>(value), ...);
}

// The simdjson decoders of the large lists, over the raw bytes.
template <typename T> void decodeFast(QList<T> (*fast)(const QByteArray&), const QByteArray& bytes) {
    // Only DecodingError counts as a refusal; another exception leaves the target and stops the
    // fuzzer.
    try {
        (void)fast(bytes);
    } catch (const DecodingError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // fromRawData wraps the fuzzer's buffer without copying, so these bytes must not be kept
    // beyond this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    decodeFast(json::decodeClientList, bytes);
    decodeFast(json::decodeMachineList, bytes);
    decodeFast(json::decodeRouteList, bytes);
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Input that does not parse, such as a lone "{", gives an empty array, so the list decoders
    // then run on zero entries.
    const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    decodeAll<Category, Item, MachineType, VisitDefinition, Zone, Client, ClientLocation, Machine, Operator,
              RouteModel, VanStockItem, DailySummaryResponse, DailySummaryBatchResponse, BinItem,
              SyncStatusEntry>(value);
    return 0;
}
