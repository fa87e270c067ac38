// The clients list and client form controllers against a small product API
// on a loopback port that keeps the clients and their locations as it
// receives writes, so a refresh shows what the controllers wrote.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/clients/client_form_controller.h"
#include "domain/clients/clients_list_controller.h"
#include "domain/l10n/translations.h"
#include "domain/status/load_state.h"
#include "fake_http_server.h"
#include "run_task.h"
#include "test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// "PUT clients/c1": the method and the path under /api/admin/.
QString describe(const RecordedRequest& request) {
    // The path is decoded first, so the tests can write ids as plain text, such as
    // site:c-acme:hall, even if the request escapes the colons.
    QString path = QUrl::fromPercentEncoding(request.path);
    // Cuts the first 11 characters by length, without checking that they are the prefix. A request
    // outside /api/admin/ would therefore lose the start of its own path and match no expected
    // text.
    path.remove(0, QStringLiteral("/api/admin/").size());
    return QString::fromLatin1(request.method) + QLatin1Char(' ') + path;
}

// A product API held in memory. answer() reads and changes the public arrays, and tests edit the
// same arrays directly to act as changes made on the server by someone else. Assigning a fresh
// object resets everything, including the list of refused requests.
class ClientsBackend {
public:
    QJsonArray clients;
    QJsonArray zones{QJsonObject{{"zone_id", "z-nord"}, {"name", "Nord"}},
                     QJsonObject{{"zone_id", "z-sud"}, {"name", "Sud"}}};
    // The single visit falls on two days a week. Acme refers to it by v2, and that is where the "2
    // j/sem" of its detail line comes from.
    QJsonArray visits{QJsonObject{{"visit_id", "v2"},
                                  {"type", "timesPerWeek"},
                                  {"times_per_week", 2},
                                  {"selected_days", QJsonArray{0, 3}}}};
    // Requests (by describe()) answered 500 instead.
    QStringList failing;

    FakeResponse answer(const RecordedRequest& request) {
        const QString what = describe(request);
        // Checked before anything is touched, so a request answered 500 leaves the stored clients
        // as they were. The text must equal describe() exactly, method included: failing "PUT
        // clients/c-acme" does not affect a DELETE of the same client.
        if (failing.contains(what))
            return {500, R"({"error":"boom"})"};
        // The number of segments tells the routes apart below. "PUT
        // clients/c-acme/locations/site:c-acme:hall" gives four, with the client id at 1 and the
        // location id at 3, while "PUT clients/c-acme" gives two.
        const QStringList path = what.section(QLatin1Char(' '), 1).split(QLatin1Char('/'));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (request.method == "GET" && what == "GET clients")
            return {200, compact(clients)};
        if (request.method == "GET" && what == "GET zones")
            return {200, compact(zones)};
        if (request.method == "GET" && what == "GET visits")
            return {200, compact(visits)};
        if (request.method == "POST" && what == "POST clients") {
            clients.append(body);
            return {201, QJsonDocument(body).toJson()};
        }
        // value(1) gives an empty string when the path has no second segment, where at(1) would be
        // out of range. No client of baseClients() has an empty id, so such a request ends as a
        // 404.
        const qsizetype at = indexOf(path.value(1));
        if (at < 0)
            return {404, R"({"error":"no such client"})"};
        QJsonObject client = clients.at(at).toObject();
        QJsonArray locations = client.value("locations").toArray();
        if (path.size() == 2 && request.method == "PUT") {
            // Merges the body into the stored client: a null removes the member, another value
            // replaces it, and a member left out keeps its value. A form that clears the zone must
            // therefore send "zone_id": null, because leaving it out would keep z-nord.
            for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
                if (it.value().isNull())
                    client.remove(it.key());
                else
                    client.insert(it.key(), it.value());
            }
        } else if (path.size() == 2 && request.method == "DELETE") {
            // A deleted client stays in the array and only gains this fixed stamp. GET clients
            // still returns it, so the controller has to hide it, and a test can recognise the
            // server's own stamp after a refresh.
            client.insert("deleted_at", "2027-01-03T10:00:00Z");
        } else if (path.size() == 3 && request.method == "POST") {
            // A second location with the same id is refused before the array changes. Deleting a
            // location and adding one with the same id therefore works only in that order.
            for (const QJsonValue& location : locations)
                if (location.toObject().value("location_id") == body.value("location_id"))
                    return {409, R"({"error":"location exists"})"};
            locations.append(body);
        } else if (path.size() == 4) {
            // PUT replaces the whole entry at its place, id included, which is how a rename moves
            // site:c-acme:hall to site:c-acme:lobby without changing the order. Other methods
            // remove it. The loop stops right after either, so the indexes shifted by a removal
            // are not read. An unknown location id changes nothing and is still answered 200.
            for (qsizetype i = 0; i < locations.size(); ++i) {
                if (locations.at(i).toObject().value("location_id").toString() != path.at(3))
                    continue;
                if (request.method == "PUT")
                    locations.replace(i, body);
                else
                    locations.removeAt(i);
                break;
            }
        }
        // Qt's JSON values are copies, so the edited array goes back into the client and the
        // client back into the list, or the write would be lost. The array was read before the
        // merge, so locations sent in a client PUT do not replace the stored ones.
        client.insert("locations", locations);
        clients.replace(at, client);
        return {request.method == "POST" ? 201 : 200, request.method == "POST" ? request.body : "{}"};
    }

private:
    qsizetype indexOf(const QString& clientId) const {
        for (qsizetype i = 0; i < clients.size(); ++i)
            if (clients.at(i).toObject().value("client_id").toString() == clientId)
                return i;
        return -1;
    }
};

// Tests address these clients by position: 0 is bravo, 1 Acme, 2 Café and 3 the deleted Old.
// Changing the order breaks them. The names are deliberately out of order, with a lower-case and
// an accented one, so that a list shown unsorted fails the comparison.
QJsonArray baseClients() {
    return {QJsonObject{{"client_id", "c-bravo"}, {"name", "bravo"}, {"address", "2 rue Haute"},
                        {"zone_id", "z-sud"}},
            QJsonObject{{"client_id", "c-acme"},
                        {"name", "Acme"},
                        {"address", "1 Quai"},
                        {"zone_id", "z-nord"},
                        {"visit_id", "v2"},
                        {"latitude", -20.2},
                        {"longitude", 57.5},
                        {"locations", QJsonArray{QJsonObject{{"location_id", "site:c-acme:hall"},
                                                             {"client_id", "c-acme"},
                                                             {"description", "Hall"}}}}},
            QJsonObject{{"client_id", "c-cafe"}, {"name", "Café"}, {"address", "Rue du Port"},
                        {"zone_id", "z-nord"}},
            QJsonObject{{"client_id", "c-old"}, {"name", "Old"}, {"address", "9 rue Morte"},
                        {"deleted_at", "2026-03-01T00:00:00Z"}}};
}

QStringList names(const QList<Client>& clients) {
    QStringList out;
    for (const Client& client : clients)
        out.append(client.name);
    return out;
}

// Keeps the order the client holds, unlike the form's own list, which is sorted. After adding
// Bureau to Acme this gives Hall, Bureau.
QStringList locationNames(const Client& client) {
    QStringList out;
    for (const ClientLocation& location : client.locations)
        out.append(location.description);
    return out;
}

// Records every notice a controller asks for.
template <typename Controller> struct NoticeLog {
    // The connection names no receiver object, so it lasts as long as the controller and holds
    // this log's address. Create the log after its controller, do not copy or move it, and let no
    // notice be sent once it is gone.
    explicit NoticeLog(Controller* controller) {
        QObject::connect(controller, &Controller::noticeRequested,
                         [this](const QString& text, bool failure) { notices.append({text, failure}); });
    }
    QString last() const { return notices.isEmpty() ? QString() : notices.last().first; }
    QList<QPair<QString, bool>> notices;
};

} // namespace

// One server, one backend and one ApiService serve all the tests, while each test makes its own
// controllers. init() runs before every test and every data row and puts the shared state back, so
// no test depends on what another wrote.
class TestClientsControllers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void loadShowsLiveClientsByName();
    void filtersCombine_data();
    void filtersCombine();
    void failedLoadKeepsTheLists_data();
    void failedLoadKeepsTheLists();
    void reloadShowsWhatChanged_data();
    void reloadShowsWhatChanged();
    void deleteActsOnTheIdWhereverItMoved();
    void failedDeleteChangesNothing();
    void storedClientShowsAtOnceThenRefreshesQuietly();
    void failedQuietRefreshKeepsTheList();

    void formSaves_data();
    void formSaves();
    void locationWritesKeepTheClientCurrent();
    void failedLocationWriteKeepsTheEntry();
    void oneWriteAtATime();

private:
    std::unique_ptr<ClientsListController> loadedList();
    // True as soon as the server has received that many requests since the last clear(), false
    // after five seconds. Receiving a request does not mean its answer has reached the controller,
    // so callers follow this with QTRY_COMPARE on the result.
    bool waitRequests(qsizetype count) {
        return QTest::qWaitFor([this, count] { return m_server.requests().size() >= count; }, 5000);
    }
    // Leaves out the GETs, so the writes can be compared exactly even when a quiet refresh is
    // running at the same time. Refused writes are listed too, since they did reach the server.
    QStringList writes() const;

    FakeHttpServer m_server;
    ClientsBackend m_backend;
    std::unique_ptr<ApiService> m_api;
};

void TestClientsControllers::initTestCase() {
    isolateTestEnvironment("test_clients_controllers");
    // The notices are compared word for word in English, so the language is fixed here instead of
    // following the machine's locale.
    installTranslations(QLocale(QStringLiteral("en")));
    // The handler reads m_backend at each request, not a copy of it, so the backend that init()
    // assigns and the edits a test makes take effect without setting the handler again.
    m_server.setHandler([this](const RecordedRequest& request) { return m_backend.answer(request); });
    m_api = std::make_unique<ApiService>(SecureStore(QStringLiteral("tavo_plin_test_clients_controllers")));
    runTask(m_api->init(
        Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_server.baseUrl(QStringLiteral("/api"))}})));
}

void TestClientsControllers::init() {
    m_backend = ClientsBackend();
    m_backend.clients = baseClients();
    m_server.clear();
}

QStringList TestClientsControllers::writes() const {
    QStringList out;
    for (const RecordedRequest& request : m_server.requests())
        if (request.method != "GET")
            out.append(describe(request));
    return out;
}

// Starts from a finished load with its three GETs forgotten, so the request counts in a test cover
// only what the test itself caused.
std::unique_ptr<ClientsListController> TestClientsControllers::loadedList() {
    auto list = std::make_unique<ClientsListController>(m_api.get());
    runTask(list->load());
    m_server.clear();
    return list;
}

void TestClientsControllers::loadShowsLiveClientsByName() {
    ClientsListController list(m_api.get());
    QSignalSpy changes(list.loadState(), &LoadState::changed);
    runTask(list.load());
    QVERIFY(!list.loadState()->isLoading());
    QVERIFY(!list.loadState()->hasFailure());
    QCOMPARE(changes.size(), 2); // loading on, then off: one redraw each
    // One after the other: the list needs all three.
    QStringList order;
    for (const RecordedRequest& request : m_server.requests())
        order.append(describe(request));
    QCOMPARE(order, (QStringList{"GET clients", "GET zones", "GET visits"}));
    QCOMPARE(list.allClients().size(), 4); // the binned one counts in the header
    // bravo stands between Acme and Café because case is ignored. Comparing raw character codes
    // would put the lower-case name last.
    QCOMPARE(names(list.shownClients()), (QStringList{"Acme", "bravo", "Café"}));
    QCOMPARE(list.detailLine(list.shownClients().first()), QStringLiteral("Nord • 2 j/sem"));
    QCOMPARE(list.shownClient(QStringLiteral("c-old")), std::nullopt);
}

void TestClientsControllers::filtersCombine_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("zone"); // empty: every zone
    QTest::addColumn<QStringList>("shown");
    // "RUE" finds "2 rue Haute" and "Rue du Port" but not Acme's "1 Quai". The next rows narrow
    // this: with z-nord only Café is left, as bravo matches the text but lies in z-sud.
    QTest::newRow("address, any case") << "RUE" << "" << QStringList{"bravo", "Café"};
    QTest::newRow("zone alone") << "" << "z-nord" << QStringList{"Acme", "Café"};
    QTest::newRow("both must hold") << "rue" << "z-nord" << QStringList{"Café"};
    QTest::newRow("binned never") << "morte" << "" << QStringList{};
}

void TestClientsControllers::filtersCombine() {
    QFETCH(QString, search);
    QFETCH(QString, zone);
    QFETCH(QStringList, shown);
    auto list = loadedList();
    list->setSearchText(search);
    list->setZoneFilter(zone.isEmpty() ? std::nullopt : std::optional<QString>(zone));
    QCOMPARE(names(list->shownClients()), shown);
    QCOMPARE(m_server.requests().size(), 0); // filtering asks nothing of the server
}

// A reload that brings the same clients keeps the order it worked out; any
// change to what the filter or the order reads is shown as a fresh load would.
void TestClientsControllers::reloadShowsWhatChanged_data() {
    QTest::addColumn<QString>("zone"); // empty: every zone
    QTest::addColumn<int>("index");    // the server's client to change, -1 for none
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nothing changed") << "" << -1 << "" << "" << QStringList{"Acme", "bravo", "Café"};
    QTest::newRow("renamed, moves down") << "" << 1 << "name" << "Zeta" << QStringList{"bravo", "Café", "Zeta"};
    // The position stays the same but the text does not, so a reload that compared names without
    // regard to case would keep showing the old spelling.
    QTest::newRow("only the case changes") << "" << 0 << "name" << "Bravo" << QStringList{"Acme", "Bravo", "Café"};
    QTest::newRow("binned") << "" << 0 << "deleted_at" << "2026-04-01T00:00:00Z" << QStringList{"Acme", "Café"};
    QTest::newRow("out of the zone") << "z-nord" << 2 << "zone_id" << "z-sud" << QStringList{"Acme"};
    QTest::newRow("into the zone") << "z-nord" << 0 << "zone_id" << "z-nord" << QStringList{"Acme", "bravo", "Café"};
    // Index -2 names no client: it makes the test reverse the server's array. The shown order must
    // come from the names and not from the order of arrival.
    QTest::newRow("same clients, other order") << "" << -2 << "" << "" << QStringList{"Acme", "bravo", "Café"};
}

void TestClientsControllers::reloadShowsWhatChanged() {
    QFETCH(QString, zone);
    QFETCH(int, index);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, shown);
    auto list = loadedList();
    list->setZoneFilter(zone.isEmpty() ? std::nullopt : std::optional<QString>(zone));
    if (index >= 0) {
        QJsonObject client = m_backend.clients.at(index).toObject();
        client.insert(field, value);
        m_backend.clients.replace(index, client);
    } else if (index == -2) {
        QJsonArray reversed;
        for (const QJsonValue& client : std::as_const(m_backend.clients))
            reversed.prepend(client);
        m_backend.clients = reversed;
    }
    runTask(list->load());
    QCOMPARE(names(list->shownClients()), shown);
    ClientFilter filter{QString(), list->zoneFilter()};
    // filterClients() works from the full list and the filter alone, so it serves as the
    // reference. An order or filter result kept from before the reload would differ from it.
    QCOMPARE(names(list->shownClients()), names(filterClients(list->allClients(), filter)));
    // The search reads the reloaded names, not those it indexed before.
    filter.search = shown.isEmpty() ? QStringLiteral("zeta") : shown.last().toUpper();
    list->setSearchText(filter.search);
    QCOMPARE(names(list->shownClients()), names(filterClients(list->allClients(), filter)));
    QVERIFY(shown.isEmpty() || names(list->shownClients()).contains(shown.last()));
}

void TestClientsControllers::failedLoadKeepsTheLists_data() {
    QTest::addColumn<QString>("failing");
    QTest::newRow("clients") << "GET clients";
    QTest::newRow("zones") << "GET zones";
    QTest::newRow("visits") << "GET visits";
}

// A reload that fails part-way records the failure and publishes nothing:
// no client of the new list with the old zones.
void TestClientsControllers::failedLoadKeepsTheLists() {
    QFETCH(QString, failing);
    auto list = loadedList();
    list->setZoneFilter(QStringLiteral("z-sud"));
    // Both bravo and its zone z-sud leave the server before the failing reload. Publishing any
    // part of it would show as three clients, one zone, a lost filter or an empty list, whichever
    // of the three requests fails.
    m_backend.clients.removeAt(0);
    m_backend.zones.removeAt(1);
    m_backend.failing = {failing};
    runTask(list->load());
    QVERIFY(list->loadState()->hasFailure());
    QVERIFY(list->loadState()->failureText().contains(QStringLiteral("500")));
    QVERIFY(!list->loadState()->isLoading());
    QCOMPARE(list->allClients().size(), 4);
    QCOMPARE(list->zones().size(), 2);
    QCOMPARE(list->zoneFilter(), std::optional<QString>("z-sud"));
    QCOMPARE(names(list->shownClients()), QStringList{"bravo"});
    // The next load succeeds: the zone it no longer returns ends its filter.
    m_backend.failing.clear();
    runTask(list->load());
    QVERIFY(!list->loadState()->hasFailure());
    QCOMPARE(list->zoneFilter(), std::nullopt);
    // With z-sud gone the filter is dropped instead of hiding everything, so the two live clients
    // left, both in z-nord, are shown.
    QCOMPARE(names(list->shownClients()), (QStringList{"Acme", "Café"}));
}

void TestClientsControllers::deleteActsOnTheIdWhereverItMoved() {
    auto list = loadedList();
    QVERIFY(list->toggleClient(QStringLiteral("c-bravo")));
    // A reload renames Acme so that it sorts after bravo: rows have moved.
    QJsonObject acme = m_backend.clients.at(1).toObject();
    // Acme is at index 1 on the server. Its new name moves bravo from the second shown row to the
    // first, so a delete that went by the row remembered from the selection would hit another
    // client.
    acme.insert("name", "Zénith");
    m_backend.clients.replace(1, acme);
    runTask(list->load());
    QCOMPARE(names(list->shownClients()), (QStringList{"bravo", "Café", "Zénith"}));
    m_server.clear();

    NoticeLog notices(list.get());
    QSignalSpy progress(list->loadState(), &LoadState::changed);
    // Connected after the form was opened, so the single signal counted below is the one for its
    // closing.
    QSignalSpy forms(list.get(), &ClientsListController::formChanged);
    QVERIFY(runTask(list->deleteClient(QStringLiteral("c-bravo"))));
    QCOMPARE(writes(), QStringList{"DELETE clients/c-bravo"});
    // At once: binned in the list (counted, not shown), its form closed, the
    // notice given.
    QCOMPARE(names(list->shownClients()), (QStringList{"Café", "Zénith"}));
    QCOMPARE(list->allClients().size(), 4);
    QCOMPARE(list->selectedId(), std::nullopt);
    QCOMPARE(forms.size(), 1);
    QCOMPARE(notices.notices, (QList<QPair<QString, bool>>{{"Client deleted", false}}));
    // Then quietly: the three lists again, and never a spinner.
    QVERIFY(waitRequests(4));
    // The four requests awaited are the DELETE and the three GETs of the refresh. Index 0 is
    // bravo, and its stamp becomes the server's only when the refreshed list is published, hence
    // the polling.
    QTRY_COMPARE(list->allClients().at(0).deletedAt, std::optional<QString>("2027-01-03T10:00:00Z"));
    QCOMPARE(names(list->shownClients()), (QStringList{"Café", "Zénith"}));
    QCOMPARE(progress.size(), 0);
}

void TestClientsControllers::failedDeleteChangesNothing() {
    auto list = loadedList();
    QVERIFY(list->toggleClient(QStringLiteral("c-acme")));
    m_backend.failing = {QStringLiteral("DELETE clients/c-acme")};
    NoticeLog notices(list.get());
    QVERIFY(!runTask(list->deleteClient(QStringLiteral("c-acme"))));
    QCOMPARE(notices.notices.size(), 1);
    QVERIFY(notices.notices.first().second);
    QCOMPARE(notices.last(), QStringLiteral("Error: ApiException: 500 - {\"error\":\"boom\"}"));
    QCOMPARE(names(list->shownClients()), (QStringList{"Acme", "bravo", "Café"}));
    QCOMPARE(list->selectedId(), std::optional<QString>("c-acme"));
    // Gives a refresh started by mistake time to reach the server. The one request counted
    // afterwards is the refused DELETE itself.
    QTest::qWait(50);
    QCOMPARE(m_server.requests().size(), 1); // no refresh after a refusal
}

void TestClientsControllers::storedClientShowsAtOnceThenRefreshesQuietly() {
    auto list = loadedList();
    QVERIFY(list->toggleClient(QStringLiteral("c-acme")));
    // A copy of the selected client, so adding a location here does not touch the list until
    // applyStoredClient() is called with it.
    Client acme = *list->selectedClient();
    acme.locations.append(ClientLocation{"site:c-acme:bureau", "c-acme", "Bureau", std::nullopt});
    QSignalSpy progress(list->loadState(), &LoadState::changed);
    list->applyStoredClient(acme);
    QCOMPARE(locationNames(*list->shownClient(QStringLiteral("c-acme"))), (QStringList{"Hall", "Bureau"}));
    QCOMPARE(list->formIdentity(), QStringLiteral("c-acme")); // the form stays as it is
    // The server's answer wins once it comes.
    QJsonObject renamed = m_backend.clients.at(1).toObject();
    renamed.insert("name", "Acme SA");
    m_backend.clients.replace(1, renamed);
    QVERIFY(waitRequests(3));
    QTRY_COMPARE(list->shownClients().first().name, QStringLiteral("Acme SA"));
    QCOMPARE(progress.size(), 0);
    // A client the list did not have yet (just created) joins it.
    list->applyStoredClient(Client::fromJson(QJsonObject{{"client_id", "c-new"}, {"name", "Aa"}, {"address", "x"}}));
    // "Aa" sorts before "Acme SA". This is checked without waiting, because the server does not
    // know c-new and a completed refresh would take it out again.
    QCOMPARE(list->shownClients().first().clientId, QStringLiteral("c-new"));
}

void TestClientsControllers::failedQuietRefreshKeepsTheList() {
    auto list = loadedList();
    m_backend.failing = {QStringLiteral("GET clients")};
    QSignalSpy progress(list->loadState(), &LoadState::changed);
    // Unlike load(), refresh() leaves the load state alone even when it fails: no spinner and no
    // failure text, only the list as it was.
    runTask(list->refresh());
    QCOMPARE(list->allClients().size(), 4);
    QVERIFY(!list->loadState()->hasFailure());
    QCOMPARE(progress.size(), 0);
}

void TestClientsControllers::formSaves_data() {
    QTest::addColumn<QString>("opened"); // the client id, empty for a new one
    QTest::addColumn<int>("writing");    // LocationWriting
    QTest::addColumn<QStringList>("rowsAfter"); // onSave: the rows as edited; atOnce: unused
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("expectedWrites");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("outcome"); // "created", "saved" or "failed"
    QTest::addColumn<QJsonObject>("sentMembers"); // members of the client write body; null: sent as null

    // The enum travels through the table as an int and is turned back into LocationWriting where
    // the form is built.
    const int atOnce = int(LocationWriting::atOnce);
    const int onSave = int(LocationWriting::onSave);
    QTest::newRow("beside the list, new: stays open editing it")
        << "" << atOnce << QStringList{} << "" << QStringList{"POST clients"} << "Client created" << "created"
        << QJsonObject{{"client_id", "client-nouveau"}, {"name", "Nouveau"}};
    QTest::newRow("beside the list, cleared references are sent as null")
        << "c-acme" << atOnce << QStringList{} << "" << QStringList{"PUT clients/c-acme"} << "Client updated"
        << "saved"
        << QJsonObject{{"zone_id", QJsonValue::Null}, {"visit_id", QJsonValue::Null},
                       {"latitude", QJsonValue::Null}, {"longitude", QJsonValue::Null}};
    // "hall" gets the id of the "Hall" it replaces, as ids follow the lower-cased description. The
    // DELETE must go before the POST, or the server answers 409 because the location still exists.
    QTest::newRow("route page: a removed row and one added with its description")
        << "c-acme" << onSave << QStringList{"hall"} << ""
        << QStringList{"PUT clients/c-acme", "DELETE clients/c-acme/locations/site:c-acme:hall",
                       "POST clients/c-acme/locations"}
        << "Client updated" << "saved" << QJsonObject{{"name", "Nouveau"}};
    // The client goes first because the server answers 404 for locations of a client it does not
    // hold. The blank second row sends nothing, so there is one location write, not two.
    QTest::newRow("route page, new: the client, then its rows")
        << "" << onSave << QStringList{"Étage 1", " "} << ""
        << QStringList{"POST clients", "POST clients/client-nouveau/locations"} << "Client created" << "saved"
        << QJsonObject{{"name", "Nouveau"}};
    QTest::newRow("refused: a notice, nothing reported")
        << "c-acme" << atOnce << QStringList{} << "PUT clients/c-acme" << QStringList{"PUT clients/c-acme"}
        << "Error: ApiException: 500 - {\"error\":\"boom\"}" << "failed" << QJsonObject{};
}

void TestClientsControllers::formSaves() {
    QFETCH(QString, opened);
    QFETCH(int, writing);
    QFETCH(QStringList, rowsAfter);
    QFETCH(QString, failing);
    QFETCH(QStringList, expectedWrites);
    QFETCH(QString, notice);
    QFETCH(QString, outcome);
    QFETCH(QJsonObject, sentMembers);

    std::optional<Client> client;
    // An empty id matches no client, so the optional stays empty and the form opens for a new one.
    for (const QJsonValue& json : m_backend.clients)
        if (json.toObject().value("client_id").toString() == opened)
            client = Client::fromJson(json.toObject());
    ClientFormController form(m_api.get(), client, LocationWriting(writing));
    runTask(form.loadFormData());
    QCOMPARE(form.zones().size(), 2);
    m_server.clear();
    if (form.locationWriting() == LocationWriting::onSave) {
        // The rows are rebuilt from nothing: each is removed, then the expected ones are added
        // with index -1, which stands for a row not yet in the list.
        while (!form.locations().isEmpty())
            form.removeRow(0);
        for (const QString& row : rowsAfter) {
            if (!row.trimmed().isEmpty())
                QCOMPARE(form.rowRefusal(row, -1), QString());
            form.setRow(-1, row);
        }
    }
    m_backend.failing = failing.isEmpty() ? QStringList() : QStringList{failing};

    ClientFormFields fields = form.openedFields();
    fields.name = QStringLiteral("Nouveau");
    if (client) {
        fields.zoneId.reset();
        fields.visitId.reset();
        fields.latitude.clear();
        // Spaces alone count as a cleared field. The longitude must be sent as null, just like the
        // latitude, which is really empty.
        fields.longitude = QStringLiteral("  ");
    } else {
        fields.address = QStringLiteral("5 rue Neuve");
    }
    NoticeLog notices(&form);
    QSignalSpy created(&form, &ClientFormController::created);
    QSignalSpy saved(&form, &ClientFormController::saved);
    QSignalSpy stored(&form, &ClientFormController::clientStored);
    const bool ok = runTask(form.save(fields));

    QCOMPARE(writes(), expectedWrites);
    QCOMPARE(notices.last(), notice);
    QVERIFY(!form.isSaving());
    QCOMPARE(ok, outcome != "failed");
    QCOMPARE(created.size(), outcome == "created" ? 1 : 0);
    QCOMPARE(saved.size(), outcome == "saved" ? 1 : 0);
    // A new client saved beside the list turns the form into one that edits it. On the route page
    // a new client ends in "saved" instead, and the form does not change to editing.
    QCOMPARE(form.isEditing(), client.has_value() || outcome == "created");
    if (outcome == "failed") {
        QVERIFY(notices.notices.last().second);
        QCOMPARE(stored.size(), 0);
        return;
    }
    // The requests were cleared after the form data loaded and the client is written before its
    // locations, so the first request is the client write.
    const QJsonObject body = QJsonDocument::fromJson(m_server.requests().first().body).object();
    for (auto it = sentMembers.constBegin(); it != sentMembers.constEnd(); ++it)
        QVERIFY2(body.contains(it.key()) && body.value(it.key()) == it.value(), qPrintable(it.key()));
    // The client as stored afterwards has nothing the user cleared.
    QVERIFY(stored.size() >= 1);
    const Client after = stored.first().first().value<Client>();
    QCOMPARE(after.name, QStringLiteral("Nouveau"));
    if (client) {
        QCOMPARE(after.zoneId, std::nullopt);
        QCOMPARE(after.latitude, std::nullopt);
    }
}

// The locations written beside the list: each confirmed write tells the
// client as the server now holds it, with the same locations a reload shows.
void TestClientsControllers::locationWritesKeepTheClientCurrent() {
    const Client acme = Client::fromJson(m_backend.clients.at(1).toObject());
    ClientFormController form(m_api.get(), acme, LocationWriting::atOnce);
    runTask(form.loadFormData());
    QSignalSpy stored(&form, &ClientFormController::clientStored);
    // Call only after a confirmed write: last() on a spy without signals is out of range.
    const auto lastStored = [&stored] { return stored.last().first().value<Client>(); };
    const auto serverHolds = [this] {
        return locationNames(Client::fromJson(m_backend.clients.at(1).toObject()));
    };

    QVERIFY(runTask(form.addLocation(QStringLiteral(" Bureau "))));
    QCOMPARE(locationNames(lastStored()), (QStringList{"Hall", "Bureau"}));
    QCOMPARE(locationNames(lastStored()), serverHolds());
    // The form lists Bureau before Hall, while the client keeps Hall, Bureau as stored. The steps
    // below rely on it: index 1 of the form is Hall, and after the rename to Lobby the first entry
    // is still Bureau.
    QCOMPARE(form.locations().first().description, QStringLiteral("Bureau")); // sorted
    // The same description again is refused here, not by a 409 of the server.
    m_server.clear();
    QVERIFY(!runTask(form.addLocation(QStringLiteral("bureau"))));
    QCOMPARE(writes(), QStringList());

    const LocationItem hall = form.locations().at(1);
    QVERIFY(runTask(form.renameLocation(hall, QStringLiteral("Lobby"))));
    QCOMPARE(writes(), QStringList{"PUT clients/c-acme/locations/site:c-acme:hall"});
    // The PUT is addressed to the old id and carries the new one. The entry keeps its first place
    // in the client, ahead of Bureau.
    QCOMPARE(lastStored().locations.first().locationId, QStringLiteral("site:c-acme:lobby"));
    QCOMPARE(locationNames(lastStored()), serverHolds());

    QVERIFY(runTask(form.removeLocation(form.locations().first())));
    QCOMPARE(locationNames(lastStored()), QStringList{"Lobby"});
    QCOMPARE(locationNames(lastStored()), serverHolds());
    // One signal each for the add, the rename and the removal, and none for the duplicate that was
    // refused.
    QCOMPARE(stored.size(), 3);
}

void TestClientsControllers::failedLocationWriteKeepsTheEntry() {
    const Client acme = Client::fromJson(m_backend.clients.at(1).toObject());
    ClientFormController form(m_api.get(), acme, LocationWriting::atOnce);
    runTask(form.loadFormData());
    m_backend.failing = {QStringLiteral("PUT clients/c-acme/locations/site:c-acme:hall"),
                         QStringLiteral("DELETE clients/c-acme/locations/site:c-acme:hall")};
    NoticeLog notices(&form);
    QSignalSpy stored(&form, &ClientFormController::clientStored);
    QVERIFY(!runTask(form.renameLocation(form.locations().first(), QStringLiteral("Lobby"))));
    QVERIFY(!runTask(form.removeLocation(form.locations().first())));
    // After both refusals the entry still has its old id and description, so a retry addresses a
    // location the server really holds.
    QCOMPARE(form.locations(), (QList<LocationItem>{{QStringLiteral("site:c-acme:hall"), QStringLiteral("Hall")}}));
    QCOMPARE(notices.notices.size(), 2);
    QCOMPARE(stored.size(), 0);
}

// While a write awaits the server, every other write of the form is refused
// and sends nothing; once it is over they go through again.
void TestClientsControllers::oneWriteAtATime() {
    const Client acme = Client::fromJson(m_backend.clients.at(1).toObject());
    ClientFormController form(m_api.get(), acme, LocationWriting::atOnce);
    runTask(form.loadFormData());
    m_server.clear();
    // Started but not awaited: the coroutine runs up to its first wait and hands back the
    // unfinished task, so the form is busy while the next three calls are made. The task is kept
    // and moved into runTask() later, as it cannot be copied.
    QCoro::Task<bool> first = form.addLocation(QStringLiteral("Bureau"));
    QVERIFY(form.isWriting());
    QVERIFY(!runTask(form.addLocation(QStringLiteral("Cave"))));
    QVERIFY(!runTask(form.removeLocation(form.locations().first())));
    QVERIFY(!runTask(form.save(form.openedFields())));
    QVERIFY(runTask(std::move(first)));
    QVERIFY(!form.isWriting());
    QCOMPARE(writes(), QStringList{"POST clients/c-acme/locations"});
    QVERIFY(runTask(form.addLocation(QStringLiteral("Cave"))));
    // Hall from the start, Bureau from the first write and the Cave added last. The Cave refused
    // earlier left no entry behind.
    QCOMPARE(form.locations().size(), 3);
}

QTEST_MAIN(TestClientsControllers)
#include "test_clients_controllers.moc"
