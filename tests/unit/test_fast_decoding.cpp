// The large list replies have two decoders: QJsonDocument with each record's
// fromJson, and simdjson straight into the same records. Each row is decoded
// by both; they must give equal records or the same error text.
#include "domain/api/api_service.h"
#include "domain/json/list_decoding.h"

#include <QtTest>

namespace {
// Records, or the error text.
template <typename T> struct Outcome {
    // Stays empty when decoding throws, so two failed outcomes have equal records and differ only
    // by their error text.
    QList<T> records;
    QString error;
};

// The record type is taken from the list that the callable returns, so callers need not name it.
// Only DecodingError becomes text; another exception would leave the helper and fail the test.
template <typename F> auto outcomeOf(F decode) -> Outcome<typename decltype(decode())::value_type> {
    try {
        return {decode(), {}};
    } catch (const DecodingError& error) {
        return {{}, QString::fromUtf8(error.what())};
    }
}

// The default content type names no charset, which counts as UTF-8 for JSON, so replies built this
// way qualify for the fast path.
HttpReply replyOf(const QByteArray& body, const QByteArray& contentType = "application/json") {
    return HttpReply{200, contentType, body};
}

// Decodes `body` on both paths and through the API's reply decoder, and
// checks them against each other and against the expected error (empty: the
// list decodes). Only well-formed JSON is held to the fast decoder's own
// texts: for malformed text the reply decoder answers with the Qt parser's.
template <typename T>
void check(QList<T> (*fast)(const QByteArray&), const char* what, const QByteArray& body, bool wellFormed,
           const QString& expectedError) {
    // The Qt path is the reference: it is checked against the row's expectation first, and the
    // other outcomes are then compared with it. A failing QtTest macro returns from this helper
    // alone, so the caller has nothing left to run after the call.
    const Outcome<T> qt =
        outcomeOf([&] { return ApiService::decodeList<T>(ApiService::jsonOf(replyOf(body)), what); });
    const Outcome<T> reply =
        outcomeOf([&] { return ApiService::decodeListReply<T>(replyOf(body), fast, what); });
    if (!expectedError.isEmpty())
        QCOMPARE(qt.error, expectedError);
    else
        QVERIFY2(qt.error.isEmpty(), qPrintable(qt.error));
    // Errors are compared before records, so that a decoder which fails alone shows its message
    // rather than a bare mismatch of lists.
    QCOMPARE(reply.error, qt.error);
    QVERIFY(reply.records == qt.records);
    if (wellFormed) {
        const Outcome<T> simd = outcomeOf([&] { return fast(body); });
        QCOMPARE(simd.error, qt.error);
        QVERIFY(simd.records == qt.records);
    }
}

// Both fragments leave the object open on purpose: a row appends further members and then closes
// the brace itself. They already hold the required members, so what a row adds decides the result.
const QByteArray kClient = R"({"client_id":"c","name":"A","address":"B")";
const QByteArray kRoute = R"({"company_id":"co","route_id":"r","year":2026,"week_number":5)";
} // namespace

class TestFastDecoding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bothDecodersAgree_data();
    void bothDecodersAgree();
    void fastPathDecodesRecords();
    void replyCharsetChoosesTheDecoder_data();
    void replyCharsetChoosesTheDecoder();
};

void TestFastDecoding::bothDecodersAgree_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QString>("error");
    // The common row is well-formed and decodes, hence the two defaults. The values must be
    // streamed in the order of the columns, where the flag comes before the error, unlike the
    // order of the parameters.
    auto row = [](const char* name, const char* list, const QByteArray& body, const char* error = "",
                  bool wellFormed = true) {
        QTest::newRow(name) << QString::fromLatin1(list) << body << wellFormed << QString::fromUtf8(error);
    };

    // The list itself.
    row("null body", "clients", "null");
    row("empty array", "machines", " [ ] ");
    // Counts as well-formed here, so the fast decoder is also called directly and must give this
    // same text for zero bytes.
    row("empty body", "clients", "", "clients: expected a JSON array");
    row("object body", "routes", "{}", "routes: expected a JSON array");
    row("string body", "machines", R"("x")", "machines: expected a JSON array");
    row("number element", "clients", "[1]", "clients: element is not a JSON object");
    // Null is accepted in place of the whole list, as the first row shows, but not in place of a
    // record.
    row("null element", "routes", "[null]", "routes: element is not a JSON object");

    // Clients and their locations.
    row("client, every member, unicode and escapes", "clients",
        R"([{"client_id":"c\u00e9","name":"Caf\u00e9 \"Le Zinc\"\n\t\\/","address":"Z\u00fcrich 😀 \ud83d\ude00",)"
        R"("zone_id":"z","visit_id":"v","phone":"","email":"a@b.c","latitude":48,"longitude":-2.35e-1,)"
        R"("locations":[{"location_id":"site:c:hall","client_id":"c","description":"Hall","deleted_at":"d"},)"
        R"({"description":"Étage","client_id":"c","location_id":"site:c:2"}],)"
        R"("machine_count":4,"critical_machine_count":1e1,"friction_machine_count":-0,"deleted_at":"2026"}])");
    // Null in an optional member, a count or the locations is no error. The unknown members hold
    // nested values, which must be skipped whole for the second record to be read correctly.
    row("client, nulls and unknown members", "clients",
        "[" + kClient +
            R"(,"zone_id":null,"latitude":null,"locations":null,"machine_count":null,"extra":{"a":[1,{"b":null}]},)"
            R"("more":[true,false,"x"]},)" +
            R"({"client_id":"c2","name":"Second","address":"B"}])");
    // The members stand in another order than in kClient, so a decoder may not rely on position.
    // The count 2147483647 is the largest 32-bit int and still has to pass.
    row("client, members in another order", "clients",
        R"([{"address":"B","deleted_at":null,"name":"A","client_id":"c","machine_count":2147483647}])");
    // In a raw literal the escape stays as six characters, so the body holds no real zero byte,
    // which would end the conversion from const char* early. The NUL arises only when the JSON
    // string is decoded.
    row("client, NUL inside a string", "clients", "[" + kClient + R"(,"phone":"a\u0000b"}])");
    // Faults inside a record name the record type and the key, while faults of the list itself
    // begin with the list's name.
    row("client without address", "clients", R"([{"client_id":"c","name":"A"}])",
        "Client: missing required key 'address'");
    // A required member may not be null, unlike zone_id above, and the error speaks of the type,
    // not of a missing key.
    row("client, null name", "clients", R"([{"client_id":"c","name":null,"address":"B"}])",
        "Client: key 'name' is not a string");
    row("client, numeric id", "clients", R"([{"client_id":7,"name":"A","address":"B"}])",
        "Client: key 'client_id' is not a string");
    row("client, latitude as text", "clients", "[" + kClient + R"(,"latitude":"48.1"}])",
        "Client: key 'latitude' is not a number");
    row("client, count as text", "clients", "[" + kClient + R"(,"machine_count":"3"}])",
        "Client: key 'machine_count' is not an integer");
    // What matters is the value and not the notation: 1e1 and -0 pass as counts in the first
    // client row, while 2.5 has a fraction and is refused.
    row("client, count with a fraction", "clients", "[" + kClient + R"(,"machine_count":2.5}])",
        "Client: key 'machine_count' is not an integer");
    // One more than the largest 32-bit int, 2147483647. It must be refused and not wrapped round
    // to a negative count.
    row("client, count past int", "clients", "[" + kClient + R"(,"critical_machine_count":2147483648}])",
        "Client: key 'critical_machine_count' is not an integer");
    // One less than the smallest 32-bit int, -2147483648.
    row("client, count below int", "clients", "[" + kClient + R"(,"friction_machine_count":-2147483649}])",
        "Client: key 'friction_machine_count' is not an integer");
    // A boolean must not slip through as 1.
    row("client, count as boolean", "clients", "[" + kClient + R"(,"machine_count":true}])",
        "Client: key 'machine_count' is not an integer");
    row("client, deletion as boolean", "clients", "[" + kClient + R"(,"deleted_at":false}])",
        "Client: key 'deleted_at' is not a string");
    row("client, locations as object", "clients", "[" + kClient + R"(,"locations":{}}])",
        "Client: key 'locations' is not an array");
    // Here the array itself is right and its element is wrong, which has a text of its own, apart
    // from the one for a value that is no array.
    row("client, location as number", "clients", "[" + kClient + R"(,"locations":[1]}])",
        "Client: key 'locations' is not an array of objects");
    // The error carries the name of the nested record, not that of the client which holds it.
    row("client, location without description", "clients",
        "[" + kClient + R"(,"locations":[{"location_id":"l","client_id":"c"}]}])",
        "ClientLocation: missing required key 'description'");
    // The first record is good, yet the whole list fails: a decoder must throw and not hand back
    // the records read so far.
    row("client, second record bad", "clients", "[" + kClient + "}," + kClient + R"(,"email":1}])",
        "Client: key 'email' is not a string");

    // Machines.
    row("machines", "machines",
        R"([{"serial_number":"SN1","machine_type_id":null,"client_id":"c"},)"
        R"({"serial_number":"uid:1","machine_type_id":"mt","client_id":"c","location_id":"l",)"
        R"("pending_serial":"SN2","pending_since":"2026-01-01T00:00:00Z","deleted_at":"d"}])");
    row("machine without serial", "machines", R"([{"client_id":"c"}])",
        "Machine: missing required key 'serial_number'");
    row("machine, location as array", "machines", R"([{"serial_number":"S","location_id":[]}])",
        "Machine: key 'location_id' is not a string");

    // Routes and their van stock.
    row("route, every member", "routes",
        R"([{"company_id":"co","route_id":"r1","employee_id":"e1","year":2026,"week_number":5,)"
        R"("created_at":"2026-01-26T08:00:00.000Z","updated_at":"2026-01-27 09:30:00",)"
        R"("client_ids":["c1","c2"],"machine_ids":["m1"],)"
        R"("van_stock":[{"item_id":"item-a","loaded_quantity":3},{"item_id":"b","loaded_quantity":1.5}]}])");
    // Null lists are accepted like missing ones, so the route decodes without clients, machines or
    // stock.
    row("route, null lists", "routes",
        "[" + kRoute + R"(,"employee_id":null,"client_ids":null,"machine_ids":null,"van_stock":null}])");
    // 2026.0 is written as a real but has no fraction, so it passes as an integer; the week 5.5
    // further down does not.
    row("route, whole year as real", "routes",
        R"([{"company_id":"co","route_id":"r","year":2026.0,"week_number":5}])");
    row("route without year", "routes", R"([{"company_id":"co","route_id":"r","week_number":5}])",
        "RouteModel: missing required key 'year'");
    // Compare with the row before: an absent year is a missing key, while a null one is present
    // with the wrong type.
    row("route, null year", "routes", R"([{"company_id":"co","route_id":"r","year":null,"week_number":5}])",
        "RouteModel: key 'year' is not an integer");
    row("route, week as text", "routes",
        R"([{"company_id":"co","route_id":"r","year":2026,"week_number":"5"}])",
        "RouteModel: key 'week_number' is not an integer");
    row("route, week with a fraction", "routes",
        R"([{"company_id":"co","route_id":"r","year":2026,"week_number":5.5}])",
        "RouteModel: key 'week_number' is not an integer");
    // Accepted forms are in the first route row, one with T, milliseconds and Z, the other with a
    // space and no zone. Free text matches neither.
    row("route, bad date", "routes", "[" + kRoute + R"(,"updated_at":"soon"}])",
        "RouteModel: key 'updated_at' is not an ISO 8601 date-time");
    row("route, client ids as text", "routes", "[" + kRoute + R"(,"client_ids":"c1"}])",
        "RouteModel: key 'client_ids' is not an array");
    // One wrong element is enough to refuse the list, even after a good one.
    row("route, numeric machine id", "routes", "[" + kRoute + R"(,"machine_ids":["m",1]}])",
        "RouteModel: key 'machine_ids' is not an array of strings");
    row("route, van stock line as number", "routes", "[" + kRoute + R"(,"van_stock":[2]}])",
        "RouteModel: key 'van_stock' is not an array of objects");
    row("route, van stock without quantity", "routes", "[" + kRoute + R"(,"van_stock":[{"item_id":"i"}]}])",
        "VanStockItem: missing required key 'loaded_quantity'");
    // The text says number and not integer because quantities may be fractional, such as the 1.5
    // in the first route row.
    row("route, van stock quantity as text", "routes",
        "[" + kRoute + R"(,"van_stock":[{"item_id":"i","loaded_quantity":"3"}]}])",
        "VanStockItem: key 'loaded_quantity' is not a number");

    // Malformed text: the reply decoder names the fault as the Qt parser does.
    row("truncated after a bad record", "clients", R"([{"client_id":"c","name":1},)",
        "FormatException: object is missing after a comma", false);
    // The first array is complete by itself, so a decoder that stopped at its closing bracket
    // would miss the rest.
    row("trailing text", "machines", R"([{"serial_number":"S"}] [])",
        "FormatException: missing value separator", false);
    row("bad literal in a read member", "clients", "[" + kClient + R"(,"zone_id":nul}])",
        "FormatException: illegal value", false);
    // The byte 0xff cannot occur in UTF-8. No error is expected, so the Qt path and the reply
    // decoder must both yield a list, and the same one; the flag keeps the fast decoder from being
    // called directly.
    row("invalid UTF-8", "machines", "[{\"serial_number\":\"S\xff\"}]", "", false);
}

// The list name picks the record type and the fast decoder, and is also the prefix expected in
// list errors. A name other than clients or machines is taken as routes, so a new kind of list
// needs its own branch here.
void TestFastDecoding::bothDecodersAgree() {
    QFETCH(QString, list);
    QFETCH(QByteArray, body);
    QFETCH(bool, wellFormed);
    QFETCH(QString, error);
    if (list == u"clients")
        check<Client>(json::decodeClientList, "clients", body, wellFormed, error);
    else if (list == u"machines")
        check<Machine>(json::decodeMachineList, "machines", body, wellFormed, error);
    else
        check<RouteModel>(json::decodeRouteList, "routes", body, wellFormed, error);
}

// Beside agreeing with the Qt path, the fast path reads the values themselves.
void TestFastDecoding::fastPathDecodesRecords() {
    // One name mixes an escaped letter with an emoji in raw UTF-8, so both ways of writing a
    // character are read. The latitude is written as the integer 48 and must arrive as a double.
    const QList<Client> clients = json::decodeClientList(
        R"([{"client_id":"c","name":"Caf\u00e9 😀","address":"B","latitude":48,"machine_count":3,)"
        R"("locations":[{"location_id":"l","client_id":"c","description":"Hall"}]}])");
    // This check has to come first: it leaves the test when the list is empty, before clients[0]
    // would be read out of range.
    QCOMPARE(clients.size(), 1);
    QCOMPARE(clients[0].name, QStringLiteral("Café 😀"));
    QCOMPARE(clients[0].latitude, std::optional<double>(48.0));
    QCOMPARE(clients[0].machineCount, 3);
    // value(0) gives a default record for an empty list, so missing locations fail the comparison
    // instead of reading out of range.
    QCOMPARE(clients[0].locations.value(0).description, QStringLiteral("Hall"));

    const QList<RouteModel> routes = json::decodeRouteList(
        "[" + kRoute + R"(,"client_ids":["c1"],"van_stock":[{"item_id":"i","loaded_quantity":1.5}]}])");
    QCOMPARE(routes.size(), 1);
    QCOMPARE(routes[0].weekNumber, 5);
    QCOMPARE(routes[0].clientIds, QStringList{QStringLiteral("c1")});
    QCOMPARE(routes[0].vanStock.value(0).loadedQuantity, 1.5);
}

// Only a reply read as UTF-8 takes the fast path; any other charset is
// decoded to text first, as every other reply is.
void TestFastDecoding::replyCharsetChoosesTheDecoder_data() {
    // The media type matters when no charset is named: JSON, also by its +json suffix, counts as
    // UTF-8, while plain text does not.
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("JSON without charset") << QByteArray("application/json") << true;
    QTest::newRow("JSON suffix") << QByteArray("application/problem+json") << true;
    QTest::newRow("quoted UTF-8") << QByteArray("application/json; charset=\"UTF-8\"") << true;
    QTest::newRow("Latin-1") << QByteArray("application/json; charset=ISO-8859-1") << false;
    QTest::newRow("text without charset") << QByteArray("text/plain") << false;
    QTest::newRow("unknown charset") << QByteArray("application/json; charset=x-nothing") << false;
}

// The letter é is the two bytes C3 A9 in UTF-8 and the single byte E9 in Latin-1, so a reply read
// in the wrong charset would not give the expected serial. The unknown charset also gets the E9
// body, so it must be read as Latin-1.
void TestFastDecoding::replyCharsetChoosesTheDecoder() {
    QFETCH(QByteArray, contentType);
    QFETCH(bool, utf8);
    QCOMPARE(ApiService::isUtf8Text(contentType), utf8);
    // "Café" in the charset the reply names.
    const QByteArray body = utf8 ? QByteArray(R"([{"serial_number":"Caf)"
                                              "\xc3\xa9"
                                              R"("}])")
                                 : QByteArray(R"([{"serial_number":"Caf)"
                                              "\xe9"
                                              R"("}])");
    // The fast decoder is handed over in each row, but the reply decoder decides whether to use
    // it; the serial must come out the same either way.
    const QList<Machine> machines = ApiService::decodeListReply<Machine>(HttpReply{200, contentType, body},
                                                                         json::decodeMachineList, "machines");
    QCOMPARE(machines.value(0).serialNumber, QStringLiteral("Café"));
}

QTEST_GUILESS_MAIN(TestFastDecoding)
#include "test_fast_decoding.moc"
