/*
 * Checks how records are decoded from JSON, written back and turned into request bodies. Table
 * rows hold wire text, which parse() turns into an object; roundTrip() then picks the record by
 * name, so a single test covers decoding and writing for many records, and another covers the
 * DecodingError messages. Request bodies go one way only: they are built in place and compared as
 * bytes and as objects. Bytes are compared exactly, so key order, omitted keys and the spelling of
 * numbers are all part of what is fixed here. The last tests check values derived from decoded
 * records, such as visit frequencies, default values and dates.
 */
#include "domain/bin/bin_records.h"
#include "domain/clients/client.h"
#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/configuration/machine_type.h"
#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"
#include "domain/machines/machine.h"
#include "domain/operators/operator.h"
#include "domain/routes/route_create.h"
#include "domain/routes/route_model.h"
#include "domain/json/json_read.h"
#include "shared/models/visit_frequency.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// Accepts only a JSON object at the top level. A fixture that is not one ends the whole run
// through qFatal, so a typing slip in a row cannot pass for a decoding error, which the rejection
// test would otherwise have to tell apart.
QJsonObject parse(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qFatal("bad fixture: %s", text.constData());
    return doc.object();
}

// Decodes with the record named `record` and writes it back as wire text.
QByteArray roundTrip(const QString& record, const QJsonObject& json) {
    // The names must match the "record" column of the data rows exactly. A DecodingError from
    // fromJson passes through uncaught, and the rejection test depends on that.
    if (record == u"Category")
        return Category::fromJson(json).toJsonBytes();
    if (record == u"Item")
        return Item::fromJson(json).toJsonBytes();
    if (record == u"MachineType")
        return MachineType::fromJson(json).toJsonBytes();
    if (record == u"VisitDefinition")
        return VisitDefinition::fromJson(json).toJsonBytes();
    if (record == u"Zone")
        return Zone::fromJson(json).toJsonBytes();
    if (record == u"Client")
        return Client::fromJson(json).toJsonBytes();
    if (record == u"ClientLocation")
        return ClientLocation::fromJson(json).toJsonBytes();
    if (record == u"Machine")
        return Machine::fromJson(json).toJsonBytes();
    if (record == u"Operator")
        return Operator::fromJson(json).toJsonBytes();
    if (record == u"RouteModel")
        return RouteModel::fromJson(json).toJsonBytes();
    if (record == u"VanStockItem")
        return VanStockItem::fromJson(json).toJsonBytes();
    // This record and the next are written through QJsonDocument, which sorts the keys by name.
    // That is why their expected texts are in alphabetical order while the other records follow an
    // order of their own.
    if (record == u"BinItem")
        return QJsonDocument(BinItem::fromJson(json).toJson()).toJson(QJsonDocument::Compact);
    if (record == u"SyncStatusEntry")
        return QJsonDocument(SyncStatusEntry::fromJson(json).toJson()).toJson(QJsonDocument::Compact);
    // qFatal does not return, so no value is needed after it.
    qFatal("unknown record");
}

// An empty argument leaves the key out altogether, which is a different case from passing the text
// "null".
QList<int> daysOf(const QByteArray& selectedDaysJson) {
    QJsonObject json = parse(R"({"visit_id":"v","type":"timesPerWeek"})");
    // parse() takes only objects, so the value is wrapped as {"v":...} and taken out again. This
    // allows bare numbers, strings and null to be tried as selected_days.
    if (!selectedDaysJson.isEmpty())
        json.insert(QLatin1String("selected_days"), parse("{\"v\":" + selectedDaysJson + "}").value("v"));
    return VisitDefinition::fromJson(json).selectedDays;
}
} // namespace

class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesAndWritesBack_data();
    void decodesAndWritesBack();
    void rejectsMissingOrMistypedMembers_data();
    void rejectsMissingOrMistypedMembers();
    void parsesSelectedDays_data();
    void parsesSelectedDays();
    void writesRequestBodies_data();
    void writesRequestBodies();
    void writesRealsAsReals_data();
    void writesRealsAsReals();
    void visitDefinitionBecomesFrequency();
    void binItemDefaults();
    void clientCountsAndDeletion_data();
    void clientCountsAndDeletion();
    void routeDatesAreParsed();
};

void TestRecords::decodesAndWritesBack_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("written");

    // The output order is id, name, icon, whatever the order of the input. A null deleted_at
    // counts as not deleted, and its key disappears when written.
    QTest::newRow("category, null bin marker omitted")
        << "Category"
        << QByteArray(
               R"({"category_icon":"🥤","category_id":"cat-a","category_name":"A","deleted_at":null})")
        << QByteArray(R"({"category_id":"cat-a","category_name":"A","category_icon":"🥤"})");
    // The marker is kept as text and written back unchanged; a bare date is accepted.
    QTest::newRow("category in the bin")
        << "Category"
        << QByteArray(
               R"({"category_id":"c","category_name":"A","category_icon":"x","deleted_at":"2026-01-02"})")
        << QByteArray(
               R"({"category_id":"c","category_name":"A","category_icon":"x","deleted_at":"2026-01-02"})");
    // The factor is a real number on the wire, so an integer 2 comes back as 2.0. An absent
    // category stays absent, as does a null one in the next row.
    QTest::newRow("item, integer factor, no category")
        << "Item" << QByteArray(R"({"item_id":"item-a","name":"A","unit":"kg","conversion_factor":2})")
        << QByteArray(R"({"item_id":"item-a","name":"A","unit":"kg","conversion_factor":2.0})");
    QTest::newRow("item, null category, real factor")
        << "Item"
        << QByteArray(R"({"item_id":"i","name":"A","category_id":null,"unit":"g","conversion_factor":0.25})")
        << QByteArray(R"({"item_id":"i","name":"A","unit":"g","conversion_factor":0.25})");
    QTest::newRow("item with category")
        << "Item"
        << QByteArray(R"({"item_id":"i","name":"A","category_id":"cat-b","unit":"g","conversion_factor":1})")
        << QByteArray(
               R"({"item_id":"i","name":"A","category_id":"cat-b","unit":"g","conversion_factor":1.0})");
    // An absent list and a null list, as in the next row, both decode to an empty one, and the
    // empty list is written out.
    QTest::newRow("machine type without item_ids")
        << "MachineType" << QByteArray(R"({"machine_type_id":"mt-a","name":"A"})")
        << QByteArray(R"({"machine_type_id":"mt-a","name":"A","item_ids":[]})");
    QTest::newRow("machine type with null item_ids")
        << "MachineType" << QByteArray(R"({"machine_type_id":"mt-a","name":"A","item_ids":null})")
        << QByteArray(R"({"machine_type_id":"mt-a","name":"A","item_ids":[]})");
    // The days may arrive as an array packed into a string; they are written as a proper array.
    // Here times_per_week is written as null when unset, unlike the optional members of most other
    // records, which are left out.
    QTest::newRow("visit definition, days as text, null times")
        << "VisitDefinition"
        << QByteArray(
               R"({"visit_id":"v1","type":"timesPerWeek","times_per_week":null,"selected_days":"[1,3]"})")
        << QByteArray(
               R"({"visit_id":"v1","type":"timesPerWeek","times_per_week":null,"selected_days":[1,3]})");
    QTest::newRow("visit definition without days")
        << "VisitDefinition" << QByteArray(R"({"visit_id":"v2","type":"twiceDaily"})")
        << QByteArray(R"({"visit_id":"v2","type":"twiceDaily","times_per_week":null,"selected_days":[]})");
    QTest::newRow("zone") << "Zone" << QByteArray(R"({"zone_id":"zone-a","name":"Nord"})")
                          << QByteArray(R"({"zone_id":"zone-a","name":"Nord"})");
    // machine_count is decoded but not written back, and neither is an absent locations list: an
    // empty list of locations gives no key at all, in contrast to the item_ids of a machine type.
    QTest::newRow("client, minimal: no locations key, counts not written")
        << "Client"
        << QByteArray(
               R"({"client_id":"client-a","name":"A","address":"1 rue","machine_count":4,"zone_id":null})")
        << QByteArray(R"({"client_id":"client-a","name":"A","address":"1 rue"})");
    // An empty phone is a value of its own and stays in the text; only null or absent members are
    // dropped. Both coordinates are reals, so 48 becomes 48.0 while 2.35 is unchanged.
    QTest::newRow("client, full: empty phone kept, integer latitude as real")
        << "Client"
        << QByteArray(R"({"client_id":"c","name":"A","address":"B","zone_id":"z","visit_id":"v","phone":"",)"
                      R"("email":"a@b.c","latitude":48,"longitude":2.35,)"
                      R"("locations":[{"location_id":"site:c:hall","client_id":"c","description":"Hall"}]})")
        << QByteArray(R"({"client_id":"c","name":"A","address":"B","zone_id":"z","visit_id":"v","phone":"",)"
                      R"("email":"a@b.c","latitude":48.0,"longitude":2.35,)"
                      R"("locations":[{"location_id":"site:c:hall","client_id":"c","description":"Hall"}]})");
    QTest::newRow("client with null locations")
        << "Client" << QByteArray(R"({"client_id":"c","name":"A","address":"B","locations":null})")
        << QByteArray(R"({"client_id":"c","name":"A","address":"B"})");
    QTest::newRow("machine, null type omitted")
        << "Machine" << QByteArray(R"({"serial_number":"SN1","machine_type_id":null,"client_id":"c"})")
        << QByteArray(R"({"serial_number":"SN1","client_id":"c"})");
    // The text of deleted_at passes through as given: "d" is no date, yet it is accepted and
    // written back.
    QTest::newRow("machine, every member")
        << "Machine"
        << QByteArray(R"({"serial_number":"uid:1","machine_type_id":"mt","client_id":"c","location_id":"l",)"
                      R"("pending_serial":"SN2","pending_since":"2026-01-01T00:00:00Z","deleted_at":"d"})")
        << QByteArray(R"({"serial_number":"uid:1","machine_type_id":"mt","client_id":"c","location_id":"l",)"
                      R"("pending_serial":"SN2","pending_since":"2026-01-01T00:00:00Z","deleted_at":"d"})");
    // Unknown keys are ignored when decoding and so are lost when writing.
    QTest::newRow("operator") << "Operator" << QByteArray(R"({"name":"Ana","employee_id":"e1","extra":1})")
                              << QByteArray(R"({"employee_id":"e1","name":"Ana"})");
    // The three lists of a route are written even when empty, while the unset operator and dates
    // are left out.
    QTest::newRow("route, minimal: empty lists, no operator")
        << "RouteModel" << QByteArray(R"({"company_id":"co","route_id":"r1","year":2026,"week_number":5})")
        << QByteArray(R"({"company_id":"co","route_id":"r1","year":2026,"week_number":5,)"
                      R"("client_ids":[],"machine_ids":[],"van_stock":[]})");
    QTest::newRow("route, null lists")
        << "RouteModel"
        << QByteArray(R"({"company_id":"co","route_id":"r1","year":2026,"week_number":5,"employee_id":null,)"
                      R"("client_ids":null,"machine_ids":null,"van_stock":null,"created_at":null})")
        << QByteArray(R"({"company_id":"co","route_id":"r1","year":2026,"week_number":5,)"
                      R"("client_ids":[],"machine_ids":[],"van_stock":[]})");
    QTest::newRow("route, full: integer quantity written as real")
        << "RouteModel"
        << QByteArray(
               R"({"company_id":"co","route_id":"r1","employee_id":"e1","year":2026,"week_number":5,)"
               R"("created_at":"2026-01-26T08:00:00.000Z","client_ids":["c1","c2"],"machine_ids":["m1"],)"
               R"("van_stock":[{"item_id":"item-a","loaded_quantity":3},{"item_id":"item-b","loaded_quantity":1.5}]})")
        << QByteArray(
               R"({"company_id":"co","route_id":"r1","employee_id":"e1","year":2026,"week_number":5,)"
               R"("created_at":"2026-01-26T08:00:00.000Z","client_ids":["c1","c2"],"machine_ids":["m1"],)"
               R"("van_stock":[{"item_id":"item-a","loaded_quantity":3.0},{"item_id":"item-b","loaded_quantity":1.5}]})");
    QTest::newRow("bin item, defaults")
        << "BinItem" << QByteArray(R"({"id":"z1","name":"Nord","deletedAt":"2026-01-01T10:00:00Z"})")
        << QByteArray(R"({"activeReferenceCount":0,"activeReferences":[],"allDevicesSynced":true,)"
                      R"("cascadedItems":[],"deletedAt":"2026-01-01T10:00:00Z","id":"z1","name":"Nord"})");
    // Lists of a bin item are read leniently: an object or a string in their place gives an empty
    // list. A client's locations of the wrong type are refused instead, as the rejection rows
    // show.
    QTest::newRow("bin item, nulls and a non-list reference")
        << "BinItem"
        << QByteArray(
               R"({"id":"z1","name":"Nord","deletedAt":"d","activeReferenceCount":null,)"
               R"("activeReferences":{"id":"x","name":"y"},"cascadedItems":"none","allDevicesSynced":null,)"
               R"("parentName":null})")
        << QByteArray(R"({"activeReferenceCount":0,"activeReferences":[],"allDevicesSynced":true,)"
                      R"("cascadedItems":[],"deletedAt":"d","id":"z1","name":"Nord"})");
    // The count says 2 while the list names a single reference. The count is read from its own key
    // and must not be replaced by the length of the list.
    QTest::newRow("bin item, full")
        << "BinItem"
        << QByteArray(
               R"({"id":"l1","name":"Hall","deletedAt":"d","activeReferenceCount":2,)"
               R"("activeReferences":[{"id":"m1","name":"SN1"}],"cascadedItems":[{"id":"l2","name":"Hall 2"}],)"
               R"("allDevicesSynced":false,"parentName":"Client A"})")
        << QByteArray(
               R"({"activeReferenceCount":2,"activeReferences":[{"id":"m1","name":"SN1"}],)"
               R"("allDevicesSynced":false,"cascadedItems":[{"id":"l2","name":"Hall 2"}],"deletedAt":"d",)"
               R"("id":"l1","name":"Hall","parentName":"Client A"})");
    // A null employee name becomes an empty string and is written as such, whereas the absent
    // device name is left out.
    QTest::newRow("sync status, null name")
        << "SyncStatusEntry" << QByteArray(R"({"employeeId":"e1","employeeName":null,"lastSyncAt":"t"})")
        << QByteArray(R"({"employeeId":"e1","employeeName":"","lastSyncAt":"t"})");
}

void TestRecords::decodesAndWritesBack() {
    QFETCH(QString, record);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, written);
    // The input goes through parse() first, and a QJsonObject does not preserve the order of its
    // keys, so the order in the expected bytes comes from the writing side alone.
    QCOMPARE(roundTrip(record, parse(input)), written);
    // Written text decodes to the same record: writing is stable.
    QCOMPARE(roundTrip(record, parse(written)), written);
}

void TestRecords::rejectsMissingOrMistypedMembers_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");

    // Messages name the record, the key and the problem, and are compared in full. Rewording one
    // in the decoder breaks these rows.
    QTest::newRow("category without icon")
        << "Category" << QByteArray(R"({"category_id":"c","category_name":"A"})")
        << "Category: missing required key 'category_icon'";
    // For a required key, null is not the same as missing: the key is present, so the message
    // complains about the type.
    QTest::newRow("category with null name")
        << "Category" << QByteArray(R"({"category_id":"c","category_name":null,"category_icon":"x"})")
        << "Category: key 'category_name' is not a string";
    QTest::newRow("item factor as text")
        << "Item" << QByteArray(R"({"item_id":"i","name":"A","unit":"g","conversion_factor":"2"})")
        << "Item: key 'conversion_factor' is not a number";
    // An optional key may be absent or null, but a value of another type is still an error and is
    // not treated as unset.
    QTest::newRow("item category as number")
        << "Item"
        << QByteArray(R"({"item_id":"i","name":"A","category_id":4,"unit":"g","conversion_factor":2})")
        << "Item: key 'category_id' is not a string";
    // One wrong element rejects the whole list, and the message names the list's key rather than
    // the element.
    QTest::newRow("machine type with a numeric item id")
        << "MachineType" << QByteArray(R"({"machine_type_id":"m","name":"A","item_ids":["i",3]})")
        << "MachineType: key 'item_ids' is not an array of strings";
    // 2.5 is refused instead of being cut to 2, unlike the elements of selected_days, which are
    // truncated.
    QTest::newRow("visit with fractional times")
        << "VisitDefinition" << QByteArray(R"({"visit_id":"v","type":"timesPerWeek","times_per_week":2.5})")
        << "VisitDefinition: key 'times_per_week' is not an integer";
    QTest::newRow("visit without type") << "VisitDefinition" << QByteArray(R"({"visit_id":"v"})")
                                        << "VisitDefinition: missing required key 'type'";
    QTest::newRow("zone without name")
        << "Zone" << QByteArray(R"({"zone_id":"z"})") << "Zone: missing required key 'name'";
    QTest::newRow("client without address") << "Client" << QByteArray(R"({"client_id":"c","name":"A"})")
                                            << "Client: missing required key 'address'";
    QTest::newRow("client latitude as text")
        << "Client" << QByteArray(R"({"client_id":"c","name":"A","address":"B","latitude":"48.1"})")
        << "Client: key 'latitude' is not a number";
    QTest::newRow("client count as text")
        << "Client" << QByteArray(R"({"client_id":"c","name":"A","address":"B","machine_count":"3"})")
        << "Client: key 'machine_count' is not an integer";
    QTest::newRow("client locations as object")
        << "Client" << QByteArray(R"({"client_id":"c","name":"A","address":"B","locations":{}})")
        << "Client: key 'locations' is not an array";
    // An error inside a nested record carries the name of that inner record, so the message starts
    // with ClientLocation although a Client was being decoded.
    QTest::newRow("client location without description")
        << "Client"
        << QByteArray(
               R"({"client_id":"c","name":"A","address":"B","locations":[{"location_id":"l","client_id":"c"}]})")
        << "ClientLocation: missing required key 'description'";
    QTest::newRow("machine without serial")
        << "Machine" << QByteArray(R"({"client_id":"c"})") << "Machine: missing required key 'serial_number'";
    QTest::newRow("operator without name")
        << "Operator" << QByteArray(R"({"employee_id":"e"})") << "Operator: missing required key 'name'";
    QTest::newRow("route without year")
        << "RouteModel" << QByteArray(R"({"company_id":"co","route_id":"r","week_number":5})")
        << "RouteModel: missing required key 'year'";
    QTest::newRow("route week as text")
        << "RouteModel" << QByteArray(R"({"company_id":"co","route_id":"r","year":2026,"week_number":"5"})")
        << "RouteModel: key 'week_number' is not an integer";
    // Route dates are checked when the record is decoded, so bad text fails here and not at first
    // use. The deletion marker of a category or a machine is not checked in this way.
    QTest::newRow("route with a date that is not one")
        << "RouteModel"
        << QByteArray(
               R"({"company_id":"co","route_id":"r","year":2026,"week_number":5,"updated_at":"yesterday"})")
        << "RouteModel: key 'updated_at' is not an ISO 8601 date-time";
    QTest::newRow("van stock line without quantity")
        << "RouteModel"
        << QByteArray(
               R"({"company_id":"co","route_id":"r","year":2026,"week_number":5,"van_stock":[{"item_id":"i"}]})")
        << "VanStockItem: missing required key 'loaded_quantity'";
    // An element that is not an object cannot be handed to VanStockItem, so the error comes from
    // the route and its key. In the row before, the line is an object and the error is its own.
    QTest::newRow("van stock line that is not an object")
        << "RouteModel"
        << QByteArray(R"({"company_id":"co","route_id":"r","year":2026,"week_number":5,"van_stock":[3]})")
        << "RouteModel: key 'van_stock' is not an array of objects";
    QTest::newRow("bin item without deletedAt")
        << "BinItem" << QByteArray(R"({"id":"z","name":"A"})") << "BinItem: missing required key 'deletedAt'";
    QTest::newRow("bin item synced flag as text")
        << "BinItem" << QByteArray(R"({"id":"z","name":"A","deletedAt":"d","allDevicesSynced":"yes"})")
        << "BinItem: key 'allDevicesSynced' is not a boolean";
    QTest::newRow("bin item parent name as number")
        << "BinItem" << QByteArray(R"({"id":"z","name":"A","deletedAt":"d","parentName":1})")
        << "BinItem: key 'parentName' is not a string";
    // The leniency towards bin lists covers only the list as a whole. Once it is an array, each
    // entry must be complete, and the error names ActiveReference.
    QTest::newRow("bin reference without name")
        << "BinItem" << QByteArray(R"({"id":"z","name":"A","deletedAt":"d","activeReferences":[{"id":"x"}]})")
        << "ActiveReference: missing required key 'name'";
    QTest::newRow("sync entry device name as number")
        << "SyncStatusEntry" << QByteArray(R"({"employeeId":"e","lastSyncAt":"t","deviceName":5})")
        << "SyncStatusEntry: key 'deviceName' is not a string";
    QTest::newRow("sync entry without last sync") << "SyncStatusEntry" << QByteArray(R"({"employeeId":"e"})")
                                                  << "SyncStatusEntry: missing required key 'lastSyncAt'";
}

void TestRecords::rejectsMissingOrMistypedMembers() {
    QFETCH(QString, record);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    try {
        roundTrip(record, parse(input));
        // Reached only if the input was accepted although it should not have been. QFAIL records
        // that and leaves the test.
        QFAIL("decoding succeeded");
    } catch (const DecodingError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void TestRecords::parsesSelectedDays_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QList<int>>("days");
    QTest::newRow("array") << QByteArray("[1, 3]") << QList<int>{1, 3};
    QTest::newRow("array as text") << QByteArray(R"("[1,3]")") << QList<int>{1, 3};
    // Reals are cut towards zero, not rounded: 1.9 gives 1 and -0.5 gives 0.
    QTest::newRow("reals truncated") << QByteArray(R"("[1.9, -0.5]")") << QList<int>{1, 0};
    QTest::newRow("text that is not JSON") << QByteArray(R"("abc")") << QList<int>{};
    // Text is parsed as JSON in its own right, and it has to hold an array. A lone number inside
    // it gives no days, just as a bare number does below.
    QTest::newRow("text holding a number") << QByteArray(R"("5")") << QList<int>{};
    QTest::newRow("object") << QByteArray("{}") << QList<int>{};
    QTest::newRow("number") << QByteArray("5") << QList<int>{};
    QTest::newRow("null") << QByteArray("null") << QList<int>{};
    QTest::newRow("absent") << QByteArray() << QList<int>{};
    // The valid 1 is dropped along with the bad element: the result is the full list or nothing,
    // so a half-read list of days cannot appear.
    QTest::newRow("an element that is not a number") << QByteArray(R"([1, "3"])") << QList<int>{};
    // 1e300 is a valid JSON number but does not fit an int, and converting it directly would be
    // undefined behaviour in C++. The outcome is an empty list.
    QTest::newRow("a day beyond int") << QByteArray("[1e300]") << QList<int>{};
}

void TestRecords::parsesSelectedDays() {
    QFETCH(QByteArray, value);
    QFETCH(QList<int>, days);
    QCOMPARE(daysOf(value), days);
}

void TestRecords::writesRequestBodies_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QByteArray>("expected");

    // Works with any record that has both toJsonBytes() and toJson(), and calls both while the row
    // is built, so the test itself only compares stored results.
    auto row = [](const char* name, const auto& record, const char* expected) {
        QTest::newRow(name) << record.toJsonBytes() << record.toJson() << QByteArray(expected);
    };
    row("category create", CategoryCreate{"cat-a", "A", "🥤"},
        R"({"category_id":"cat-a","category_name":"A","category_icon":"🥤"})");
    row("category update", CategoryUpdate{"A", "🥤"}, R"({"category_name":"A","category_icon":"🥤"})");
    // A request without a category sends an explicit null, both here and in the update below. The
    // decoded Item omits the key instead, so the two ways of writing cannot be shared.
    row("item create without category", ItemCreate{"item-a", "A", std::nullopt, "kg", 2},
        R"({"item_id":"item-a","name":"A","category_id":null,"unit":"kg","conversion_factor":2.0})");
    row("item update without category", ItemUpdate{"A", std::nullopt, "kg", 0.5},
        R"({"name":"A","category_id":null,"unit":"kg","conversion_factor":0.5})");
    row("item update with category", ItemUpdate{"A", QString("cat-a"), "kg", 1},
        R"({"name":"A","category_id":"cat-a","unit":"kg","conversion_factor":1.0})");
    row("machine type create", MachineTypeCreate{"mt-a", "A", {"i1", "i2"}},
        R"({"machine_type_id":"mt-a","name":"A","item_ids":["i1","i2"]})");
    row("machine type update", MachineTypeUpdate{"B"}, R"({"name":"B"})");
    row("visit create without times", VisitDefinitionCreate{"v", "twiceDaily", std::nullopt, {0, 4}},
        R"({"visit_id":"v","type":"twiceDaily","times_per_week":null,"selected_days":[0,4]})");
    // Leaves times_per_week out when unset, while the create request in the row before sends it as
    // null. The empty list of days is still sent.
    row("visit update without times", VisitDefinitionUpdate{"twiceDaily", std::nullopt, {}},
        R"({"type":"twiceDaily","selected_days":[]})");
    row("visit update with times", VisitDefinitionUpdate{"timesPerWeek", 2, {1, 3}},
        R"({"type":"timesPerWeek","times_per_week":2,"selected_days":[1,3]})");
    row("zone create", ZoneCreate{"zone-a", "Nord"}, R"({"zone_id":"zone-a","name":"Nord"})");
    row("zone update", ZoneUpdate{"Sud"}, R"({"name":"Sud"})");
    // Creation drops empty strings as well as unset values: the empty id, zone and phone and the
    // unset email all vanish, and "v" remains.
    row("client create omits empty members",
        ClientCreate{"", "A", "B", QString(""), QString("v"), QString(""), std::nullopt, 48.0, 2.5},
        R"({"name":"A","address":"B","visit_id":"v","latitude":48.0,"longitude":2.5})");
    row("client create, full",
        ClientCreate{"client-a", "A", "B", QString("z"), QString("v"), QString("01"), QString("a@b"),
                     std::nullopt, std::nullopt},
        R"({"client_id":"client-a","name":"A","address":"B","zone_id":"z","visit_id":"v","phone":"01","email":"a@b"})");
    // An update tells the two apart: the empty visit and phone are sent as "", while the unset
    // zone, email and longitude are left out. Treating "" as unset here would lose a value the
    // caller did supply.
    row("client update sends empty strings, never nulls",
        ClientUpdate{"A", "B", std::nullopt, QString(""), QString(""), std::nullopt, -1.0, std::nullopt},
        R"({"name":"A","address":"B","visit_id":"","phone":"","latitude":-1.0})");
    row("location create without id", ClientLocationCreate{"", "c", "Hall"},
        R"({"client_id":"c","description":"Hall"})");
    row("location create with id", ClientLocationCreate{"site:c:hall", "c", "Hall"},
        R"({"location_id":"site:c:hall","client_id":"c","description":"Hall"})");
    // The update sends its location id even when empty, whereas the create request two rows up
    // omits it.
    row("location update", ClientLocationUpdate{"", "c", "Hall"},
        R"({"location_id":"","client_id":"c","description":"Hall"})");
    row("machine create omits empty members", MachineCreate{"SN1", QString(""), QString("c"), std::nullopt},
        R"({"serial_number":"SN1","client_id":"c"})");
    // Unset means something else here than in a client update: the missing location is sent as
    // null, so the key is present, and the empty type stays "". The machine create request above
    // drops both.
    row("machine update keeps empty strings and clears with null",
        MachineUpdate{"SN2", QString(""), QString("c"), std::nullopt},
        R"({"serial_number":"SN2","machine_type_id":"","client_id":"c","location_id":null})");
    row("route create", RouteCreate{"e1", 2026, 5}, R"({"employee_id":"e1","year":2026,"week_number":5})");
    row("van stock line", VanStockItem{"item-a", 3}, R"({"item_id":"item-a","loaded_quantity":3.0})");
}

void TestRecords::writesRequestBodies() {
    QFETCH(QByteArray, bytes);
    QFETCH(QJsonObject, object);
    QFETCH(QByteArray, expected);
    // The bytes fix key order and number spelling, which the object comparison below cannot see
    // for order. Checking both keeps toJsonBytes() and toJson() from drifting apart.
    QCOMPARE(bytes, expected);
    QCOMPARE(object, parse(expected));
}

void TestRecords::writesRealsAsReals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("whole") << 3.0 << QByteArray("3.0");
    QTest::newRow("negative whole") << -4.0 << QByteArray("-4.0");
    QTest::newRow("zero") << 0.0 << QByteArray("0.0");
    QTest::newRow("fraction") << 0.1 << QByteArray("0.1");
    // The exponent already marks the number as real, so no ".0" is added, unlike 3.0 above.
    QTest::newRow("large") << 1e21 << QByteArray("1e+21");
    // JSON has no spelling for infinity, so null is written in its place and the text stays valid.
    QTest::newRow("not finite") << qInf() << QByteArray("null");
    QTest::newRow("van stock array") << 12.0 << QByteArray(R"([{"item_id":"a","loaded_quantity":12.0}])");
}

void TestRecords::writesRealsAsReals() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    // The expected text picks the function under test: a row beginning with "[" goes through the
    // van stock array, the others through json::realText directly. The array row shows that lines
    // inside a list keep their ".0" too.
    if (text.startsWith('['))
        QCOMPARE(vanStockJsonBytes({VanStockItem{"a", value}}), text);
    else
        QCOMPARE(json::realText(value), text);
}

void TestRecords::visitDefinitionBecomesFrequency() {
    // No count is given, so it is taken from the days: three of them make 3. The days are out of
    // order on purpose; the frequency holds them sorted, as {0, 2, 4}.
    const VisitDefinition threeDays{"v", "timesPerWeek", std::nullopt, {4, 0, 2}, std::nullopt};
    QCOMPARE(threeDays.toFrequency(), VisitFrequency::timesPerWeek(3, {0, 2, 4}));
    // Letters are found by position, with Monday as 0. "T" appears twice, so the position is the
    // only thing that separates the two days.
    const QStringList letters{"M", "T", "W", "T", "F", "Sa", "Su"};
    const auto perWeek = [](int count) {
        return QStringLiteral("%1×/wk").arg(count);
    };
    // Days 0, 2 and 4 pick M, W and F, joined by dashes after the text that perWeek builds from
    // the count 3.
    QCOMPARE(threeDays.getDisplayName(letters, perWeek, "2×/day"), QStringLiteral("3×/wk (M-W-F)"));

    const VisitDefinition twice{"v", "twiceDaily", std::nullopt, {5, 0}, std::nullopt};
    QCOMPARE(twice.toFrequency(), VisitFrequency::twiceDaily({0, 5}));
    QCOMPARE(twice.getDisplayName(letters, perWeek, "2×/day"), QStringLiteral("2×/day (M-Sa)"));

    // A stored definition that breaks the frequency's rules is not turned into one.
    const VisitDefinition inconsistent{"v", "timesPerWeek", 3, {1, 2}, std::nullopt};
    // The count says 3 but only two days are listed, so toFrequency() throws ArgumentError. A
    // caller converting stored definitions has to expect that.
    QVERIFY_THROWS_EXCEPTION(ArgumentError, inconsistent.toFrequency());
}

void TestRecords::binItemDefaults() {
    const BinItem minimal = BinItem::fromJson(parse(R"({"id":"z","name":"A","deletedAt":"d"})"));
    QVERIFY(minimal.allDevicesSynced);
    QCOMPARE(minimal.activeReferenceCount, 0);
    QVERIFY(minimal.activeReferences.isEmpty());
    QVERIFY(minimal.parentName.isEmpty());
    const SyncStatusEntry entry = SyncStatusEntry::fromJson(parse(R"({"employeeId":"e","lastSyncAt":"t"})"));
    // An absent employee name becomes an empty string, while the absent device name stays nullopt,
    // so only the latter can be told apart from an empty one.
    QCOMPARE(entry.employeeName, QString());
    QCOMPARE(entry.deviceName, std::nullopt);
}

void TestRecords::clientCountsAndDeletion_data() {
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QList<int>>("counts"); // machines, critical, friction
    QTest::addColumn<QString>("deletedAt");
    QTest::newRow("absent") << QByteArray() << QList<int>{0, 0, 0} << QString();
    // The text starts with a comma because the test splices it into an object that is still open
    // and adds the closing brace itself. Null counts give 0, the same as absent ones.
    QTest::newRow("null") << QByteArray(R"(,"machine_count":null,"critical_machine_count":null,)"
                                        R"("friction_machine_count":null,"deleted_at":null)")
                          << QList<int>{0, 0, 0} << QString();
    QTest::newRow("given") << QByteArray(R"(,"machine_count":7,"critical_machine_count":2,)"
                                         R"("friction_machine_count":3,"deleted_at":"2026-12-01T10:00:00Z")")
                           << QList<int>{7, 2, 3} << QStringLiteral("2026-12-01T10:00:00Z");
}

void TestRecords::clientCountsAndDeletion() {
    QFETCH(QByteArray, extra);
    QFETCH(QList<int>, counts);
    QFETCH(QString, deletedAt);
    const Client client = Client::fromJson(parse(R"({"client_id":"c","name":"A","address":"B")" + extra + "}"));
    QCOMPARE((QList<int>{client.machineCount, client.criticalMachineCount, client.frictionMachineCount}), counts);
    QCOMPARE(client.deletedAt.value_or(QString()), deletedAt);
    // The expected flag is derived from the same column as the date, so a null marker must leave
    // the client active, just like an absent one.
    QCOMPARE(client.isDeleted(), !deletedAt.isEmpty());
}

void TestRecords::routeDatesAreParsed() {
    // The first date has a space instead of the "T" and no offset; decoding accepts it as well as
    // the full form.
    const RouteModel route = RouteModel::fromJson(
        parse(R"({"company_id":"co","route_id":"r","year":2026,"week_number":5,)"
              R"("created_at":"2026-01-26 08:00:00","updated_at":"2026-01-27T09:30:15.250+01:00"})"));
    // Without an offset the text names no fixed instant, so its date and time are checked
    // separately and the result does not depend on the machine's time zone.
    QCOMPARE(route.createdAt->date(), QDate(2026, 1, 26));
    QCOMPARE(route.createdAt->time(), QTime(8, 0));
    // 09:30:15.250 at +01:00 is 08:30:15.250 in UTC, milliseconds included.
    QCOMPARE(route.updatedAt->toUTC(), QDateTime(QDate(2026, 1, 27), QTime(8, 30, 15, 250), Qt::UTC));
    // Writing gives back the text with its original offset, not the UTC form, so reading and
    // saving a route does not alter its dates.
    QCOMPARE(route.toJson().value("updated_at").toString(), QStringLiteral("2026-01-27T09:30:15.250+01:00"));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
