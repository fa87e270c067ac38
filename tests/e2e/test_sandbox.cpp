// The application's API client and pairing service against the reference
// server, started as a child process on free loopback ports.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "week_faults.h"
#include "shared/auth/pairing_exception.h"
#include "shared/auth/pairing_service.h"
#include "shared/utils/clock.h"
#include "test_env.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The pointer to member picks the identifier field, so one helper serves records as different as
// Zone, Machine and BinItem. The comparison is exact and an empty list gives false. Lists keep
// binned records, so true does not mean that the record is active.
template <typename T> bool containsId(const QList<T>& list, const QString& id, QString T::*member) {
    return std::any_of(list.begin(), list.end(), [&](const T& r) { return r.*member == id; });
}

// The status of a refused call, 0 when it succeeded.
template <typename T> int refusal(QCoro::Task<T> task, QString* text = nullptr) {
    // Turns the exception of a refused call into a plain number that a QCOMPARE can check.
    // Exceptions other than ApiException pass through, so an unexpected failure is not mistaken
    // for a refusal.
    try {
        runTask(std::move(task));
    } catch (const ApiException& error) {
        // Written on a refusal and left alone on success, so a caller that reads it should first
        // have checked the status.
        if (text)
            *text = error.text();
        return error.status();
    }
    return 0;
}

// One step of a planning week's scenario, in 2033, a year the demo leaves
// unplanned. Routes are known by a name of the row's own (A, B, ...).
struct WeekStep {
    // The first three kinds send one request and check its answer before the next step starts. The
    // two AtOnce kinds send a batch and then judge the replies together, because which request
    // wins is not known beforehand.
    enum Kind { create, add, remove, createsAtOnce, addsAtOnce };
    Kind kind = create;
    QStringList routes; // create: the new route's name; add, remove: its route; addsAtOnce: the routes raced
    QString employee;   // create, createsAtOnce
    int week = 0;       // create, createsAtOnce
    int machine = 0;    // add, remove, addsAtOnce: index into the demo's machines
    int count = 0;      // requests sent together (per route for addsAtOnce)
    int status = 0;     // create, add, remove: the answer expected
    // Must be a name that an earlier step of the same row created with a 201. The runner looks its
    // identifier up and fails the row when there is none.
    QString names;      // create, add: the route a refusal must name
};
using WeekSteps = QList<WeekStep>;

// Every row works in this year on the one shared server, and its routes are left there. Rows must
// therefore use week numbers of their own: a week already used would bring in another row's routes
// and turn an expected 201 into a 409.
constexpr int kRuleYear = 2033;

// `names` stays empty unless a 409 is expected, in which case it is the row's name for the route
// already holding that operator and week.
WeekStep createRoute(const QString& name, const QString& employee, int week, int status,
                     const QString& names = {}) {
    return {WeekStep::create, {name}, employee, week, 0, 1, status, names};
}
WeekStep addMachine(const QString& route, int machine, int status, const QString& names = {}) {
    return {WeekStep::add, {route}, {}, 0, machine, 1, status, names};
}
// A removal is expected to answer 200 in every scenario, so the status is fixed here instead of
// being a parameter.
WeekStep removeMachine(const QString& route, int machine) {
    return {WeekStep::remove, {route}, {}, 0, machine, 1, 200, {}};
}
// `count` creates for one operator and week, all sent before any answer:
// one must be created, the others refused naming it.
WeekStep createsAtOnce(const QString& employee, int week, int count) {
    return {WeekStep::createsAtOnce, {}, employee, week, 0, count, 0, {}};
}
// `count` additions of one machine to each of `routes`, all sent before any
// answer: one adds it, the others find it there (200) or in the winner (409).
WeekStep addsAtOnce(const QStringList& routes, int machine, int count) {
    return {WeekStep::addsAtOnce, routes, {}, 0, machine, count, 0, {}};
}

// Waits for requests already sent, in turn.
QCoro::Task<QList<RawReply>> answers(std::vector<QCoro::Task<RawReply>> sent) {
    // A QCoro task starts running when it is created, so the requests are under way before the
    // first await and waiting in turn does not serialise them. Reply i belongs to request i
    // whatever order the server answered in; the addsAtOnce step relies on that. The vector is
    // taken by value so that the coroutine owns the tasks while it is suspended.
    QList<RawReply> out;
    for (QCoro::Task<RawReply>& task : sent)
        out.append(co_await std::move(task));
    co_return out;
}

} // namespace

// The data table stores its columns through Qt's meta-type system. Declaring the element type lets
// a QList of steps be a column and be fetched again, and the macro has to stand outside the
// unnamed namespace because it specialises a global template.
Q_DECLARE_METATYPE(WeekStep)

class TestSandbox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this first and then the slots in declaration order, all against the same
    // server. The order matters: catalogueLifeCycle needs a device that has not synchronised for
    // days, and purgeWaitsForEveryDevice later synchronises them all.
    void initTestCase();
    void cleanupTestCase() { m_demo.reset(); }
    void startsAndAnswersWithEachSeed_data();
    void startsAndAnswersWithEachSeed();
    void catalogueLifeCycle();
    void clientsLocationsAndMachines();
    void deletingAClientBinsItsSitesAndMachines();
    void deletingAZoneMovesItsClientsToTheReservedZone();
    void purgeWaitsForEveryDevice();
    void purgingAClientTakesTheSitesBinnedBeforeIt();
    void bodiesAboveTheLimitAreRefusedBeforeReading();
    void routesAndVanStock();
    void oneRoutePerOperatorAndMachinePerWeek_data();
    void oneRoutePerOperatorAndMachinePerWeek();
    void refillSummaries();
    void refusals_data();
    void refusals();
    void pairingIssuesAKeyTheApiAccepts();
    void pairingRejectedOrExpired();

private:
    // Usable once initTestCase has created the service. If that function fails, Qt Test runs none
    // of the test functions, so they need no null check.
    ApiService& api() { return *m_api; }
    void syncEveryDevice();
    // One server serves the whole class and nothing resets it between functions, so each test uses
    // identifiers, years or weeks of its own. Tests that need other options start a separate
    // Sandbox.
    std::unique_ptr<Sandbox> m_demo;
    std::unique_ptr<ApiService> m_api;
};

void TestSandbox::initTestCase() {
    // Comes before the server process and the SecureStore are created, so that both start in the
    // isolated environment.
    isolateTestEnvironment("test_sandbox");
    // Automatic approval lets pairingIssuesAKeyTheApiAccepts finish with nobody at the admin page.
    // The rejection test cannot use this server for the same reason and starts one without the
    // option.
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo"),
                                                   QStringLiteral("--auto-approve"), QStringLiteral("1")});
    QVERIFY(m_demo->started());
    m_api = std::make_unique<ApiService>(SecureStore(QStringLiteral("tavo_plin_sandbox_test")));
    // The service learns its address from the environment passed to init, and the key is set after
    // that. Each ApiService in these tests is prepared in this order. The port is chosen at run
    // time, so the address cannot be a constant.
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
    runTask(m_api->setApiKey(QString::fromUtf8(m_demo->key)));
}

void TestSandbox::startsAndAnswersWithEachSeed_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("demo") << QStringList{QStringLiteral("--seed"), QStringLiteral("demo")};
    QTest::newRow("large") << QStringList{QStringLiteral("--seed"), QStringLiteral("large")};
}

void TestSandbox::startsAndAnswersWithEachSeed() {
    QFETCH(QStringList, args);
    // A second server beside the shared one, local to the function, so that each row starts from a
    // fresh process with its own seed.
    Sandbox sandbox(args);
    QVERIFY(sandbox.started());
    const RawReply reply = sandbox.api("GET", QStringLiteral("/admin/zones"));
    // Read before the checks and the log line, so the figure covers the start and the first answer
    // and nothing else.
    const qint64 elapsed = sandbox.startedAt.elapsed();
    QCOMPARE(reply.status, 200);
    // Start-up time is a figure for the benchmarks, not a pass mark: shared
    // machines are too noisy for that. It is only reported here.
    qInfo().noquote() << QTest::currentDataTag() << "first answer after" << elapsed << "ms";
    if (QTest::currentDataTag() == QByteArray("large")) {
        // The lambda is a coroutine, and its captures live in the lambda object, not in the
        // coroutine's frame. That object is a temporary which lasts until the end of this full
        // expression; runTask finishes the work within it, so the references stay valid. Storing
        // the task and running it later would leave them dangling.
        const QList<Client> clients = runTask([&]() -> QCoro::Task<QList<Client>> {
            ApiService large(SecureStore(QStringLiteral("tavo_plin_sandbox_test")));
            const Environment env({{QStringLiteral("TAVO_PLIN_API_URL"), sandbox.apiUrl}});
            co_await large.init(env);
            co_await large.setApiKey(QString::fromUtf8(sandbox.key));
            co_return co_await large.getClients();
        }());
        // An exact count, so a list cut short on the way would fail here.
        QCOMPARE(clients.size(), 10000);
    }
}

void TestSandbox::catalogueLifeCycle() {
    // Create, list, update, delete, see it in the bin, restore, delete, purge.
    const Category created = runTask(
        api().createCategory({QStringLiteral("cat-test"), QStringLiteral("Test"), QStringLiteral("🧪")}));
    QCOMPARE(created.categoryName, QStringLiteral("Test"));
    runTask(api().updateCategory(QStringLiteral("cat-test"),
                                 {QStringLiteral("Renamed"), QStringLiteral("🧫")}));
    // The item starts in the category that is deleted further down. The update below takes it out
    // again, which is why the bin later reports no active reference to that category.
    const Item item = runTask(api().createItem({QStringLiteral("item-test"), QStringLiteral("Test item"),
                                                QStringLiteral("cat-test"), QStringLiteral("g"), 250}));
    QCOMPARE(item.conversionFactor, 250.0);
    runTask(api().updateItem(QStringLiteral("item-test"),
                             {QStringLiteral("Test item"), std::nullopt, QStringLiteral("kg"), 2}));
    const QList<Item> items = runTask(api().getItems());
    const auto stored =
        std::find_if(items.begin(), items.end(), [](const Item& i) { return i.itemId == "item-test"; });
    QVERIFY(stored != items.end());
    QVERIFY(!stored->categoryId); // the update sent null: the category is cleared
    QCOMPARE(stored->unit, QStringLiteral("kg"));

    runTask(api().createMachineType(
        {QStringLiteral("mt-test"), QStringLiteral("Test type"), {QStringLiteral("item-test")}}));
    runTask(api().updateMachineType(QStringLiteral("mt-test"), {QStringLiteral("Renamed type")}));
    runTask(api().addItemToMachineType(QStringLiteral("mt-test"), QStringLiteral("item-cafeengrains")));
    // Repeated on purpose: adding an item that the type already has must succeed and change
    // nothing. The type starts with item-test, gains item-cafeengrains, ignores the second
    // addition and loses item-test, so exactly one entry is left for the comparison below.
    runTask(api().addItemToMachineType(QStringLiteral("mt-test"), QStringLiteral("item-cafeengrains")));
    runTask(api().removeItemFromMachineType(QStringLiteral("mt-test"), QStringLiteral("item-test")));
    const QList<MachineType> types = runTask(api().getMachineTypes());
    const auto type = std::find_if(types.begin(), types.end(),
                                   [](const MachineType& t) { return t.machineTypeId == "mt-test"; });
    // Checked before the iterator is used, because a failed QVERIFY returns from the function and
    // so prevents reading past the end of the list.
    QVERIFY(type != types.end());
    QCOMPARE(type->name, QStringLiteral("Renamed type")); // renaming kept the items
    QCOMPARE(type->itemIds, QStringList{QStringLiteral("item-cafeengrains")});

    runTask(api().createVisitDefinition(
        {QStringLiteral("visit-test"), QStringLiteral("timesPerWeek"), std::nullopt, {4, 0}}));
    runTask(api().updateVisitDefinition(QStringLiteral("visit-test"),
                                        {QStringLiteral("twiceDaily"), std::nullopt, {1}}));
    const QList<VisitDefinition> visits = runTask(api().getVisitDefinitions());
    QVERIFY(containsId(visits, QStringLiteral("visit-test"), &VisitDefinition::visitId));
    runTask(api().createZone({QStringLiteral("zone-test"), QStringLiteral("Test zone")}));
    runTask(api().updateZone(QStringLiteral("zone-test"), {QStringLiteral("Renamed zone")}));

    // Deleting moves the record to the bin and does not erase it. From here the category shows in
    // two places: the ordinary list, with deletedAt set, and the bin's own list.
    runTask(api().deleteCategory(QStringLiteral("cat-test")));
    const QList<Category> categories = runTask(api().getCategories());
    const auto binned = std::find_if(categories.begin(), categories.end(),
                                     [](const Category& c) { return c.categoryId == "cat-test"; });
    QVERIFY(binned != categories.end() && binned->deletedAt); // lists keep binned records, marked
    const QList<BinItem> bin = runTask(api().getBinItems(QStringLiteral("categories")));
    const auto entry =
        std::find_if(bin.begin(), bin.end(), [](const BinItem& b) { return b.id == "cat-test"; });
    QVERIFY(entry != bin.end());
    QCOMPARE(entry->name, QStringLiteral("Renamed"));
    QCOMPARE(entry->activeReferenceCount, 0); // the item left it
    runTask(api().restoreBinItem(QStringLiteral("categories"), QStringLiteral("cat-test")));
    QVERIFY(!runTask(api().getCategories()).isEmpty());
    // The record left the bin with the first restore, so a second one finds nothing there and gets
    // 404.
    QCOMPARE(refusal(api().restoreBinItem(QStringLiteral("categories"), QStringLiteral("cat-test"))), 404);

    // Kevin's device has not synchronised for days: a fresh deletion cannot be purged yet.
    runTask(api().deleteItem(QStringLiteral("item-test")));
    QString text;
    // The refusal must say whose device is holding the purge back, so the text is collected as
    // well as the status.
    QCOMPARE(refusal(api().purgeBinItem(QStringLiteral("items"), QStringLiteral("item-test")), &text), 409);
    QVERIFY2(text.contains(QStringLiteral("Kevin Li Ting")), qPrintable(text));
    // A record deleted twelve days ago, after every device synchronised, can be.
    runTask(api().purgeBinItem(QStringLiteral("items"), QStringLiteral("item-soupeinstantanee")));
    // A deleted item would still be listed with its mark, so its absence from the list shows that
    // the purge really erased it.
    QVERIFY(!containsId(runTask(api().getItems()), QStringLiteral("item-soupeinstantanee"), &Item::itemId));
}

void TestSandbox::clientsLocationsAndMachines() {
    // An identifier holding "/" travels encoded and stays one path segment.
    const QString clientId = QStringLiteral("client-a/b");
    // The fields are filled by position, so the order must match the struct. The longitude of 57.5
    // given last is checked again after the update below.
    ClientCreate create{clientId,
                        QStringLiteral("A/B"),
                        QStringLiteral("1 Rue Royale"),
                        QStringLiteral("zone-nord"),
                        QStringLiteral("visit-2x"),
                        QStringLiteral("+230 5000 0000"),
                        std::nullopt,
                        -20.1,
                        57.5};
    QCOMPARE(runTask(api().createClient(create)).clientId, clientId);
    // Sending the same client again is a conflict. Machines behave differently: a repeated serial
    // number is accepted below and stored under a marked one.
    QCOMPARE(refusal(api().createClient(create)), 409);
    const ClientLocation site = runTask(api().createClientLocation(
        clientId, {QStringLiteral("site:client-a/b:hall"), clientId, QStringLiteral("Hall")}));
    QCOMPARE(site.locationId, QStringLiteral("site:client-a/b:hall"));

    const Machine first = runTask(api().createMachine(
        {QStringLiteral("SN-E2E-1"), QStringLiteral("mt-espresso2000"), clientId, site.locationId}));
    // Same serial number as the first machine, but with no type and no location. The server
    // answers with SN-E2E-1:1, so callers must go on with the serial from the reply and not with
    // the one they sent.
    const Machine second =
        runTask(api().createMachine({QStringLiteral("SN-E2E-1"), std::nullopt, clientId, std::nullopt}));
    QCOMPARE(first.serialNumber, QStringLiteral("SN-E2E-1"));
    QCOMPARE(second.serialNumber, QStringLiteral("SN-E2E-1:1")); // the duplicate marker

    // The location's identifier follows its description; its machine follows it.
    runTask(api().updateClientLocation(
        clientId, site.locationId,
        {QStringLiteral("site:client-a/b:lobby"), clientId, QStringLiteral("Lobby")}));
    // The update merges: the phone is emptied, the visit frequency and the
    // latitude are cleared by null, and the longitude, left out, stays.
    ClientUpdate update{QStringLiteral("A/B"), QStringLiteral("2 Rue Royale"),
                        QStringLiteral("zone-nord"), std::nullopt, QString(), std::nullopt,
                        std::nullopt, std::nullopt};
    // An empty optional alone means that the field is left out of the update. These flags turn it
    // into an explicit null. Latitude and longitude are both empty above: latitude has its flag
    // and is cleared, longitude has none and keeps 57.5.
    update.clearVisit = true;
    update.clearLatitude = true;
    runTask(api().updateClient(clientId, update));
    const QList<Client> clients = runTask(api().getClients());
    const auto client =
        std::find_if(clients.begin(), clients.end(), [&](const Client& c) { return c.clientId == clientId; });
    QVERIFY(client != clients.end());
    QCOMPARE(client->address, QStringLiteral("2 Rue Royale"));
    // The fallback text separates a phone that is absent from one that is present but empty. An
    // absent phone would compare as "none" and fail.
    QCOMPARE(client->phone.value_or(QStringLiteral("none")), QString());
    QVERIFY(!client->visitId && !client->latitude);
    QCOMPARE(client->longitude, std::optional<double>(57.5));
    // Still one location: changing its identifier replaced the old entry and did not add a second
    // one beside it.
    QCOMPARE(client->locations.size(), 1);
    QCOMPARE(client->locations.first().locationId, QStringLiteral("site:client-a/b:lobby"));
    QCOMPARE(client->machineCount, 2);
    QCOMPARE(client->criticalMachineCount, 1); // SN-E2E-1:1
    QCOMPARE(client->frictionMachineCount, 1); // the one without a location

    // A new serial renames the machine everywhere, routes included.
    const QString routeId = runTask(api().createRoute({QStringLiteral("emp-op-01"), 2031, 10})).routeId;
    runTask(api().addMachineToRoute(routeId, QStringLiteral("SN-E2E-1")));
    // The path argument is the old serial and the body carries the new one. The route below was
    // filled under the old serial and must show SN-E2E-9 without having been touched itself.
    runTask(api().updateMachine(QStringLiteral("SN-E2E-1"),
                                {QStringLiteral("SN-E2E-9"), QStringLiteral("mt-espresso2000"), clientId,
                                 QStringLiteral("site:client-a/b:lobby")}));
    const QList<RouteModel> routes = runTask(api().getRoutesByWeek(2031, 10));
    QCOMPARE(routes.size(), 1);
    QCOMPARE(routes.first().machineIds, QStringList{QStringLiteral("SN-E2E-9")});
    const QList<Machine> machines = runTask(api().getMachines());
    QVERIFY(containsId(machines, QStringLiteral("SN-E2E-9"), &Machine::serialNumber));
    // Proves a rename and not a copy: the old serial must be gone from the list, not merely joined
    // by the new one.
    QVERIFY(!containsId(machines, QStringLiteral("SN-E2E-1"), &Machine::serialNumber));
    QCOMPARE(runTask(api().getOperators()).size(), 6);

    // A location can be deleted while a machine still stands there. The bin entry then reports
    // that machine as an active reference.
    runTask(api().deleteClientLocation(clientId, QStringLiteral("site:client-a/b:lobby")));
    const QList<BinItem> sites = runTask(api().getBinItems(QStringLiteral("client_locations")));
    const auto binnedSite = std::find_if(sites.begin(), sites.end(),
                                         [](const BinItem& b) { return b.id == "site:client-a/b:lobby"; });
    QVERIFY(binnedSite != sites.end());
    QCOMPARE(binnedSite->parentName, QStringLiteral("A/B"));
    QCOMPARE(binnedSite->activeReferenceCount, 1); // SN-E2E-9 still stands there
}

void TestSandbox::deletingAClientBinsItsSitesAndMachines() {
    const QString id = QStringLiteral("client-cascade");
    runTask(api().createClient({id, QStringLiteral("Cascade"), QStringLiteral("x"), std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    // With an empty identifier the server derives one from the client and the description. "Étage
    // 1" under client-cascade becomes site:client-cascade:etage-1: lower case, no accent, and a
    // hyphen for the space.
    runTask(api().createClientLocation(id, {QString(), id, QStringLiteral("Étage 1")}));
    runTask(api().createMachine({QStringLiteral("SN-CASCADE"), std::nullopt, id, std::nullopt}));
    runTask(api().deleteClient(id));

    const QList<BinItem> bin = runTask(api().getBinItems(QStringLiteral("clients")));
    const auto entry = std::find_if(bin.begin(), bin.end(), [&](const BinItem& b) { return b.id == id; });
    QVERIFY(entry != bin.end());
    QStringList cascaded;
    for (const CascadedBinItem& item : entry->cascadedItems)
        cascaded.append(item.id);
    // The comparison covers the order too: the site comes before the machine.
    QCOMPARE(cascaded,
             (QStringList{QStringLiteral("site:client-cascade:etage-1"), QStringLiteral("SN-CASCADE")}));
    // The deletion is a moment old, so at least one device has yet to synchronise after it.
    QVERIFY(!entry->allDevicesSynced);
    // Binned with the client, they are restored with it, not on their own.
    QCOMPARE(refusal(api().restoreBinItem(QStringLiteral("machines"), QStringLiteral("SN-CASCADE"))), 409);
    runTask(api().restoreBinItem(QStringLiteral("clients"), id));
    const QList<Machine> machines = runTask(api().getMachines());
    const auto machine = std::find_if(machines.begin(), machines.end(),
                                      [](const Machine& m) { return m.serialNumber == "SN-CASCADE"; });
    // Being listed is not enough, since binned machines are listed as well. The missing deletion
    // mark shows that restoring the client brought its machine back.
    QVERIFY(machine != machines.end() && !machine->deletedAt);
}

void TestSandbox::deletingAZoneMovesItsClientsToTheReservedZone() {
    runTask(api().createZone({QStringLiteral("zone-moving"), QStringLiteral("Moving")}));
    const QString id = QStringLiteral("client-moving");
    runTask(
        api().createClient({id, QStringLiteral("Moving"), QStringLiteral("x"), QStringLiteral("zone-moving"),
                            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    // Fetches the clients anew on each call, so that it sees the server's state after the latest
    // request. It returns an empty string when the client has no zone or is not found, and that
    // matches neither expected zone.
    auto zoneOf = [&] {
        for (const Client& c : runTask(api().getClients()))
            if (c.clientId == id)
                return c.zoneId.value_or(QString());
        return QString();
    };
    runTask(api().deleteZone(QStringLiteral("zone-moving")));
    QCOMPARE(zoneOf(), QStringLiteral("zone-default"));
    runTask(api().restoreBinItem(QStringLiteral("zones"), QStringLiteral("zone-moving")));
    // Restoring the zone also brings its client back from zone-default, so the server has to
    // remember which clients the deletion moved.
    QCOMPARE(zoneOf(), QStringLiteral("zone-moving"));
}

void TestSandbox::purgeWaitsForEveryDevice() {
    runTask(api().createZone({QStringLiteral("zone-purge"), QStringLiteral("Purge")}));
    runTask(api().deleteZone(QStringLiteral("zone-purge")));
    QCOMPARE(refusal(api().purgeBinItem(QStringLiteral("zones"), QStringLiteral("zone-purge"))), 409);
    // Counts on the zone test before this one having restored zone-moving. A test that leaves
    // another zone in the bin before this point would change the number.
    QCOMPARE(runTask(api().getBinItems(QStringLiteral("zones"))).size(), 2); // with the seeded "Ouest"

    QCOMPARE(runTask(api().getSyncStatus()).size(), 6);
    // Must follow the deletion. A synchronisation counts towards a purge when it happens after the
    // record was binned, so one made earlier would leave the 409 in place.
    syncEveryDevice();
    for (const BinItem& item : runTask(api().getBinItems(QStringLiteral("zones"))))
        QVERIFY(item.allDevicesSynced);
    runTask(api().purgeBinItem(QStringLiteral("zones"), QStringLiteral("zone-purge")));
    QVERIFY(!containsId(runTask(api().getZones()), QStringLiteral("zone-purge"), &Zone::zoneId));
    // A purged record is in no list and no bin, so repeating the purge gives 404 and not the 409
    // of a record still waiting for devices.
    QCOMPARE(refusal(api().purgeBinItem(QStringLiteral("zones"), QStringLiteral("zone-purge"))), 404);
}

void TestSandbox::syncEveryDevice() {
    // Every operator's device synchronises (the stand-in for the mobile app).
    for (const SyncStatusEntry& device : runTask(api().getSyncStatus())) {
        // Built by hand and posted directly, since this call belongs to the mobile app's side. A
        // device without a name is sent with an empty one.
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("employeeId"), device.employeeId},
                                      {QStringLiteral("deviceName"), device.deviceName.value_or(QString())}})
                .toJson();
        QCOMPARE(m_demo->api("POST", QStringLiteral("/admin/sync-status"), body).status, 200);
    }
}

void TestSandbox::purgingAClientTakesTheSitesBinnedBeforeIt() {
    const QString id = QStringLiteral("client-purged");
    const QString site = QStringLiteral("site:client-purged:hall");
    runTask(api().createClient({id, QStringLiteral("Purged"), QStringLiteral("x"), std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    runTask(api().createClientLocation(id, {QString(), id, QStringLiteral("Hall")}));
    // The order sets up the case. Binned on its own before the client, the site is not part of the
    // client's own deletion, yet purging the client must still take it. The synchronisation comes
    // after both deletions so that it covers them.
    runTask(api().deleteClientLocation(id, site));
    runTask(api().deleteClient(id));
    syncEveryDevice();
    runTask(api().purgeBinItem(QStringLiteral("clients"), id));

    // Left behind, the site could be restored without a client and be
    // inherited by the next client of that name.
    QVERIFY(!containsId(runTask(api().getBinItems(QStringLiteral("client_locations"))), site, &BinItem::id));
    QCOMPARE(refusal(api().restoreBinItem(QStringLiteral("client_locations"), site)), 404);
    // The identifier is free again after the purge; with the client still present this would be a
    // 409. An empty location list on the new client shows that nothing was inherited.
    runTask(api().createClient({id, QStringLiteral("Purged"), QStringLiteral("y"), std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    const QList<Client> clients = runTask(api().getClients());
    const auto again = std::find_if(clients.begin(), clients.end(), [&](const Client& c) { return c.clientId == id; });
    QVERIFY(again != clients.end());
    QVERIFY(again->locations.isEmpty());
}

void TestSandbox::bodiesAboveTheLimitAreRefusedBeforeReading() {
    // Only the header is sent: the refusal must not wait for the body.
    QTcpSocket socket;
    const QUrl url(m_demo->apiUrl);
    socket.connectToHost(url.host(), quint16(url.port()));
    QVERIFY(socket.waitForConnected(5000));
    // The header announces 104857600 bytes, that is 100 × 1024 × 1024, and a single byte follows.
    // A server that waited for the rest would run into the timeout below. The valid key is sent so
    // that the answer concerns the size and not a missing authorisation.
    socket.write("POST " + url.path().toUtf8() + "/admin/zones HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                 m_demo->key + "\r\nContent-Type: application/json\r\nContent-Length: 104857600\r\n\r\n{");
    QByteArray reply;
    // The reply may arrive in pieces. Each attempt appends what has come in since the last one,
    // until the blank line that ends the headers is there.
    QTRY_VERIFY_WITH_TIMEOUT((reply += socket.readAll()).contains("\r\n\r\n"), 5000);
    QVERIFY2(reply.startsWith("HTTP/1.1 413"), reply.constData());
    // The server must also close the connection: with the announced body never sent, the stream
    // has no point at which another request could begin.
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 5000);

    // A body within the limit is still read whole.
    QCOMPARE(m_demo->api("POST", QStringLiteral("/admin/zones"),
                         R"({"zone_id":"zone-limit","name":"Z")" + QByteArray(100000, ' ') + "}")
                 .status,
             201);
}

void TestSandbox::routesAndVanStock() {
    const QList<Client> clients = runTask(api().getClients());
    const QList<Machine> machines = runTask(api().getMachines());
    // This week of 2032 belongs to this test alone, which lets the checks below expect one route
    // and, after the deletion, none.
    const RouteModel route = runTask(api().createRoute({QStringLiteral("emp-op-02"), 2032, 7}));
    QCOMPARE(route.employeeId, QStringLiteral("emp-op-02"));
    QVERIFY(route.clientIds.isEmpty() && route.machineIds.isEmpty());

    runTask(api().addClientToRoute(route.routeId, clients.first().clientId));
    runTask(api().addMachineToRoute(route.routeId, machines.first().serialNumber));
    runTask(api().addMachineToRoute(route.routeId, machines.first().serialNumber)); // harmless twice
    runTask(api().addMachineToRoute(route.routeId, machines.at(1).serialNumber));
    runTask(api().setVanStock(route.routeId, {{QStringLiteral("item-cafeengrains"), 3},
                                              {QStringLiteral("item-touillettes"), 1.5}}));
    runTask(api().removeMachineFromRoute(route.routeId, machines.first().serialNumber));
    // Already out of the route: done, so a save from a slightly older state goes on.
    QCOMPARE(refusal(api().removeMachineFromRoute(route.routeId, machines.first().serialNumber)), 0);

    QList<RouteModel> week = runTask(api().getRoutesByWeek(2032, 7));
    QCOMPARE(week.size(), 1);
    QCOMPARE(week.first().clientIds, QStringList{clients.first().clientId});
    // The first machine was added twice and removed once, and the second was added once. One
    // removal must be enough, which shows that the repeated addition left no second entry.
    QCOMPARE(week.first().machineIds, QStringList{machines.at(1).serialNumber});
    QCOMPARE(week.first().vanStock.size(), 2);
    QCOMPARE(week.first().vanStock.first().loadedQuantity, 3.0);
    QVERIFY(containsId(runTask(api().getRoutes()), route.routeId, &RouteModel::routeId));

    // Clearing the stock keeps the route, as the next line still reads it from the week's list.
    runTask(api().clearVanStock(route.routeId));
    QVERIFY(runTask(api().getRoutesByWeek(2032, 7)).first().vanStock.isEmpty());
    runTask(api().deleteRoute(route.routeId));
    QVERIFY(runTask(api().getRoutesByWeek(2032, 7)).isEmpty());
    // Deleting a route twice is an error, unlike taking a machine out of a route twice, which
    // succeeds.
    QCOMPARE(refusal(api().deleteRoute(route.routeId)), 404);

    // The demo plans the current week for its operators.
    const QDate today = Clock::today();
    int year = 0;
    // Gives the ISO week and also the ISO year it belongs to, which can differ from the calendar
    // year around New Year: 1 January 2027 falls in week 53 of 2026. Using today's calendar year
    // would then ask for the wrong week.
    const int current = today.weekNumber(&year);
    QVERIFY(!runTask(api().getRoutesByWeek(year, current)).isEmpty());
}

void TestSandbox::oneRoutePerOperatorAndMachinePerWeek_data() {
    QTest::addColumn<WeekSteps>("steps");
    // Two operators are needed because one operator can have just one route a week. Rows that want
    // two routes in the same week give the second to the other operator.
    const QString op1 = QStringLiteral("emp-op-01");
    const QString op2 = QStringLiteral("emp-op-02");
    const QString A = QStringLiteral("A");
    const QString B = QStringLiteral("B");
    QTest::newRow("second route of an operator in a week")
        << WeekSteps{createRoute(A, op1, 1, 201), createRoute(B, op1, 1, 409, A)};
    QTest::newRow("same operator in another week")
        << WeekSteps{createRoute(A, op1, 2, 201), createRoute(B, op1, 3, 201)};
    QTest::newRow("another operator in the week")
        << WeekSteps{createRoute(A, op1, 4, 201), createRoute(B, op2, 4, 201)};
    // The sandbox has never taken a route without an operator; the rule
    // must not turn that refusal into a conflict.
    QTest::newRow("route without an operator twice")
        << WeekSteps{createRoute(A, QString(), 5, 400), createRoute(B, QString(), 5, 400)};
    // The last step adds another machine to B after its refusal, so the conflict must concern the
    // one machine and leave the route usable.
    QTest::newRow("machine held by another route of the week")
        << WeekSteps{createRoute(A, op1, 6, 201), createRoute(B, op2, 6, 201), addMachine(A, 0, 201),
                     addMachine(B, 0, 409, A), addMachine(B, 1, 201)};
    QTest::newRow("same machine in a route of another week")
        << WeekSteps{createRoute(A, op1, 7, 201), createRoute(B, op1, 8, 201), addMachine(A, 0, 201),
                     addMachine(B, 0, 201)};
    // The status tells the two cases apart: 201 when the machine was added, 200 when this route
    // already had it.
    QTest::newRow("re-adding to the same route")
        << WeekSteps{createRoute(A, op1, 9, 201), addMachine(A, 0, 201), addMachine(A, 0, 200)};
    // The application moves a machine by taking it out of its route first.
    QTest::newRow("machine moved to another route of the week")
        << WeekSteps{createRoute(A, op1, 10, 201), createRoute(B, op2, 10, 201), addMachine(A, 0, 201),
                     addMachine(B, 0, 409, A),     removeMachine(A, 0),          addMachine(B, 0, 201)};
    // Twelve creates go out together, so one 201 and eleven 409 are expected.
    QTest::newRow("creates for one operator and week at once") << WeekSteps{createsAtOnce(op1, 11, 12)};
    // Six additions to each of two routes make twelve requests: one 201, five 200 from the winning
    // route and six 409 from the other. Index 2 is the highest machine index used by the rows.
    QTest::newRow("one machine added to two routes at once")
        << WeekSteps{createRoute(A, op1, 12, 201), createRoute(B, op2, 12, 201), addsAtOnce({A, B}, 2, 6)};
}

void TestSandbox::oneRoutePerOperatorAndMachinePerWeek() {
    QFETCH(WeekSteps, steps);
    const QList<Machine> machines = runTask(api().getMachines());
    // The rows refer to machines by the indexes 0 to 2, so fewer than three would make the lookups
    // below read outside the list.
    QVERIFY(machines.size() >= 3);
    const QByteArray authorization = "Bearer " + m_demo->key;
    auto machinePath = [&](const QString& routeId, int machine) {
        // Both identifiers are encoded so that a "/" or ":" in them stays within one path segment.
        // They are passed to a single arg() call because the encoded text may itself hold "%2", as
        // in "%2F"; with chained calls the second one would replace that too.
        return QStringLiteral("/admin/routes/%1/machines/%2")
            .arg(QString::fromUtf8(QUrl::toPercentEncoding(routeId)),
                 QString::fromUtf8(QUrl::toPercentEncoding(machines.at(machine).serialNumber)));
    };
    // An empty operator is sent as an empty string and not left out. The row without an operator
    // expects 400 for exactly this body.
    auto createBody = [](const QString& employee, int week) {
        return QJsonDocument(QJsonObject{{QStringLiteral("employee_id"), employee},
                                         {QStringLiteral("year"), kRuleYear},
                                         {QStringLiteral("week_number"), week}})
            .toJson(QJsonDocument::Compact);
    };
    QHash<QString, QString> ids; // the row's route names to the server's identifiers
    // Filled for refused creates too, since the error text is expected to give the week in which
    // the refused route was asked for.
    QHash<QString, int> weekOf;  // by route name
    QSet<int> weeks;
    for (const WeekStep& step : steps) {
        switch (step.kind) {
        case WeekStep::create:
        case WeekStep::add:
        case WeekStep::remove: {
            const bool create = step.kind == WeekStep::create;
            const QString& route = step.routes.first();
            const QString where =
                create
                    ? QStringLiteral("create %1 for '%2' in week %3").arg(route, step.employee).arg(step.week)
                    : QStringLiteral("%1 machine %2, route %3")
                          .arg(step.kind == WeekStep::add ? QStringLiteral("add") : QStringLiteral("remove"))
                          .arg(step.machine)
                          .arg(route);
            // Noted before the request goes out, so that the final check covers the week whatever
            // the answer is.
            if (create) {
                weeks.insert(step.week);
                weekOf.insert(route, step.week);
            }
            // Adding and removing use the same path and differ only in the method. The requests
            // are sent raw because the exact status matters, and 200 and 201 are both a success to
            // the API client.
            const RawReply reply = create ? m_demo->api("POST", QStringLiteral("/admin/routes"),
                                                        createBody(step.employee, step.week))
                                          : m_demo->api(step.kind == WeekStep::add ? "POST" : "DELETE",
                                                        machinePath(ids.value(route), step.machine));
            // The message carries the step and the server's own answer, since a bare status
            // mismatch would not show which step of the row failed.
            QVERIFY2(reply.status == step.status, qPrintable(QStringLiteral("%1: %2 %3")
                                                                 .arg(where)
                                                                 .arg(reply.status)
                                                                 .arg(QString::fromUtf8(reply.body))));
            // A refused create gets no entry, so `ids` holds routes that really exist.
            if (create && reply.status == 201)
                ids.insert(route, reply.json().value(QStringLiteral("route_id")).toString());
            if (step.status != 409)
                break;
            // The refusal names the route that holds the operator or the
            // machine, and the week, in the server's usual {"error": "…"},
            // which the application's error carries.
            const QString holder = ids.value(step.names);
            // An empty name would make the later search for the holder succeed on any text, so it
            // must be ruled out first.
            QVERIFY(!holder.isEmpty());
            const QString error = reply.json().value(QStringLiteral("error")).toString();
            QVERIFY2(error.contains(QStringLiteral("'%1'").arg(holder)), qPrintable(error));
            // The week is padded to two digits: week 6 is looked for as "2033-W06" and week 10 as
            // "2033-W10".
            const QString weekText =
                QStringLiteral("%1-W%2").arg(kRuleYear).arg(weekOf.value(route), 2, 10, QLatin1Char('0'));
            QVERIFY2(error.contains(weekText), qPrintable(error));
            QString text;
            // The same request is sent again through the application's client. This works because
            // a refusal changes nothing, so the same conflict must come back, now as an
            // ApiException with the server's text.
            const int status = create
                                   ? refusal(api().createRoute({step.employee, kRuleYear, step.week}), &text)
                                   : refusal(api().addMachineToRoute(ids.value(route),
                                                                     machines.at(step.machine).serialNumber),
                                             &text);
            QCOMPARE(status, 409);
            QVERIFY2(text.contains(holder), qPrintable(text));
            break;
        }
        case WeekStep::createsAtOnce: {
            weeks.insert(step.week);
            std::vector<QCoro::Task<RawReply>> sent;
            // Creating the tasks sends the requests; nothing is awaited in this loop, so the
            // creates compete with each other on the server.
            for (int i = 0; i < step.count; ++i)
                sent.push_back(rawRequest(m_demo->apiUrl + QStringLiteral("/admin/routes"), "POST",
                                          createBody(step.employee, step.week), authorization));
            const QList<RawReply> replies = runTask(answers(std::move(sent)));
            QStringList created;
            QList<RawReply> refused;
            for (const RawReply& reply : replies) {
                if (reply.status == 201)
                    created << reply.json().value(QStringLiteral("route_id")).toString();
                else
                    refused << reply;
            }
            // Checked before first() is read below, which needs a list that is not empty.
            QCOMPARE(created.size(), 1);
            for (const RawReply& reply : std::as_const(refused)) {
                QCOMPARE(reply.status, 409);
                QVERIFY2(reply.json().value(QStringLiteral("error")).toString().contains(created.first()),
                         reply.body.constData());
            }
            // The answers alone do not prove the rule. The stored week must also hold one route,
            // and it must be the one that got the 201.
            const QList<RouteModel> week = runTask(api().getRoutesByWeek(kRuleYear, step.week));
            QCOMPARE(week.size(), 1);
            QCOMPARE(week.first().routeId, created.first());
            break;
        }
        case WeekStep::addsAtOnce: {
            std::vector<QCoro::Task<RawReply>> sent;
            QStringList targets;
            // The routes take turns in the sending order, A, B, A, B, so that neither gets all its
            // requests in first. `targets` grows in step with `sent`, and since replies keep that
            // order, targets.at(i) is the route that reply i speaks for.
            for (int i = 0; i < step.count; ++i)
                for (const QString& route : step.routes) {
                    targets << ids.value(route);
                    sent.push_back(rawRequest(m_demo->apiUrl + machinePath(ids.value(route), step.machine),
                                              "POST", {}, authorization));
                }
            const QList<RawReply> replies = runTask(answers(std::move(sent)));
            QString winner;
            // The winner is found in a first pass of its own, because a refusal may stand before
            // the 201 in the list and can be judged only once the winner is known.
            for (int i = 0; i < replies.size(); ++i)
                if (replies.at(i).status == 201) {
                    QVERIFY2(winner.isEmpty(), "the machine was added twice");
                    winner = targets.at(i);
                }
            QVERIFY(!winner.isEmpty());
            for (int i = 0; i < replies.size(); ++i) {
                const RawReply& reply = replies.at(i);
                if (reply.status == 201)
                    continue;
                // The winner's own later additions find the machine there.
                QCOMPARE(reply.status, targets.at(i) == winner ? 200 : 409);
                if (reply.status == 409)
                    QVERIFY2(reply.json().value(QStringLiteral("error")).toString().contains(winner),
                             reply.body.constData());
            }
            // Counts in the stored routes, limited to the two that raced: routes of other weeks
            // may rightly hold the same machine.
            int holders = 0;
            for (const RouteModel& held : runTask(api().getRoutes()))
                if (held.machineIds.contains(machines.at(step.machine).serialNumber) &&
                    targets.contains(held.routeId))
                    ++holders;
            QCOMPARE(holders, 1);
            break;
        }
        }
    }
    // Runs after all the steps and looks at every week in which the row asked for a route,
    // including weeks where each create was refused. An empty text means that no fault was found.
    for (const int week : std::as_const(weeks)) {
        const QString faults = weekFaults(runTask(api().getRoutesByWeek(kRuleYear, week)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }
}

void TestSandbox::refillSummaries() {
    int year = 0;
    const int current = Clock::today().weekNumber(&year);
    const DailySummaryResponse week = runTask(api().getDailySummary(year, current));
    QCOMPARE(week.year, year);
    QCOMPARE(week.weekNumber, current);
    QVERIFY(!week.operators.isEmpty());
    // A week without refills is a normal answer with no operators, not a refusal.
    QVERIFY(runTask(api().getDailySummary(2001, 10)).operators.isEmpty()); // nothing refilled then

    // Zeros for year and week ask for the whole history, which comes oldest week first and ends
    // with the current one.
    const DailySummaryBatchResponse all = runTask(api().getDailySummaryBatch(0, 0));
    QCOMPARE(all.weeks.size(), 12); // the demo's history
    QCOMPARE(all.weeks.last().weekNumber, current);
    // From a week on: that week and the ones after it, through the current one.
    const DailySummaryResponse from = all.weeks.at(8);
    // Index 8 of 12 is the ninth week, so the weeks at 8, 9, 10 and 11 are expected: four, with
    // the requested one included.
    const DailySummaryBatchResponse recent = runTask(api().getDailySummaryBatch(from.year, from.weekNumber));
    QCOMPARE(recent.weeks.size(), 4);
    QCOMPARE(recent.weeks.first().weekNumber, from.weekNumber);
    // Each week is the same whether asked alone or in a batch.
    QCOMPARE(runTask(api().getDailySummary(from.year, from.weekNumber)).toJson(), from.toJson());
}

void TestSandbox::refusals_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("authorization"); // "key": the valid one
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error"); // part of the "error" text

    // A marker and not a real key. The test function replaces it with the key of the running
    // server, which the table therefore never contains.
    const QByteArray key = "key";
    QTest::newRow("no key") << QByteArray("GET") << "/admin/zones" << QByteArray() << QByteArray() << 401
                            << "API key";
    QTest::newRow("wrong key") << QByteArray("GET") << "/admin/zones" << QByteArray()
                               << QByteArray("Bearer nope") << 401 << "invalid";
    QTest::newRow("basic scheme") << QByteArray("GET") << "/admin/zones" << QByteArray()
                                  << QByteArray("Basic eDp5") << 401 << "Bearer";
    QTest::newRow("malformed JSON") << QByteArray("POST") << "/admin/zones" << QByteArray("{\"zone_id\":")
                                    << key << 400 << "malformed JSON";
    // The length is given because the first byte is zero; without it the text would end there and
    // the body would be empty, which is another row's case.
    QTest::newRow("binary body") << QByteArray("POST") << "/admin/clients" << QByteArray("\x00\xff\xfe{", 4)
                                 << key << 400 << "malformed JSON";
    QTest::newRow("empty body") << QByteArray("POST") << "/admin/machines" << QByteArray() << key << 400
                                << "JSON body";
    QTest::newRow("array for an object")
        << QByteArray("POST") << "/admin/zones" << QByteArray("[]") << key << 400 << "JSON object";
    // No other row uses zone-q, and the test function looks for it after each row to see that a
    // refused write stored nothing.
    QTest::newRow("missing member") << QByteArray("POST") << "/admin/zones"
                                    << QByteArray(R"({"zone_id":"zone-q"})") << key << 400
                                    << "'name' is required";
    QTest::newRow("mistyped member")
        << QByteArray("POST") << "/admin/items"
        << QByteArray(R"({"item_id":"i","name":"I","unit":"g","conversion_factor":"2"})") << key << 400
        << "'conversion_factor' must be a number";
    QTest::newRow("unknown reference")
        << QByteArray("POST") << "/admin/machines"
        << QByteArray(R"({"serial_number":"S","client_id":"client-none"})") << key << 400 << "client-none";
    // Three visits a week with a single day selected: each member is valid alone and the refusal
    // comes from the two disagreeing.
    QTest::newRow("inconsistent week")
        << QByteArray("POST") << "/admin/visits"
        << QByteArray(R"({"visit_id":"v","type":"timesPerWeek","times_per_week":3,"selected_days":[1]})")
        << key << 400 << "exactly 3";
    QTest::newRow("van stock of an unknown route")
        << QByteArray("PUT") << "/admin/routes/route-none/van-stock" << QByteArray("{}") << key << 404
        << "route-none";
    QTest::newRow("unknown id") << QByteArray("PUT") << "/admin/zones/zone-none"
                                << QByteArray(R"({"name":"N"})") << key << 404 << "zone-none";
    // The error must show the identifier decoded, with its "/", which proves that the encoded
    // slash did not split the path into another endpoint.
    QTest::newRow("unknown encoded id") << QByteArray("DELETE") << "/admin/clients/client-x%2Fy"
                                        << QByteArray() << key << 404 << "client-x/y";
    QTest::newRow("existing id") << QByteArray("POST") << "/admin/zones"
                                 << QByteArray(R"({"zone_id":"zone-nord","name":"N"})") << key << 409
                                 << "already exists";
    // The seeded zone is in the bin, so the update is a conflict. An identifier that does not
    // exist at all gets 404, as in the row for zone-none.
    QTest::newRow("binned id") << QByteArray("PUT") << "/admin/zones/zone-ouest"
                               << QByteArray(R"({"name":"W"})") << key << 409 << "in the bin";
    QTest::newRow("week text") << QByteArray("GET") << "/admin/routes/by-week/2026/x" << QByteArray() << key
                               << 400 << "decimal integer";
    // 2027 begins on a Friday and is not a leap year, so its ISO calendar ends with week 52. A
    // check against 53 as a fixed upper limit would let this request through.
    QTest::newRow("week 53 of a 52-week year") << QByteArray("GET") << "/admin/routes/by-week/2027/53"
                                               << QByteArray() << key << 400 << "does not exist";
    QTest::newRow("summary without week") << QByteArray("GET") << "/admin/refills/daily-summary?year=2026"
                                          << QByteArray() << key << 400 << "'week'";
    QTest::newRow("bin kind") << QByteArray("GET") << "/admin/bin?type=routes" << QByteArray() << key << 400
                              << "unknown entity type";
    QTest::newRow("purge not binned")
        << QByteArray("POST") << "/admin/bin/purge"
        << QByteArray(R"({"entityType":"zones","entityId":"zone-nord"})") << key << 404 << "in the bin";
    QTest::newRow("unknown endpoint")
        << QByteArray("GET") << "/admin/unknown" << QByteArray() << key << 404 << "no such endpoint";
    // The path exists and the method does not fit it, hence 405. An unknown path gives 404 in the
    // row above.
    QTest::newRow("wrong method") << QByteArray("PATCH") << "/admin/zones" << QByteArray() << key << 405
                                  << "not allowed";
}

void TestSandbox::refusals() {
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, authorization);
    QFETCH(int, status);
    QFETCH(QString, error);
    // Any other value, the empty one included, is passed on as the row gives it.
    if (authorization == "key")
        authorization = "Bearer " + m_demo->key;
    // Goes past the ApiService so that the row decides the exact method, bytes and header,
    // including ones the application's client would not produce.
    const RawReply reply = runTask(rawRequest(m_demo->apiUrl + path, verb, body, authorization));
    QCOMPARE(reply.status, status);
    const QString text = reply.json().value(QStringLiteral("error")).toString();
    QVERIFY2(text.contains(error), qPrintable(QString::fromUtf8(reply.body)));
    // A refused write leaves nothing behind.
    QVERIFY(!containsId(runTask(api().getZones()), QStringLiteral("zone-q"), &Zone::zoneId));
}

void TestSandbox::pairingIssuesAKeyTheApiAccepts() {
    PairingService pairing(m_demo->activationUrl, QStringLiteral("tavo-plin"));
    QString code;
    // The code is picked up while the pairing waits for approval, the moment at which the
    // application would show it. The start result is there by then.
    pairing.setOnStateChanged([&](PairingState state) {
        if (state == PairingState::waitingApproval)
            code = pairing.startResult()->pairingCode;
    });
    const PairingClaimResult claim = runTask(pairing.performFullPairing());
    QCOMPARE(code.size(), 6);
    QCOMPARE(claim.employeeName, QStringLiteral("Office Demo"));
    QCOMPARE(claim.appSlug, QStringLiteral("tavo-plin"));
    QVERIFY(claim.apiKey.size() >= 32);

    // A separate service object with the issued key, so that the call below is authorised by the
    // pairing and not by the key the shared service was given.
    ApiService paired(SecureStore(QStringLiteral("tavo_plin_sandbox_test")));
    runTask(paired.init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_demo->apiUrl}})));
    runTask(paired.setApiKey(claim.apiKey));
    QCOMPARE(runTask(paired.getOperators()).size(), 6);

    // The credentials are handed out once.
    const QString claimPath =
        m_demo->activationUrl +
        QStringLiteral("/api/v1/pairing/sessions/%1/claim").arg(pairing.startResult()->sessionId);
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("claim_token"), pairing.startResult()->claimToken}})
            .toJson();
    // The session was already claimed by performFullPairing, so even the correct token now gets
    // 409.
    QCOMPARE(runTask(rawRequest(claimPath, "POST", body, {})).status, 409);
}

void TestSandbox::pairingRejectedOrExpired() {
    // Sessions last three seconds here and approval is not automatic, which lets the function
    // cover both a rejection and an expiry without a long wait.
    Sandbox sandbox({QStringLiteral("--session-seconds"), QStringLiteral("3")});
    QVERIFY(sandbox.started());

    // An administrator rejects the code from the admin page.
    PairingService pairing(sandbox.activationUrl, QStringLiteral("tavo-plin"));
    // The callback has to be set before the pairing starts, since the session to reject is learnt
    // from it.
    pairing.setOnStateChanged([&](PairingState state) {
        if (state != PairingState::waitingApproval)
            return;
        const QString sessionId = pairing.startResult()->sessionId;
        // Deferred to the event loop so that the requests below, which wait for their answers, do
        // not run inside the pairing's own callback. The identifier is copied because this
        // function has returned by then, and the timer is dropped if the pairing is destroyed
        // first.
        QTimer::singleShot(0, &pairing, [&, sessionId] {
            const RawReply page =
                runTask(rawRequest(sandbox.activationUrl + QStringLiteral("/admin"), "GET", {}, {}));
            // The admin form carries a token that the rejection has to send back, so the page is
            // fetched first and the value read from it.
            const QString token = QRegularExpression(QStringLiteral("name=token value=\"([^\"]+)\""))
                                      .match(QString::fromUtf8(page.body))
                                      .captured(1);
            // Sent as a form field, as the page itself would do. The token is percent-encoded
            // because characters such as "+" and "=" have a meaning of their own in form data.
            runTask(rawRequest(
                sandbox.activationUrl + QStringLiteral("/admin/sessions/%1/reject").arg(sessionId), "POST",
                "token=" + QUrl::toPercentEncoding(token), {}, "application/x-www-form-urlencoded"));
        });
    });
    try {
        runTask(pairing.performFullPairing());
        // Reached only if the pairing went through; QFAIL then ends the function.
        QFAIL("the pairing should have been rejected");
    } catch (const PairingException& error) {
        QCOMPARE(error.message(), QStringLiteral("Session rejected by admin"));
    }

    // A session nobody approves expires on the server too; its claim is refused.
    const RawReply start =
        runTask(rawRequest(sandbox.activationUrl + QStringLiteral("/api/v1/pairing/sessions/start"), "POST",
                           R"({"app_slug":"tavo-plin"})", {}));
    QCOMPARE(start.status, 201);
    const QString base = sandbox.activationUrl + QStringLiteral("/api/v1/pairing/sessions/") +
                         start.json().value(QStringLiteral("session_id")).toString();
    // Read straight after the start, while the three seconds are still running, so that the later
    // EXPIRED is seen to be a change.
    QCOMPARE(runTask(rawRequest(base + QStringLiteral("/status"), "GET", {}, {}))
                 .json()
                 .value(QStringLiteral("status")),
             QJsonValue(QStringLiteral("PENDING")));
    // Half a second more than the session's three seconds, counted from after its start, so the
    // session has run out when the status is read again.
    QTest::qWait(3500);
    QCOMPARE(runTask(rawRequest(base + QStringLiteral("/status"), "GET", {}, {}))
                 .json()
                 .value(QStringLiteral("status")),
             QJsonValue(QStringLiteral("EXPIRED")));
    const QByteArray claim = QJsonDocument(QJsonObject{{QStringLiteral("claim_token"),
                                                        start.json().value(QStringLiteral("claim_token"))}})
                                 .toJson();
    // The claim token is the right one, so the refusal comes from the expiry alone. An expired
    // session answers 410, a session already claimed 409.
    QCOMPARE(runTask(rawRequest(base + QStringLiteral("/claim"), "POST", claim, {})).status, 410);
}

// Supplies a main function with an event loop but no GUI. The network replies, the timers and the
// tasks all need that loop.
QTEST_GUILESS_MAIN(TestSandbox)
#include "test_sandbox.moc"
