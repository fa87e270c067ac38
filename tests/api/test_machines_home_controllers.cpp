// The machines list, machine form and home controllers against recorded
// replies of a loopback server: what they load, what they send, and what
// they show between a confirmed write and the reload after it.
#include "deferred_http_server.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/dashboard/home_controller.h"
#include "domain/l10n/translations.h"
#include "domain/machines/machine_form_controller.h"
#include "domain/machines/machines_list_controller.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "shared/utils/clock.h"
#include "test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

// Lets QVariant carry std::optional<QString>, which the typeChoice and clientChoice columns of
// formSavesWhatItShows_data need, both when a row is stored and when QFETCH reads it back.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// An empty list comes out as "[]", so an endpoint without records, such as the default routes,
// still answers with a valid list.
QByteArray array(const QList<QJsonObject>& objects) {
    QJsonArray out;
    for (const QJsonObject& o : objects)
        out.append(o);
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// An empty argument leaves its member out instead of sending "" or null. machine("C") is therefore
// just {"serial_number":"C"}, which gives the tests a machine with no type, client or location.
QJsonObject machine(const QString& serial, const QString& type = {}, const QString& client = {},
                    const QString& location = {}) {
    QJsonObject o{{"serial_number", serial}};
    if (!type.isEmpty())
        o["machine_type_id"] = type;
    if (!client.isEmpty())
        o["client_id"] = client;
    if (!location.isEmpty())
        o["location_id"] = location;
    return o;
}

// Takes the record by value, so the caller's object stays as it was. The deleted_at member is all
// that sets a binned record apart from a live one in this test data.
QJsonObject binned(QJsonObject record) {
    record["deleted_at"] = "2026-05-01T00:00:00Z";
    return record;
}

// The id yields the other texts: "c1" is named "C1", and a location's id doubles as its
// description. Without locations the member is still sent, as an empty array.
QJsonObject client(const QString& id, const QStringList& locations = {}) {
    QJsonArray sites;
    for (const QString& location : locations)
        sites.append(QJsonObject{{"location_id", location}, {"client_id", id}, {"description", location}});
    return {{"client_id", id}, {"name", id.toUpper()}, {"address", "1 rue"}, {"locations", sites}};
}

QJsonObject type(const QString& id) {
    return {{"machine_type_id", id}, {"name", id.toUpper()}, {"item_ids", QJsonArray()}};
}

// What the server holds; a DELETE removes the machine, a POST adds the body.
struct Backend {
    // A has a type, a client and a location, B lacks the location, and C has nothing but its
    // serial. OLD shares type and client with A but is in the bin, so a filter on c1 that let
    // binned records through would show two machines instead of one.
    QList<QJsonObject> machines{machine("A", "mt-a", "c1", "site:c1:hall"), machine("B", "mt-a", "c2"),
                                machine("C"), binned(machine("OLD", "mt-a", "c1"))};
    // listDropsAFilterWhoseRecordIsGone removes the last type and the last client, so mt-b and c2
    // have to stay at the end of their lists. No machine uses mt-b.
    QList<QJsonObject> types{type("mt-a"), type("mt-b")};
    QList<QJsonObject> clients{client("c1", {"site:c1:hall"}), client("c2")};
    QList<QJsonObject> operators{{{"employee_id", "e1"}, {"name", "Ana"}}};
    QList<QJsonObject> routes;
    // Paths answered 500 "boom" instead.
    QList<QByteArray> failing;

    // Works on the current lists at each call, so a test changes the next reply by editing the
    // fields between requests. A request that matches no branch gets a 404, which makes an
    // unexpected address show up as a failure.
    FakeResponse answer(const RecordedRequest& request) {
        const QByteArray path = request.path.mid(QByteArray("/api/admin").size());
        // An entry in failing is the method, a space and the path without its prefix, for example
        // "DELETE /machines/A". The test comes before the branches that change the lists, so a
        // request made to fail leaves the stored records alone.
        if (failing.contains(request.method + ' ' + path))
            return {500, "boom", "text/plain"};
        if (request.method == "GET") {
            if (path == "/machines")
                return {200, array(machines)};
            if (path == "/machine-types")
                return {200, array(types)};
            if (path == "/clients")
                return {200, array(clients)};
            if (path == "/operators")
                return {200, array(operators)};
            if (path == "/routes")
                return {200, array(routes)};
        }
        if (request.method == "DELETE" && path.startsWith("/machines/")) {
            // The path is percent-decoded before the comparison, so uid%3Amt-a finds the machine
            // stored as uid:mt-a. A serial that matches nothing removes nothing and still gets a
            // 200.
            const QString serial = QUrl::fromPercentEncoding(path.mid(QByteArray("/machines/").size()));
            machines.removeIf([&](const QJsonObject& o) { return o["serial_number"] == serial; });
            return {200, "{}"};
        }
        if (request.method == "POST" && path == "/machines") {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            // The body is stored exactly as sent, so members the form leaves out are missing from
            // the next GET as well.
            machines.append(body);
            return {201, QJsonDocument(body).toJson(QJsonDocument::Compact)};
        }
        // An update is acknowledged but not stored: a later GET still returns the old record.
        // Tests of updates must therefore look at the request or at the controller, not at the
        // reloaded machines.
        if (request.method == "PUT" && path.startsWith("/machines/"))
            return {200, "{}"};
        return {404, R"({"error":"not found"})"};
    }
};

// Keeps the order of the list, so comparing the result checks the position of the machines as well
// as which ones are there.
QStringList serials(const QList<Machine>& machines) {
    QStringList out;
    for (const Machine& m : machines)
        out.append(m.serialNumber);
    return out;
}

// Leaves out the GETs, so the count of writes does not depend on how many requests the reload
// after a write makes.
QList<RecordedRequest> writes(const QList<RecordedRequest>& requests) {
    QList<RecordedRequest> out;
    for (const RecordedRequest& r : requests) {
        if (r.method != "GET")
            out.append(r);
    }
    return out;
}

} // namespace

// The tests share one server and one backend, and init resets both before each test function and
// each data row. A controller is made inside the test that uses it, so its filters and open form
// do not carry over.
class TestMachinesHomeControllers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void listLoadsFiltersAndKeepsTheLastListOnFailure();
    void listDropsAFilterWhoseRecordIsGone_data();
    void listDropsAFilterWhoseRecordIsGone();
    void deleteNamesTheMachineBySerialWhereverItMoved();
    void deleteShowsAtOnceThenRefreshesQuietly();
    void deleteFailureChangesNothing();
    void formSavesWhatItShows_data();
    void formSavesWhatItShows();
    void formSaveFailureKeepsTheForm();
    void formOffersAChoiceTheListsLack();
    void formSavedMachineReplacesItsCardAtOnce();
    void homeCountsOnlyRecordsOutOfTheBin();
    void homeFailureKeepsTheLastCounts();

private:
    ApiService* api(const QString& baseUrl);

    // Declared before the server so that it is destroyed after it: the server's handler reads this
    // object.
    Backend m_backend;
    FakeHttpServer m_server;
};

void TestMachinesHomeControllers::initTestCase() {
    isolateTestEnvironment("test_machines_home_controllers");
    // Notices are compared as English text further down, so the language must not depend on the
    // machine that runs the tests.
    installTranslations(QLocale(QStringLiteral("en")));
    // The handler goes through this to m_backend at each request. That is why init can assign a
    // fresh Backend without installing the handler again.
    m_server.setHandler([this](const RecordedRequest& request) { return m_backend.answer(request); });
}

void TestMachinesHomeControllers::init() {
    m_backend = Backend();
    // Drops the recorded requests but leaves the handler in place, as the tests that clear in the
    // middle and then go on sending rely on.
    m_server.clear();
    Clock::fix(QDateTime(QDate(2026, 5, 13), QTime(10, 0))); // 2026-W20
}

// Waits for init to finish before returning, so the controllers get a service that already has its
// base URL. The address is a parameter because one test talks to its own DeferredHttpServer
// instead of m_server.
ApiService* TestMachinesHomeControllers::api(const QString& baseUrl) {
    auto* service = new ApiService(SecureStore(), this);
    runTask(service->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), baseUrl}})));
    return service;
}

void TestMachinesHomeControllers::listLoadsFiltersAndKeepsTheLastListOnFailure() {
    MachinesListController list(api(m_server.baseUrl(QStringLiteral("/api"))));
    runTask(list.load());
    QVERIFY(!list.loadState()->hasFailure());
    // The binned machine is loaded (its serial stays in use) but never shown.
    QCOMPARE(list.machines().size(), 4);
    QCOMPARE(serials(list.shownMachines()), (QStringList{"A", "B", "C"}));
    QVERIFY(list.existingSerials().contains(QStringLiteral("OLD")));
    QCOMPARE(list.references().clients().size(), 2);

    // OLD belongs to c1 too, so getting A alone shows that the filter does not bring binned
    // machines back.
    list.setClientFilter(QStringLiteral("c1"));
    QCOMPARE(serials(list.shownMachines()), QStringList{"A"});
    // Filters combine, so the client filter has to go first: with c1 still set, type mt-a and the
    // text "b" would leave nothing. Type mt-a keeps A and B, and the lower-case "b" then finds B,
    // so the search ignores case.
    list.setClientFilter(std::nullopt);
    list.setMachineTypeFilter(QStringLiteral("mt-a"));
    list.setSearchText(QStringLiteral("b"));
    QCOMPARE(serials(list.shownMachines()), QStringList{"B"});

    // A failed reload records the failure and leaves the lists as they were.
    m_backend.failing = {"GET /machine-types"};
    runTask(list.load());
    QVERIFY(list.loadState()->hasFailure());
    // The text the server sent with its 500 reaches the user-visible failure text.
    QVERIFY(list.loadState()->failureText().contains(QStringLiteral("boom")));
    QCOMPARE(list.machines().size(), 4);
    // The type filter and the search text outlast the failed load as well, since B alone is still
    // shown.
    QCOMPARE(serials(list.shownMachines()), QStringList{"B"});

    // Without an API client a load fails rather than showing nothing.
    MachinesListController offline(nullptr);
    runTask(offline.load());
    QVERIFY(offline.loadState()->hasFailure());
}

// Both kinds of filter go through the same steps; the flag picks which one is set and which list
// loses its last record.
void TestMachinesHomeControllers::listDropsAFilterWhoseRecordIsGone_data() {
    QTest::addColumn<bool>("byClient");
    QTest::newRow("client") << true;
    QTest::newRow("type") << false;
}

void TestMachinesHomeControllers::listDropsAFilterWhoseRecordIsGone() {
    QFETCH(bool, byClient);
    MachinesListController list(api(m_server.baseUrl(QStringLiteral("/api"))));
    runTask(list.load());
    if (byClient)
        list.setClientFilter(QStringLiteral("c2"));
    else
        list.setMachineTypeFilter(QStringLiteral("mt-b"));
    // One machine, B, for client c2, and none for type mt-b. A filter dropped too early would
    // raise either number to 3.
    const int shownBefore = int(list.shownMachines().size());

    // Still there after a reload: the filter holds.
    runTask(list.load());
    QCOMPARE(int(list.shownMachines().size()), shownBefore);
    QVERIFY(byClient ? list.filters().clientId.has_value() : list.filters().machineTypeId.has_value());

    // Gone from the server: the filter goes too, and every machine shows.
    if (byClient)
        m_backend.clients.removeLast();
    else
        m_backend.types.removeLast();
    runTask(list.load());
    // Both filters are compared in both rows: one was cleared by the load, the other was never
    // set.
    QCOMPARE(list.filters().clientId, std::optional<QString>());
    QCOMPARE(list.filters().machineTypeId, std::optional<QString>());
    // B shows again although its record still names c2 in the client row. A machine whose client
    // is gone from the list is not hidden.
    QCOMPARE(serials(list.shownMachines()), (QStringList{"A", "B", "C"}));
}

void TestMachinesHomeControllers::deleteNamesTheMachineBySerialWhereverItMoved() {
    MachinesListController list(api(m_server.baseUrl(QStringLiteral("/api"))));
    runTask(list.load());
    // A true result here goes with the form now being open on B, which the checks after the
    // deletion rely on.
    QVERIFY(list.toggleMachine(QStringLiteral("B")));
    QCOMPARE(list.selectedSerial(), std::optional<QString>(QStringLiteral("B")));

    // Another user's write moves B to the top and adds a machine where B was.
    m_backend.machines = {machine("B", "mt-a", "c2"), machine("A"), machine("NEW"), machine("C")};
    // B stood at index 1 before this load and stands at index 0 after it, with A now at index 1. A
    // deletion that remembered the position would hit A.
    runTask(list.load());
    // Attached after both loads, so the first recorded notice is the one from the deletion.
    QSignalSpy notices(&list, &MachinesListController::noticeRequested);
    m_server.clear();
    runTask(list.deleteMachine(QStringLiteral("B")));
    // A successful deletion is followed by a reload, so the GETs have to be filtered out before
    // counting.
    QCOMPARE(writes(m_server.requests()).size(), 1);
    QCOMPARE(writes(m_server.requests()).first().target, QByteArray("/api/admin/machines/B"));
    // The open form was B's: it closes.
    QVERIFY(!list.isFormOpen());
    QCOMPARE(notices.first().at(0).toString(), QStringLiteral("Item deleted successfully"));
    // The second argument marks an error: false here, true in the tests where a write fails.
    QCOMPARE(notices.first().at(1).toBool(), false);

    // A machine no longer listed is not deleted at all.
    m_server.clear();
    notices.clear();
    // GONE is not in the loaded list, so the controller stops before sending a write. The user
    // still gets one notice, so the action does not end silently.
    runTask(list.deleteMachine(QStringLiteral("GONE")));
    QVERIFY(writes(m_server.requests()).isEmpty());
    QCOMPARE(notices.size(), 1);
}

// Holds the replies back to look at the list at two moments an immediately answering server would
// blur: after the delete is confirmed, and after the reload has come in.
void TestMachinesHomeControllers::deleteShowsAtOnceThenRefreshesQuietly() {
    DeferredHttpServer server;
    server.setHandler([this](const RecordedRequest& request) { return m_backend.answer(request); });
    // The first load must be answered without help, because runTask waits for it. Only after that
    // are replies held, so that the test decides when each step goes on.
    server.setAutomatic(true, 20);
    MachinesListController list(api(server.baseUrl(QStringLiteral("/api"))));
    runTask(list.load());
    server.setAutomatic(false);

    // The task is started but not awaited, so the test can act while the DELETE is still waiting
    // for its reply. It is kept in a variable to be finished further down.
    QCoro::Task<> deletion = list.deleteMachine(QStringLiteral("A"));
    // The one held request is the DELETE; the reload has not started, because it waits for the
    // confirmation.
    QTRY_COMPARE(server.held().size(), 1);
    // Another machine appeared meanwhile; only the reload brings it.
    m_backend.machines.append(machine("D"));
    server.release();
    // Confirmed: the card is gone before the reload has answered, and the
    // reload runs with the list still there.
    QTRY_COMPARE(server.held().size(), 3);
    // A was removed locally on the strength of the confirmed delete. D is missing because no
    // reload reply has been let through yet.
    QCOMPARE(serials(list.shownMachines()), (QStringList{"B", "C"}));
    QVERIFY(list.loadState()->isLoading());
    server.release();
    // The task object cannot be copied, so it is moved into runTask, which waits for it to end.
    runTask(std::move(deletion));
    // Waits for the loading flag as well, so the final check does not depend on whether the
    // deletion task ends before or after its reload.
    QTRY_VERIFY(!list.loadState()->isLoading());
    QCOMPARE(serials(list.shownMachines()), (QStringList{"B", "C", "D"}));
}

void TestMachinesHomeControllers::deleteFailureChangesNothing() {
    MachinesListController list(api(m_server.baseUrl(QStringLiteral("/api"))));
    runTask(list.load());
    // Opens the form on A, so that the test can tell a kept selection from one that was never
    // made.
    list.toggleMachine(QStringLiteral("A"));
    m_backend.failing = {"DELETE /machines/A"};
    QSignalSpy notices(&list, &MachinesListController::noticeRequested);
    // Forgets the GETs of the load, so the closing count covers the DELETE alone.
    m_server.clear();
    runTask(list.deleteMachine(QStringLiteral("A")));
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.first().at(0).toString().startsWith(QStringLiteral("Error: ")));
    QCOMPARE(notices.first().at(1).toBool(), true);
    QCOMPARE(serials(list.shownMachines()), (QStringList{"A", "B", "C"}));
    // After a successful deletion the form closes; after a failed one it stays open on the same
    // machine.
    QCOMPARE(list.selectedSerial(), std::optional<QString>(QStringLiteral("A")));
    // No reload after a failure.
    QCOMPARE(m_server.requests().size(), 1);
}

// A row gives the machine being edited, the user's input and the exact request expected from it.
// The expected line joins method, target and body with spaces, so one comparison covers the order
// and presence of the JSON members too.
void TestMachinesHomeControllers::formSavesWhatItShows_data() {
    QTest::addColumn<QJsonObject>("edited"); // empty: a new machine
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("knowsSerial");
    QTest::addColumn<std::optional<QString>>("typeChoice");
    QTest::addColumn<std::optional<QString>>("clientChoice");
    QTest::addColumn<QByteArray>("line"); // the write, then its body
    using Id = std::optional<QString>;
    const Id none;
    const QJsonObject placed = machine("SN-1", "mt-a", "c1", "site:c1:hall");

    // Clearing a choice sends null: a server that merges updates would keep
    // a member left out.
    QTest::newRow("update clears type, client and location")
        << placed << "SN-1" << true << none << none
        << QByteArray(R"(PUT /api/admin/machines/SN-1 {"serial_number":"SN-1","machine_type_id":null,)"
                      R"("client_id":null,"location_id":null})");
    // The typed serial loses its outer spaces, " SN-2 " becoming "SN-2" in the body. The address
    // keeps SN-1, since that is the name the server still knows the machine by. The client is
    // unchanged, so the location stays.
    QTest::newRow("update changes the serial and keeps the rest")
        << placed << " SN-2 " << true << Id("mt-a") << Id("c1")
        << QByteArray(R"(PUT /api/admin/machines/SN-1 {"serial_number":"SN-2","machine_type_id":"mt-a",)"
                      R"("client_id":"c1","location_id":"site:c1:hall"})");
    // The location site:c1:hall belongs to c1 and cannot go along to c2, so it is sent as null.
    QTest::newRow("another client drops the location")
        << placed << "SN-1" << true << Id("mt-a") << Id("c2")
        << QByteArray(R"(PUT /api/admin/machines/SN-1 {"serial_number":"SN-1","machine_type_id":"mt-a",)"
                      R"("client_id":"c2","location_id":null})");
    // With the serial marked unknown, the typed text is not used and the serial is built from the
    // choices: changing the type from mt-a to mt-b turns uid:mt-a:generic:default into
    // uid:mt-b:generic:default. The address still names the old serial, with its colons sent as
    // %3A.
    QTest::newRow("temporary serial follows the choices")
        << machine("uid:mt-a:generic:default", "mt-a") << "" << false << Id("mt-b") << none
        << QByteArray(R"(PUT /api/admin/machines/uid%3Amt-a%3Ageneric%3Adefault )"
                      R"({"serial_number":"uid:mt-b:generic:default","machine_type_id":"mt-b",)"
                      R"("client_id":null,"location_id":null})");
    // Unlike an update, a create does not send null for the type and the location; the members are
    // absent.
    QTest::newRow("create leaves out what is not chosen")
        << QJsonObject() << "NEW-1" << true << none << Id("c2")
        << QByteArray(R"(POST /api/admin/machines {"serial_number":"NEW-1","client_id":"c2"})");
}

void TestMachinesHomeControllers::formSavesWhatItShows() {
    QFETCH(QJsonObject, edited);
    QFETCH(QString, typed);
    QFETCH(bool, knowsSerial);
    QFETCH(std::optional<QString>, typeChoice);
    QFETCH(std::optional<QString>, clientChoice);
    QFETCH(QByteArray, line);

    MachineFormController::Options options;
    // Without a machine in the options the form creates one. That decides between POST and PUT and
    // between the two notice texts checked at the end.
    if (!edited.isEmpty())
        options.machine = Machine::fromJson(edited);
    MachineFormController form(api(m_server.baseUrl(QStringLiteral("/api"))), options);
    runTask(form.load());
    QVERIFY(!form.loadState()->hasFailure());
    form.setKnowsSerial(knowsSerial);
    form.setMachineType(typeChoice);
    // The client is set only when it differs from the loaded one, as in a real change. The row
    // that keeps c1 also expects its location back, and a location is dropped when the client
    // changes.
    if (clientChoice != form.clientId())
        form.setClient(clientChoice);
    QSignalSpy saved(&form, &MachineFormController::saved);
    QSignalSpy notices(&form, &MachineFormController::noticeRequested);
    // Drops the GETs of the load, so the count of 1 below proves that saving sends the write and
    // nothing else.
    m_server.clear();
    QVERIFY(runTask(form.save(typed)));

    QCOMPARE(m_server.requests().size(), 1);
    const RecordedRequest& request = m_server.requests().first();
    QCOMPARE(request.method + ' ' + request.target + ' ' + request.body, line);
    QCOMPARE(saved.size(), 1);
    // The first argument is the serial the machine had before the save, empty for a new one. The
    // list takes the same pair in machineSaved, and needs the old serial to find the card to
    // replace.
    QCOMPARE(saved.first().at(0).toString(), edited.isEmpty() ? QString() : edited["serial_number"].toString());
    // The second argument is the machine as written, so a listener can show it without asking the
    // server.
    const Machine written = saved.first().at(1).value<Machine>();
    QCOMPARE(written.machineTypeId, typeChoice);
    QCOMPARE(written.clientId, clientChoice);
    QCOMPARE(notices.first().at(0).toString(),
             edited.isEmpty() ? QStringLiteral("Created successfully") : QStringLiteral("Updated successfully"));
    QVERIFY(!form.isSaving());
}

void TestMachinesHomeControllers::formSaveFailureKeepsTheForm() {
    MachineFormController::Options options;
    options.machine = Machine::fromJson(machine("SN-1", "mt-a"));
    MachineFormController form(api(m_server.baseUrl(QStringLiteral("/api"))), options);
    runTask(form.load());
    // Clears the type on purpose: the cleared choice differs from the loaded mt-a, so the last
    // check can tell a kept form from one that was reset.
    form.setMachineType(std::nullopt);
    m_backend.failing = {"PUT /machines/SN-1"};
    QSignalSpy saved(&form, &MachineFormController::saved);
    QSignalSpy notices(&form, &MachineFormController::noticeRequested);
    // False tells the caller that the save failed; the saved signal stays silent as well, so no
    // list replaces a card.
    QVERIFY(!runTask(form.save(QStringLiteral("SN-1"))));
    QVERIFY(saved.isEmpty());
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().at(1).toBool(), true);
    QVERIFY(notices.first().at(0).toString().startsWith(QStringLiteral("Error: ")));
    // The user's choice stays, ready for another try.
    QVERIFY(!form.isSaving());
    // Still empty and not back to mt-a.
    QCOMPARE(form.machineTypeId(), std::optional<QString>());

    // The load itself failing is the form's error view.
    m_backend.failing = {"GET /clients"};
    MachineFormController broken(api(m_server.baseUrl(QStringLiteral("/api"))), {});
    runTask(broken.load());
    QVERIFY(broken.loadState()->hasFailure());
}

void TestMachinesHomeControllers::formOffersAChoiceTheListsLack() {
    // The type and the client are not in the loaded lists; the location is
    // unknown to the client and so cleared at load.
    MachineFormController::Options options;
    options.machine = Machine::fromJson(machine("SN-1", "mt-gone", "c-gone", "site:c-gone:x"));
    options.existingSerials = {"SN-1", "SN-2"};
    MachineFormController form(api(m_server.baseUrl(QStringLiteral("/api"))), options);
    runTask(form.load());
    // With no record to take a name from, the id serves as its own label. The entry is added at
    // the end of the offered types, so the machine's current choice stays visible.
    QCOMPARE(form.machineTypeItems().last(), (ChoiceEntry{"mt-gone", "mt-gone", false}));
    QCOMPARE(form.clientItems().last(), (ChoiceEntry{"c-gone", "c-gone", false}));
    QCOMPARE(form.locationId(), std::optional<QString>());
    // The locations on offer come from the client's record, and c-gone has none.
    QVERIFY(form.locationItems().isEmpty());

    // The serials in use: the edited machine's own is no duplicate.
    form.checkSerial(QStringLiteral("SN-2 "));
    // The serial was checked with a trailing space and is reported without it, so outer spaces
    // cannot hide a duplicate.
    QCOMPARE(form.duplicateSerial(), std::optional<QString>(QStringLiteral("SN-2")));
    form.checkSerial(QStringLiteral("SN-1"));
    // SN-1 is in existingSerials but belongs to the edited machine. The check also clears the
    // duplicate that SN-2 left behind.
    QCOMPARE(form.duplicateSerial(), std::optional<QString>());

    // The page variant takes the serials in use from the server.
    MachineFormController::Options page;
    // No existingSerials are given here, so the duplicate found below can only come from the load.
    page.loadSerials = true;
    MachineFormController pageForm(api(m_server.baseUrl(QStringLiteral("/api"))), page);
    runTask(pageForm.load());
    pageForm.checkSerial(QStringLiteral("OLD"));
    // OLD is in the bin and still counts as taken, the same rule the list follows in
    // existingSerials.
    QCOMPARE(pageForm.duplicateSerial(), std::optional<QString>(QStringLiteral("OLD")));
}

void TestMachinesHomeControllers::formSavedMachineReplacesItsCardAtOnce() {
    MachinesListController list(api(m_server.baseUrl(QStringLiteral("/api"))));
    runTask(list.load());
    list.toggleMachine(QStringLiteral("B"));
    Machine renamed = Machine::fromJson(machine("B-2", "mt-b"));
    // Called directly, without a save through the form, so the backend still holds B. This makes
    // the local replacement and the result of the reload distinguishable.
    list.machineSaved(QStringLiteral("B"), renamed);
    // The card shows the new serial in its place before the reload answers.
    QCOMPARE(serials(list.shownMachines()), (QStringList{"A", "B-2", "C"}));
    QVERIFY(!list.isFormOpen());
    QVERIFY(list.loadState()->isLoading());
    // machineSaved starts the reload without handing back a task, so the test watches the loading
    // flag instead.
    QTRY_VERIFY(!list.loadState()->isLoading());
    // The server has no B-2: the reload is what the list ends with.
    QCOMPARE(serials(list.shownMachines()), (QStringList{"A", "B", "C"}));
}

void TestMachinesHomeControllers::homeCountsOnlyRecordsOutOfTheBin() {
    QJsonObject critical = client("c3");
    // A critical client that is in the bin: if the bin were ignored, both client counts would be 1
    // higher.
    critical["critical_machine_count"] = 1;
    m_backend.clients = {client("c1"), binned(critical)};
    // Two machines are live. The first has a uid: serial and neither client nor location, so it
    // counts once in each of those three figures; SN has both. The binned uid:mt-b:x:y and DUP:1
    // would raise the temporary and duplicate figures if they were counted.
    m_backend.machines = {machine("uid:mt-a:x:y"), binned(machine("uid:mt-b:x:y")), binned(machine("DUP:1")),
                          machine("SN", "mt-a", "c1", "site:c1:hall")};
    HomeController home(api(m_server.baseUrl(QStringLiteral("/api"))));
    runTask(home.load());
    QVERIFY(!home.loadState()->hasFailure());
    const DashboardCounts& c = home.counts();
    QCOMPARE(c.clients, 1);
    QCOMPARE(c.criticalClients, 0);
    QCOMPARE(c.machines, 2);
    QCOMPARE(c.temporarySerials, 1);
    QCOMPARE(c.duplicateSerialGroups, 0);
    QCOMPARE(c.machinesWithoutClient, 1);
    QCOMPARE(c.machinesWithoutLocation, 1);
    QCOMPARE(home.operators().size(), 1);
    // One request after the other, in this order.
    QStringList order;
    // Includes each request since init cleared the server, so the comparison would also fail on an
    // additional request made while the service was set up.
    for (const RecordedRequest& r : m_server.requests())
        order.append(QString::fromLatin1(r.path.mid(QByteArray("/api/admin/").size())));
    QCOMPARE(order, (QStringList{"operators", "clients", "machines", "routes"}));
}

void TestMachinesHomeControllers::homeFailureKeepsTheLastCounts() {
    HomeController home(api(m_server.baseUrl(QStringLiteral("/api"))));
    runTask(home.load());
    // A copy, not a reference: compared with a reference into the controller, the check at the end
    // could not fail.
    const DashboardCounts before = home.counts();
    // A, B and C; OLD is in the bin.
    QCOMPARE(before.machines, 3);
    // Routes are asked for last, so the empty machine list has already been received when the load
    // fails. Counts updated step by step would show 0 machines here; they may only change once all
    // the replies are in.
    m_backend.machines.clear();
    m_backend.failing = {"GET /routes"};
    runTask(home.load());
    QVERIFY(home.loadState()->hasFailure());
    QVERIFY(home.counts() == before);
}

// Runs on a QCoreApplication, so the tests need an event loop but no display.
QTEST_GUILESS_MAIN(TestMachinesHomeControllers)
#include "test_machines_home_controllers.moc"
