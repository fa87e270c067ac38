/*
 * Converts the weekly refill summaries between JSON and the nested structs, from the batch of
 * weeks down to a single item. Decoding is tolerant of missing members, which become empty texts,
 * zeros or empty lists, except that a day's missing client list stays missing. There are two ways
 * out: toJson builds a QJsonObject tree, while writeJson streams the same members to a
 * JsonTextWriter in a fixed order. Both recurse through the small array helpers, which call the
 * same method on the elements. A member therefore has to be added in three places, fromJson,
 * toJson and writeJson, under the same key.
 */
#include "domain/refills/refill_summary.h"

#include "domain/json/json_text_writer.h"
#include "domain/json/json_read.h"

#include <QJsonArray>

namespace {
// Record names handed to the json helpers together with the key being read.
constexpr const char* kItem = "RefillItem";
constexpr const char* kVisit = "MachineVisit";
constexpr const char* kClient = "ClientVisits";
constexpr const char* kDay = "DaySummary";
constexpr const char* kOperator = "OperatorSummary";
constexpr const char* kWeek = "DailySummaryResponse";
constexpr const char* kBatch = "DailySummaryBatchResponse";

// Only an absent optional turns into 0. The default cannot be told from a 0 that was sent, so
// these counters do not show whether the member was there.
int intOrZero(const QJsonObject& json, const char* record, QLatin1String key) {
    return json::optionalInt(json, record, key).value_or(0);
}

// An empty list gives an empty array, not null, and the order of the elements is kept.
template <typename T> QJsonArray toArray(const QList<T>& list) {
    QJsonArray array;
    for (const T& element : list)
        array.append(element.toJson());
    return array;
}

// Writes the key as well as the array, so callers must not call out.key() first. It needs an
// object already open on the writer.
template <typename T> void writeArray(JsonTextWriter& out, QLatin1String key, const QList<T>& list) {
    out.key(key);
    out.beginArray();
    for (const T& element : list)
        element.writeJson(out);
    out.endArray();
}
} // namespace

// ---- RefillItem ----

RefillItem RefillItem::fromJson(const QJsonObject& json) {
    RefillItem item;
    item.itemName = json::stringOrEmpty(json, kItem, QLatin1String("item_name"));
    // Read as a general number, not an integer, so a fraction such as 0.5 survives.
    item.quantity = json::optionalNumber(json, kItem, QLatin1String("quantity")).value_or(0.0);
    item.unit = json::stringOrEmpty(json, kItem, QLatin1String("unit"));
    return item;
}

// QJsonObject keeps its keys sorted, so the order written here is not the order that comes out;
// writeJson is the method that fixes the order.
QJsonObject RefillItem::toJson() const {
    return {{QLatin1String("item_name"), itemName},
            {QLatin1String("quantity"), quantity},
            {QLatin1String("unit"), unit}};
}

void RefillItem::writeJson(JsonTextWriter& out) const {
    out.beginObject();
    out.key(QLatin1String("item_name"));
    out.string(itemName);
    out.key(QLatin1String("quantity"));
    // Written as a real, matching the double it is read into, while the counters of the other
    // records go through integer().
    out.real(quantity);
    out.key(QLatin1String("unit"));
    out.string(unit);
    out.endObject();
}

// ---- MachineVisit ----

MachineVisit MachineVisit::fromJson(const QJsonObject& json) {
    MachineVisit visit;
    visit.visitId = json::stringOrEmpty(json, kVisit, QLatin1String("visit_id"));
    visit.machineSerial = json::stringOrEmpty(json, kVisit, QLatin1String("machine_serial"));
    visit.machineTypeName = json::stringOrEmpty(json, kVisit, QLatin1String("machine_type_name"));
    visit.locationDescription = json::stringOrEmpty(json, kVisit, QLatin1String("location_description"));
    visit.visitTime = json::stringOrEmpty(json, kVisit, QLatin1String("visit_time"));
    // The items are decoded as part of the visit, so an item that fails to decode fails the visit
    // and the records around it too.
    visit.items = json::objectList<RefillItem>(json, kVisit, QLatin1String("items"));
    return visit;
}

QJsonObject MachineVisit::toJson() const {
    return {{QLatin1String("visit_id"), visitId},
            {QLatin1String("machine_serial"), machineSerial},
            {QLatin1String("machine_type_name"), machineTypeName},
            {QLatin1String("location_description"), locationDescription},
            {QLatin1String("visit_time"), visitTime},
            {QLatin1String("items"), toArray(items)}};
}

// Keys and values alternate, and the begin and end calls must pair up, because nested records
// write into the same writer.
void MachineVisit::writeJson(JsonTextWriter& out) const {
    out.beginObject();
    out.key(QLatin1String("visit_id"));
    out.string(visitId);
    out.key(QLatin1String("machine_serial"));
    out.string(machineSerial);
    out.key(QLatin1String("machine_type_name"));
    out.string(machineTypeName);
    out.key(QLatin1String("location_description"));
    out.string(locationDescription);
    out.key(QLatin1String("visit_time"));
    out.string(visitTime);
    writeArray(out, QLatin1String("items"), items);
    out.endObject();
}

// ---- ClientVisits ----

ClientVisits ClientVisits::fromJson(const QJsonObject& json) {
    ClientVisits client;
    client.clientId = json::stringOrEmpty(json, kClient, QLatin1String("client_id"));
    client.clientName = json::stringOrEmpty(json, kClient, QLatin1String("client_name"));
    client.clientAddress = json::stringOrEmpty(json, kClient, QLatin1String("client_address"));
    // Taken from its own member, not counted from the visits. It can differ from the length of
    // that list, and the history's chip relies on this to show visits against the total.
    client.totalMachines = intOrZero(json, kClient, QLatin1String("total_machines"));
    client.visits = json::objectList<MachineVisit>(json, kClient, QLatin1String("visits"));
    return client;
}

QJsonObject ClientVisits::toJson() const {
    return {{QLatin1String("client_id"), clientId},
            {QLatin1String("client_name"), clientName},
            {QLatin1String("client_address"), clientAddress},
            {QLatin1String("total_machines"), totalMachines},
            {QLatin1String("visits"), toArray(visits)}};
}

// The visits are nested inside this object, so writeArray has to run before endObject.
void ClientVisits::writeJson(JsonTextWriter& out) const {
    out.beginObject();
    out.key(QLatin1String("client_id"));
    out.string(clientId);
    out.key(QLatin1String("client_name"));
    out.string(clientName);
    out.key(QLatin1String("client_address"));
    out.string(clientAddress);
    out.key(QLatin1String("total_machines"));
    out.integer(totalMachines);
    writeArray(out, QLatin1String("visits"), visits);
    out.endObject();
}

// ---- DaySummary ----

DaySummary DaySummary::fromJson(const QJsonObject& json) {
    DaySummary day;
    day.date = json::stringOrEmpty(json, kDay, QLatin1String("date"));
    day.dayOfWeek = intOrZero(json, kDay, QLatin1String("day_of_week"));
    day.plannedMachines = intOrZero(json, kDay, QLatin1String("planned_machines"));
    day.visitedMachines = intOrZero(json, kDay, QLatin1String("visited_machines"));
    const QJsonValue clients = json.value(QLatin1String("clients"));
    // Null and a missing member both leave the optional unset, while [] sets it to an empty list.
    // Calling objectList without this check would lose that difference, which operator== also
    // sees.
    if (!clients.isUndefined() && !clients.isNull())
        day.clients = json::objectList<ClientVisits>(json, kDay, QLatin1String("clients"));
    return day;
}

QJsonObject DaySummary::toJson() const {
    return {
        {QLatin1String("date"), date},
        {QLatin1String("day_of_week"), dayOfWeek},
        {QLatin1String("planned_machines"), plannedMachines},
        {QLatin1String("visited_machines"), visitedMachines},
        {QLatin1String("clients"), clients ? QJsonValue(toArray(*clients)) : QJsonValue(QJsonValue::Null)}};
}

void DaySummary::writeJson(JsonTextWriter& out) const {
    out.beginObject();
    out.key(QLatin1String("date"));
    out.string(date);
    out.key(QLatin1String("day_of_week"));
    out.integer(dayOfWeek);
    out.key(QLatin1String("planned_machines"));
    out.integer(plannedMachines);
    out.key(QLatin1String("visited_machines"));
    out.integer(visitedMachines);
    // An unset list is written as an explicit null, which fromJson reads back as unset, so storing
    // a week and loading it keeps the difference from an empty list.
    if (clients) {
        writeArray(out, QLatin1String("clients"), *clients);
    } else {
        out.key(QLatin1String("clients"));
        out.null();
    }
    out.endObject();
}

// ---- OperatorSummary ----

OperatorSummary OperatorSummary::fromJson(const QJsonObject& json) {
    OperatorSummary summary;
    summary.operatorId = json::stringOrEmpty(json, kOperator, QLatin1String("operator_id"));
    summary.operatorName = json::stringOrEmpty(json, kOperator, QLatin1String("operator_name"));
    // Days are kept in the order received; nothing here sorts them or fills in missing ones.
    summary.days = json::objectList<DaySummary>(json, kOperator, QLatin1String("days"));
    return summary;
}

QJsonObject OperatorSummary::toJson() const {
    return {{QLatin1String("operator_id"), operatorId},
            {QLatin1String("operator_name"), operatorName},
            {QLatin1String("days"), toArray(days)}};
}

// Called through writeArray by the week's writeJson; the days below it write themselves the same
// way.
void OperatorSummary::writeJson(JsonTextWriter& out) const {
    out.beginObject();
    out.key(QLatin1String("operator_id"));
    out.string(operatorId);
    out.key(QLatin1String("operator_name"));
    out.string(operatorName);
    writeArray(out, QLatin1String("days"), days);
    out.endObject();
}

// ---- DailySummaryResponse ----

DailySummaryResponse DailySummaryResponse::fromJson(const QJsonObject& json) {
    // Used for stored weeks as well as received ones: RefillsDatabase decodes its rows with this
    // method. Year and week number are not checked for range here, so a week without them decodes
    // as year 0, week 0.
    DailySummaryResponse week;
    week.year = intOrZero(json, kWeek, QLatin1String("year"));
    week.weekNumber = intOrZero(json, kWeek, QLatin1String("week_number"));
    week.weekStartDate = json::stringOrEmpty(json, kWeek, QLatin1String("week_start_date"));
    week.operators = json::objectList<OperatorSummary>(json, kWeek, QLatin1String("operators"));
    return week;
}

QJsonObject DailySummaryResponse::toJson() const {
    return {{QLatin1String("year"), year},
            {QLatin1String("week_number"), weekNumber},
            {QLatin1String("week_start_date"), weekStartDate},
            {QLatin1String("operators"), toArray(operators)}};
}

// Its output is what RefillsDatabase puts into data_json, so the keys must stay those fromJson
// reads. A renamed key would not raise an error for rows already stored; the member would quietly
// read as its default.
void DailySummaryResponse::writeJson(JsonTextWriter& out) const {
    out.beginObject();
    out.key(QLatin1String("year"));
    out.integer(year);
    out.key(QLatin1String("week_number"));
    out.integer(weekNumber);
    out.key(QLatin1String("week_start_date"));
    out.string(weekStartDate);
    writeArray(out, QLatin1String("operators"), operators);
    out.endObject();
}

// ---- DailySummaryBatchResponse ----

DailySummaryBatchResponse DailySummaryBatchResponse::fromJson(const QJsonObject& json) {
    // Aggregate initialisation fills `weeks` because it is the first member. The batch has no
    // writeJson, since weeks are stored one per row and not as a batch.
    return {json::objectList<DailySummaryResponse>(json, kBatch, QLatin1String("weeks"))};
}

QJsonObject DailySummaryBatchResponse::toJson() const {
    return {{QLatin1String("weeks"), toArray(weeks)}};
}
