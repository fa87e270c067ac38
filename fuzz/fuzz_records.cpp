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
#include "domain/machines/machine.h"
#include "domain/operators/operator.h"
#include "domain/refills/refill_summary.h"
#include "domain/routes/route_model.h"

#include <QJsonDocument>
#include <cstdint>

namespace {

template <typename T> void decode(const QJsonValue& value) {
    try {
        if (value.isObject())
            (void)T::fromJson(value.toObject());
        else
            (void)ApiService::decodeList<T>(value);
    } catch (const DecodingError&) {
    }
}

template <typename... T> void decodeAll(const QJsonValue& value) {
    (decode<T>(value), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    decodeAll<Category, Item, MachineType, VisitDefinition, Zone, Client, ClientLocation, Machine, Operator,
              RouteModel, VanStockItem, DailySummaryResponse, DailySummaryBatchResponse, BinItem,
              SyncStatusEntry>(value);
    return 0;
}
