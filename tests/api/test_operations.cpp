/*
 * Checks the API service against a local server, operation by operation. sendsAndAccepts_data
 * lists the calls with their expected request and status codes, and sendsAndAccepts runs a row
 * first through its accepted statuses and then through its refused ones. The other tests cover how
 * replies become records, and which text a refused purge carries. Tests follow one path: start a
 * server, connect a service to it, queue a reply with respond, then run the call to its end. The
 * server and service are made anew for each test or row, so no recorded request or queued reply
 * leaks into the next.
 */
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "test_env.h"

#include <QtTest>
#include <functional>

// One row per server operation: what goes on the wire, and which statuses the
// operation accepts. Identifiers hold "/", " " and ":" to show the encoding.
using Call = std::function<QCoro::Task<>(ApiService*)>;
// Lets a test table hold a call in a column and hand it back through QFETCH.
Q_DECLARE_METATYPE(Call)

namespace {
const QString kOdd = QStringLiteral("a/b c");          // sent as a%2Fb%20c
const QString kSite = QStringLiteral("site:c/1:hall"); // sent as site%3Ac%2F1%3Ahall

// A create reply for each record, so the success path also decodes.
const QByteArray kCategory = R"({"category_id":"cat-a","category_name":"A","category_icon":"x"})";
// Holds only some of the members an item can have: category_id is absent, so decoding must cope
// without it.
const QByteArray kItem = R"({"item_id":"i","name":"A","unit":"g","conversion_factor":1})";
const QByteArray kMachineType = R"({"machine_type_id":"mt","name":"A"})";
const QByteArray kVisit = R"({"visit_id":"v","type":"twiceDaily"})";
const QByteArray kZone = R"({"zone_id":"z","name":"A"})";
const QByteArray kClient = R"({"client_id":"c","name":"A","address":"B"})";
const QByteArray kLocation = R"({"location_id":"l","client_id":"c","description":"D"})";
const QByteArray kMachine = R"({"serial_number":"SN"})";
// Carries no list of machines, which listRepliesDecodeIntoRecords uses to show that a missing list
// decodes as an empty one.
const QByteArray kRoute = R"({"company_id":"co","route_id":"r","year":2026,"week_number":5})";
} // namespace

class TestOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any service is built.
    void initTestCase() { isolateTestEnvironment("test_operations"); }
    void sendsAndAccepts_data();
    void sendsAndAccepts();
    void listRepliesDecodeIntoRecords();
    void purgeRefusedForSyncCarriesTheReason_data();
    void purgeRefusedForSyncCarriesTheReason();

private:
    ApiService* connectedApi(FakeHttpServer& server);
};

// The base URL ends in /api, while the expected targets start with /api/admin: the service adds
// the admin part itself. init is run to its end first, because the operations need the address it
// reads from the environment.
ApiService* TestOperations::connectedApi(FakeHttpServer& server) {
    auto* api = new ApiService(SecureStore(), &server);
    runTask(api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), server.baseUrl("/api")}})));
    return api;
}

// A row's lambdas capture nothing and receive the service as a parameter, which matters for
// coroutines: captures would live in the lambda object and not in the coroutine frame. Records to
// send are named locals inside the coroutine, so they stay alive until the awaited call has
// finished.
void TestOperations::sendsAndAccepts_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");  // empty: no body
    QTest::addColumn<QByteArray>("reply"); // body of the accepted reply
    QTest::addColumn<QList<int>>("accepted");
    QTest::addColumn<QList<int>>("refused");

    // Reads accept the whole range of success codes, sampled here at both ends and in between; 300
    // is the first code outside it. Writes are stricter and accept only the codes named in their
    // row.
    const QList<int> anyOk{200, 203, 299};
    const QList<int> created{201};
    const QList<int> ok{200};
    const QList<int> okOrCreated{200, 201};
    const QList<int> getRefused{300, 404};
    // A create answered with 200 is refused, although that code is a success for the other
    // operations.
    const QList<int> createRefused{200, 202};
    const QList<int> okRefused{201, 202};
    // Adding to a machine type or a route accepts both 200 and 201, but not the success codes just
    // above them.
    const QList<int> addRefused{202, 203};

    // clang-format off
    QTest::newRow("getCategories") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getCategories(); })
        << QByteArray("GET") << QByteArray("/api/admin/categories") << QByteArray() << QByteArray("[]") << anyOk << getRefused;
    QTest::newRow("createCategory") << Call([](ApiService* a) -> QCoro::Task<> {
            const CategoryCreate create{"cat-a", "A", "x"};
            co_await a->createCategory(create); })
        << QByteArray("POST") << QByteArray("/api/admin/categories")
        << QByteArray(R"({"category_id":"cat-a","category_name":"A","category_icon":"x"})") << kCategory << created << createRefused;
    // The id travels in the address only; the body holds just the fields that can change. The
    // accepted reply is empty, so an update must not try to decode a record from it.
    QTest::newRow("updateCategory") << Call([](ApiService* a) -> QCoro::Task<> {
            const CategoryUpdate update{"B", "y"};
            co_await a->updateCategory(kOdd, update); })
        << QByteArray("PUT") << QByteArray("/api/admin/categories/a%2Fb%20c")
        << QByteArray(R"({"category_name":"B","category_icon":"y"})") << QByteArray() << ok << okRefused;
    // Neither the request nor the accepted reply has a body, so a delete is judged by its status
    // alone.
    QTest::newRow("deleteCategory") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->deleteCategory(kOdd); })
        << QByteArray("DELETE") << QByteArray("/api/admin/categories/a%2Fb%20c") << QByteArray() << QByteArray() << ok << okRefused;

    // A reply of null is accepted where a list is expected.
    QTest::newRow("getItems") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getItems(); })
        << QByteArray("GET") << QByteArray("/api/admin/items") << QByteArray() << QByteArray("null") << anyOk << getRefused;
    QTest::newRow("createItem") << Call([](ApiService* a) -> QCoro::Task<> {
            // A missing category is sent as null and not left out, unlike the unset optional
            // fields of a client. The factor is a floating-point value, so the whole number 3 goes
            // out as 3.0.
            const ItemCreate create{"i", "A", std::nullopt, "g", 3};
            co_await a->createItem(create); })
        << QByteArray("POST") << QByteArray("/api/admin/items")
        << QByteArray(R"({"item_id":"i","name":"A","category_id":null,"unit":"g","conversion_factor":3.0})") << kItem << created << createRefused;
    QTest::newRow("updateItem") << Call([](ApiService* a) -> QCoro::Task<> {
            // The same field with a value: the category id is sent as text, and 0.5 goes out
            // unchanged.
            const ItemUpdate update{"A", QString("cat-a"), "g", 0.5};
            co_await a->updateItem(kOdd, update); })
        << QByteArray("PUT") << QByteArray("/api/admin/items/a%2Fb%20c")
        << QByteArray(R"({"name":"A","category_id":"cat-a","unit":"g","conversion_factor":0.5})") << QByteArray() << ok << okRefused;
    QTest::newRow("deleteItem") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->deleteItem(kOdd); })
        << QByteArray("DELETE") << QByteArray("/api/admin/items/a%2Fb%20c") << QByteArray() << QByteArray() << ok << okRefused;

    QTest::newRow("getMachineTypes") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getMachineTypes(); })
        << QByteArray("GET") << QByteArray("/api/admin/machine-types") << QByteArray() << QByteArray("[]") << anyOk << getRefused;
    QTest::newRow("createMachineType") << Call([](ApiService* a) -> QCoro::Task<> {
            const MachineTypeCreate create{"mt", "A", {"i1"}};
            co_await a->createMachineType(create); })
        << QByteArray("POST") << QByteArray("/api/admin/machine-types")
        << QByteArray(R"({"machine_type_id":"mt","name":"A","item_ids":["i1"]})") << kMachineType << created << createRefused;
    QTest::newRow("updateMachineType") << Call([](ApiService* a) -> QCoro::Task<> {
            // The body has only the name. The items of a type are not part of the update; they are
            // changed one at a time by the add and remove operations.
            const MachineTypeUpdate update{"B"};
            co_await a->updateMachineType(kOdd, update); })
        << QByteArray("PUT") << QByteArray("/api/admin/machine-types/a%2Fb%20c") << QByteArray(R"({"name":"B"})")
        << QByteArray() << ok << okRefused;
    QTest::newRow("deleteMachineType") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->deleteMachineType(kOdd); })
        << QByteArray("DELETE") << QByteArray("/api/admin/machine-types/a%2Fb%20c") << QByteArray() << QByteArray() << ok << okRefused;
    // An unencoded "?" would end the path and start a query, so the item id has to arrive as
    // i%3F1. Both ids are encoded separately, which leaves the slashes between the segments
    // intact.
    QTest::newRow("addItemToMachineType") << Call([](ApiService* a) -> QCoro::Task<> {
            co_await a->addItemToMachineType(kOdd, QStringLiteral("i?1")); })
        << QByteArray("POST") << QByteArray("/api/admin/machine-types/a%2Fb%20c/items/i%3F1") << QByteArray() << QByteArray()
        << okOrCreated << addRefused;
    // An unencoded "#" would start a fragment, which is not sent to a server, and the request
    // would then name the item "i" instead of "i#1".
    QTest::newRow("removeItemFromMachineType") << Call([](ApiService* a) -> QCoro::Task<> {
            co_await a->removeItemFromMachineType(kOdd, QStringLiteral("i#1")); })
        << QByteArray("DELETE") << QByteArray("/api/admin/machine-types/a%2Fb%20c/items/i%231") << QByteArray() << QByteArray()
        << ok << okRefused;

    QTest::newRow("getVisitDefinitions") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getVisitDefinitions(); })
        << QByteArray("GET") << QByteArray("/api/admin/visits") << QByteArray() << QByteArray("[]") << anyOk << getRefused;
    QTest::newRow("createVisitDefinition") << Call([](ApiService* a) -> QCoro::Task<> {
            // Both the number of visits and the chosen days are sent, the days as a plain array of
            // numbers in the given order.
            const VisitDefinitionCreate create{"v", "timesPerWeek", 2, {1, 3}};
            co_await a->createVisitDefinition(create); })
        << QByteArray("POST") << QByteArray("/api/admin/visits")
        << QByteArray(R"({"visit_id":"v","type":"timesPerWeek","times_per_week":2,"selected_days":[1,3]})") << kVisit << created << createRefused;
    QTest::newRow("updateVisitDefinition") << Call([](ApiService* a) -> QCoro::Task<> {
            // Without a value, times_per_week is left out and not sent as null, while
            // selected_days is still sent.
            const VisitDefinitionUpdate update{"twiceDaily", std::nullopt, {0}};
            co_await a->updateVisitDefinition(kOdd, update); })
        << QByteArray("PUT") << QByteArray("/api/admin/visits/a%2Fb%20c")
        << QByteArray(R"({"type":"twiceDaily","selected_days":[0]})") << QByteArray() << ok << okRefused;
    QTest::newRow("deleteVisitDefinition") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->deleteVisitDefinition(kOdd); })
        << QByteArray("DELETE") << QByteArray("/api/admin/visits/a%2Fb%20c") << QByteArray() << QByteArray() << ok << okRefused;

    QTest::newRow("getZones") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getZones(); })
        << QByteArray("GET") << QByteArray("/api/admin/zones") << QByteArray() << QByteArray("[]") << anyOk << getRefused;
    QTest::newRow("createZone") << Call([](ApiService* a) -> QCoro::Task<> {
            const ZoneCreate create{"z", "A"};
            co_await a->createZone(create); })
        << QByteArray("POST") << QByteArray("/api/admin/zones") << QByteArray(R"({"zone_id":"z","name":"A"})") << kZone
        << created << createRefused;
    QTest::newRow("updateZone") << Call([](ApiService* a) -> QCoro::Task<> {
            const ZoneUpdate update{"B"};
            co_await a->updateZone(kOdd, update); })
        << QByteArray("PUT") << QByteArray("/api/admin/zones/a%2Fb%20c") << QByteArray(R"({"name":"B"})") << QByteArray()
        << ok << okRefused;
    QTest::newRow("deleteZone") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->deleteZone(kOdd); })
        << QByteArray("DELETE") << QByteArray("/api/admin/zones/a%2Fb%20c") << QByteArray() << QByteArray() << ok << okRefused;

    QTest::newRow("getClients") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getClients(); })
        << QByteArray("GET") << QByteArray("/api/admin/clients") << QByteArray() << QByteArray("[]") << anyOk << getRefused;
    QTest::newRow("createClient") << Call([](ApiService* a) -> QCoro::Task<> {
            // The empty string and the unset optional fields are all left out of a create, so the
            // server sees only what was filled in. The coordinates keep their decimal part: 48.0,
            // not 48.
            const ClientCreate create{"c", "A", "B", std::nullopt, std::nullopt, QString(""), std::nullopt, 48.0, 2.0};
            co_await a->createClient(create); })
        << QByteArray("POST") << QByteArray("/api/admin/clients")
        << QByteArray(R"({"client_id":"c","name":"A","address":"B","latitude":48.0,"longitude":2.0})") << kClient << created << createRefused;
    QTest::newRow("updateClient") << Call([](ApiService* a) -> QCoro::Task<> {
            // Here the empty phone is sent as "", unlike in a create, while unset fields are still
            // left out. An update can thus tell "make this empty" from "leave this alone", and
            // merging the two rules would lose the former.
            const ClientUpdate update{"A", "B", std::nullopt, std::nullopt, QString(""), std::nullopt, std::nullopt, std::nullopt};
            co_await a->updateClient(kOdd, update); })
        << QByteArray("PUT") << QByteArray("/api/admin/clients/a%2Fb%20c")
        << QByteArray(R"({"name":"A","address":"B","phone":""})") << QByteArray() << ok << okRefused;
    QTest::newRow("deleteClient") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->deleteClient(kOdd); })
        << QByteArray("DELETE") << QByteArray("/api/admin/clients/a%2Fb%20c") << QByteArray() << QByteArray() << ok << okRefused;
    QTest::newRow("createClientLocation") << Call([](ApiService* a) -> QCoro::Task<> {
            // An empty location id is left out, so the body does not claim an id of "". The client
            // id appears twice in different forms: encoded in the address, as a%2Fb%20c, and
            // unchanged in the body.
            const ClientLocationCreate create{"", "a/b c", "Hall"};
            co_await a->createClientLocation(kOdd, create); })
        << QByteArray("POST") << QByteArray("/api/admin/clients/a%2Fb%20c/locations")
        << QByteArray(R"({"client_id":"a/b c","description":"Hall"})") << kLocation << created << createRefused;
    QTest::newRow("updateClientLocation") << Call([](ApiService* a) -> QCoro::Task<> {
            // The address carries both ids, the client first. The colons and the slash inside the
            // location id are encoded, so site:c/1:hall stays one path segment.
            const ClientLocationUpdate update{"site:c/1:hall", "c/1", "Hall"};
            co_await a->updateClientLocation(QStringLiteral("c/1"), kSite, update); })
        << QByteArray("PUT") << QByteArray("/api/admin/clients/c%2F1/locations/site%3Ac%2F1%3Ahall")
        << QByteArray(R"({"location_id":"site:c/1:hall","client_id":"c/1","description":"Hall"})") << QByteArray() << ok << okRefused;
    QTest::newRow("deleteClientLocation") << Call([](ApiService* a) -> QCoro::Task<> {
            // Takes the same two ids as the update and must build the same address from them.
            co_await a->deleteClientLocation(QStringLiteral("c/1"), kSite); })
        << QByteArray("DELETE") << QByteArray("/api/admin/clients/c%2F1/locations/site%3Ac%2F1%3Ahall") << QByteArray()
        << QByteArray() << ok << okRefused;

    QTest::newRow("getMachines") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getMachines(); })
        << QByteArray("GET") << QByteArray("/api/admin/machines") << QByteArray() << QByteArray("[]") << anyOk << getRefused;
    QTest::newRow("createMachine") << Call([](ApiService* a) -> QCoro::Task<> {
            // A create treats an empty client like an unset one: neither it nor the location is in
            // the body.
            const MachineCreate create{"uid:1", QString("mt"), QString(""), std::nullopt};
            co_await a->createMachine(create); })
        << QByteArray("POST") << QByteArray("/api/admin/machines")
        << QByteArray(R"({"serial_number":"uid:1","machine_type_id":"mt"})") << kMachine << created << createRefused;
    QTest::newRow("updateMachine") << Call([](ApiService* a) -> QCoro::Task<> {
            // An update sends all four members. An unset value becomes null, and an empty string
            // stays "", so the two remain different on the wire. The address names the machine by
            // its old serial, the body gives the new one.
            const MachineUpdate update{"SN-2", std::nullopt, QString(""), std::nullopt};
            co_await a->updateMachine(QStringLiteral("uid:1/x"), update); })
        << QByteArray("PUT") << QByteArray("/api/admin/machines/uid%3A1%2Fx")
        << QByteArray(R"({"serial_number":"SN-2","machine_type_id":null,"client_id":"","location_id":null})") << QByteArray() << ok << okRefused;
    QTest::newRow("deleteMachine") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->deleteMachine(kOdd); })
        << QByteArray("DELETE") << QByteArray("/api/admin/machines/a%2Fb%20c") << QByteArray() << QByteArray() << ok << okRefused;
    QTest::newRow("getOperators") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getOperators(); })
        << QByteArray("GET") << QByteArray("/api/admin/operators") << QByteArray() << QByteArray("[]") << anyOk << getRefused;

    QTest::newRow("getRoutes") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getRoutes(); })
        << QByteArray("GET") << QByteArray("/api/admin/routes") << QByteArray() << QByteArray("[]") << anyOk << getRefused;
    // Year and week are separate path segments, and the week is not padded: week 5 is sent as 5,
    // not 05.
    QTest::newRow("getRoutesByWeek") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getRoutesByWeek(2026, 5); })
        << QByteArray("GET") << QByteArray("/api/admin/routes/by-week/2026/5") << QByteArray() << QByteArray("[]") << anyOk << getRefused;
    QTest::newRow("createRoute") << Call([](ApiService* a) -> QCoro::Task<> {
            // The request names an employee_id, while the reply used here has a route_id and a
            // company_id instead, so the result must be decoded from the reply and not filled in
            // from the request.
            const RouteCreate create{"e1", 2026, 5};
            co_await a->createRoute(create); })
        << QByteArray("POST") << QByteArray("/api/admin/routes")
        << QByteArray(R"({"employee_id":"e1","year":2026,"week_number":5})") << kRoute << created << createRefused;
    QTest::newRow("deleteRoute") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->deleteRoute(kOdd); })
        << QByteArray("DELETE") << QByteArray("/api/admin/routes/a%2Fb%20c") << QByteArray() << QByteArray() << ok << okRefused;
    // The client is named in the address alone; the POST has no body.
    QTest::newRow("addClientToRoute") << Call([](ApiService* a) -> QCoro::Task<> {
            co_await a->addClientToRoute(kOdd, QStringLiteral("c/1")); })
        << QByteArray("POST") << QByteArray("/api/admin/routes/a%2Fb%20c/clients/c%2F1") << QByteArray() << QByteArray()
        << okOrCreated << addRefused;
    QTest::newRow("addMachineToRoute") << Call([](ApiService* a) -> QCoro::Task<> {
            co_await a->addMachineToRoute(kOdd, QStringLiteral("uid:1")); })
        << QByteArray("POST") << QByteArray("/api/admin/routes/a%2Fb%20c/machines/uid%3A1") << QByteArray() << QByteArray()
        << okOrCreated << addRefused;
    // Removal mirrors the address of the add, but accepts only 200.
    QTest::newRow("removeMachineFromRoute") << Call([](ApiService* a) -> QCoro::Task<> {
            co_await a->removeMachineFromRoute(kOdd, QStringLiteral("uid:1")); })
        << QByteArray("DELETE") << QByteArray("/api/admin/routes/a%2Fb%20c/machines/uid%3A1") << QByteArray() << QByteArray()
        << ok << okRefused;
    QTest::newRow("setVanStock") << Call([](ApiService* a) -> QCoro::Task<> {
            // The body is a bare array without an object around it. Items keep the order they were
            // given in, item-b before item-a, and quantities are floating-point values, so 3 is
            // sent as 3.0.
            const QList<VanStockItem> items{{"item-b", 3}, {"item-a", 1.5}};
            co_await a->setVanStock(kOdd, items); })
        << QByteArray("PUT") << QByteArray("/api/admin/routes/a%2Fb%20c/van-stock")
        << QByteArray(R"([{"item_id":"item-b","loaded_quantity":3.0},{"item_id":"item-a","loaded_quantity":1.5}])")
        << QByteArray() << ok << okRefused;
    QTest::newRow("setVanStock, empty") << Call([](ApiService* a) -> QCoro::Task<> {
            // An empty list is still sent, as "[]", which is different from sending no body at
            // all.
            const QList<VanStockItem> none;
            co_await a->setVanStock(QStringLiteral("r"), none); })
        << QByteArray("PUT") << QByteArray("/api/admin/routes/r/van-stock") << QByteArray("[]") << QByteArray() << ok << okRefused;
    // Emptying the stock through this operation is a DELETE on the same address, not a PUT of an
    // empty array.
    QTest::newRow("clearVanStock") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->clearVanStock(kOdd); })
        << QByteArray("DELETE") << QByteArray("/api/admin/routes/a%2Fb%20c/van-stock") << QByteArray() << QByteArray() << ok << okRefused;

    QTest::newRow("getSyncStatus") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getSyncStatus(); })
        << QByteArray("GET") << QByteArray("/api/admin/sync-status") << QByteArray() << QByteArray("[]") << anyOk << getRefused;
    // The kind goes into the query, not the path. As with getItems, a reply of null passes for a
    // list.
    QTest::newRow("getBinItems") << Call([](ApiService* a) -> QCoro::Task<> { co_await a->getBinItems(QStringLiteral("client_locations")); })
        << QByteArray("GET") << QByteArray("/api/admin/bin?type=client_locations") << QByteArray() << QByteArray("null") << anyOk << getRefused;
    // The characters &, = and # are encoded inside the value, so the whole text stays one type
    // parameter. Sent as they are, they would add a second type=clients and cut off the rest.
    QTest::newRow("getBinItems, kind cannot add parameters") << Call([](ApiService* a) -> QCoro::Task<> {
            co_await a->getBinItems(QStringLiteral("zones&type=clients#x")); })
        << QByteArray("GET") << QByteArray("/api/admin/bin?type=zones%26type%3Dclients%23x") << QByteArray() << QByteArray("[]")
        << anyOk << getRefused;
    // Kind and id are passed in the body, under camel-case names unlike the snake_case used
    // elsewhere, and the address is the same for all kinds.
    QTest::newRow("restoreBinItem") << Call([](ApiService* a) -> QCoro::Task<> {
            co_await a->restoreBinItem(QStringLiteral("zones"), QStringLiteral("zone-a")); })
        << QByteArray("POST") << QByteArray("/api/admin/bin/restore")
        << QByteArray(R"({"entityType":"zones","entityId":"zone-a"})") << QByteArray() << ok << okRefused;
    // The id uid:1 needs no percent-encoding here because it travels in JSON. Status 409 is not
    // among the refused codes since its error text follows another rule, tested on its own below.
    QTest::newRow("purgeBinItem") << Call([](ApiService* a) -> QCoro::Task<> {
            co_await a->purgeBinItem(QStringLiteral("machines"), QStringLiteral("uid:1")); })
        << QByteArray("POST") << QByteArray("/api/admin/bin/purge")
        << QByteArray(R"({"entityType":"machines","entityId":"uid:1"})") << QByteArray() << ok << QList<int>{201, 202};
    // clang-format on
}

void TestOperations::sendsAndAccepts() {
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, accepted);
    QFETCH(QList<int>, refused);

    FakeHttpServer server;
    ApiService* api = connectedApi(server);
    // The call runs once for each accepted status, with the reply queued just before it. The Call
    // stays usable because each invocation starts a new coroutine.
    for (int status : accepted) {
        server.respond({status, reply});
        // Catches the base exception type, so a decoding error is reported with its status too,
        // and not only a refusal by the service.
        try {
            runTask(call(api));
        } catch (const std::exception& error) {
            QFAIL(qPrintable(QStringLiteral("status %1 refused: %2").arg(status).arg(errorText(error))));
        }
    }
    // One request per call: three for a read, two for an add, one for a create. An additional
    // request, from connecting or from a repeated attempt, would break the count.
    QCOMPARE(server.requests().size(), accepted.size());
    const RecordedRequest& request = server.requests().first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.body, body);
    // The header is expected on all operations, including reads and deletes that send no body.
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));

    const QByteArray refusal = R"({"error":"refused"})";
    // GET replies carry the "error" member; other operations the whole body.
    const QString expectedText = method == "GET" ? QStringLiteral("refused") : QString::fromUtf8(refusal);
    for (int status : refused) {
        server.respond({status, refusal});
        try {
            runTask(call(api));
            // Reached only when the call did not throw; QFAIL then records the failure and leaves
            // the test function.
            QFAIL(qPrintable(QStringLiteral("status %1 accepted").arg(status)));
        } catch (const ApiException& error) {
            QCOMPARE(error.status(), status);
            QCOMPARE(error.text(), expectedText);
        }
    }
}

void TestOperations::listRepliesDecodeIntoRecords() {
    FakeHttpServer server;
    ApiService* api = connectedApi(server);

    // The first client has a location and an integer latitude; the second has no coordinates and
    // no locations. Both must decode, so those members are optional, and 48 has to be read as the
    // floating-point 48.0.
    server.respond({200, R"([{"client_id":"c1","name":"A","address":"B","latitude":48,
                             "locations":[{"location_id":"site:c1:hall","client_id":"c1","description":"Hall"}]},
                            {"client_id":"c2","name":"C","address":"D","machine_count":3}])"});
    const QList<Client> clients = runTask(api->getClients());
    QCOMPARE(clients.size(), 2);
    QCOMPARE(clients[0].latitude, 48.0);
    QCOMPARE(clients[0].locations.first().description, QStringLiteral("Hall"));
    QCOMPARE(clients[1].machineCount, 3);

    server.respond({201, kRoute});
    const RouteModel route = runTask(api->createRoute(RouteCreate{"e1", 2026, 5}));
    QCOMPARE(route.routeId, QStringLiteral("r"));
    // kRoute has no machine list at all, and the missing member must not make the decoding fail.
    QVERIFY(route.machineIds.isEmpty());

    // An empty 200 body is an empty object, not a list.
    server.respond({200, ""});
    // Compare the reply null, which getItems and getBinItems accept in the table above: an empty
    // body is not treated the same way.
    QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(api->getZones()));
    // A record of the wrong shape fails the whole reply.
    server.respond({200, R"([{"zone_id":"z"}])"});
    // The zone has an id but no name, so name is required. The one bad record makes the call throw
    // instead of being skipped.
    QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(api->getZones()));
    server.respond({200, "[1]"});
    // The reply is valid JSON and a list, but its element is a number and not an object.
    QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(api->getOperators()));
    // A create answered with text that is not JSON fails with the decoder's error.
    server.respond({201, "created", "text/plain"});
    // The status 201 is the right one for a create, so the failure comes from reading the body,
    // and its type is DecodingError and not ApiException.
    QVERIFY_THROWS_EXCEPTION(DecodingError, runTask(api->createZone(ZoneCreate{"z", "A"})));
}

// For a 409 the text is the reply's error member, with "Sync incomplete" standing in when the
// member is missing or null. For other statuses it is the body as received, as with the other
// writes.
void TestOperations::purgeRefusedForSyncCarriesTheReason_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("409 without error") << 409 << QByteArray("{}") << "Sync incomplete";
    QTest::newRow("409 with null error") << 409 << QByteArray(R"({"error":null})") << "Sync incomplete";
    // The server's own reason takes precedence over the fallback, and it arrives without the JSON
    // around it.
    QTest::newRow("409 with a reason")
        << 409 << QByteArray(R"({"error":"2 devices behind"})") << "2 devices behind";
    QTest::newRow("other status: whole body")
        << 500 << QByteArray(R"({"error":"boom"})") << R"({"error":"boom"})";
}

void TestOperations::purgeRefusedForSyncCarriesTheReason() {
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    FakeHttpServer server;
    ApiService* api = connectedApi(server);
    server.respond({status, reply});
    try {
        // The call must throw; if it returns, the next line fails the test, so a refused purge
        // cannot pass for a completed one.
        runTask(api->purgeBinItem(QStringLiteral("zones"), QStringLiteral("z")));
        QFAIL("purge succeeded");
    } catch (const ApiException& error) {
        // The status is kept beside the text, so a caller can tell a purge held up by
        // synchronisation, 409, from another failure.
        QCOMPARE(error.status(), status);
        QCOMPARE(error.text(), text);
    }
}

// Provides a main function with a QCoreApplication, whose event loop the server and the awaited
// calls run on.
QTEST_GUILESS_MAIN(TestOperations)
#include "test_operations.moc"
