/*
 * Holds a small set of machines, types, clients, operators and routes as JSON, and plays the
 * server's part over it. demoData() builds the set, and answerMachineScreens() serves its lists
 * and changes the caller's copy on DELETE and POST, so a later GET shows the result. waitFor() and
 * loaded() let a test run the event loop until a screen has got that far. Everything sits in an
 * unnamed namespace, so each source file that includes this has its own copy.
 */
#pragma once

// The machines screens' test data and the loopback server's answers to it,
// shared by the screen tests of the machines list, form and home.
#include "domain/status/load_state.h"
#include "fake_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <QtTest>
#include <algorithm>

namespace {

QByteArray array(const QList<QJsonObject>& objects) {
    QJsonArray out;
    for (const QJsonObject& o : objects)
        out.append(o);
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// An empty argument leaves its key out of the object altogether, rather than sending an empty
// string.
QJsonObject machineJson(const QString& serial, const QString& type = {}, const QString& client = {},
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

struct Data {
    QList<QJsonObject> machines;
    QList<QJsonObject> types;
    QList<QJsonObject> clients;
    QList<QJsonObject> operators;
    QList<QJsonObject> routes;
};

// The records refer to one another by id, so an id changed here must change wherever it is used:
// machine "AB-1" needs type "mt-esp", client "c-acme" and that client's location
// "site:c-acme:hall".
Data demoData() {
    Data d;
    QJsonObject pending = machineJson("AB-1", "mt-esp", "c-acme", "site:c-acme:hall");
    pending["pending_serial"] = "AB-9";
    pending["pending_since"] = "2026-05-01 10:00";
    // A deleted_at value is what marks a record as deleted; it stays in the list the server sends.
    QJsonObject binned = machineJson("BIN-1", "mt-esp", "c-acme");
    binned["deleted_at"] = "2026-01-01T00:00:00Z";
    // The cases differ on purpose: "xab" points at a deleted type and a deleted client, the "uid:"
    // machine has no type, client or location, and "ZZ:1" has a client but no location.
    d.machines = {pending, machineJson("xab", "mt-old", "c-closed", "site:c-closed:lobby"),
                  machineJson("uid:mt-default:generic:default"), machineJson("ZZ:1", "mt-esp", "c-acme"), binned};
    QJsonObject old{{"machine_type_id", "mt-old"}, {"name", "Vieux modèle"}, {"item_ids", QJsonArray()}};
    old["deleted_at"] = "2026-02-01T00:00:00Z";
    d.types = {{{"machine_type_id", "mt-esp"}, {"name", "Espresso 2000"}, {"item_ids", QJsonArray()}}, old};
    QJsonObject acme{{"client_id", "c-acme"}, {"name", "Acme"}, {"address", "1 rue"}, {"critical_machine_count", 2},
                     {"locations", QJsonArray{QJsonObject{{"location_id", "site:c-acme:hall"},
                                                          {"client_id", "c-acme"},
                                                          {"description", "Hall d'entrée"}}}}};
    QJsonObject closed{{"client_id", "c-closed"}, {"name", "Fermé SA"}, {"address", "2 rue"},
                       {"deleted_at", "2026-03-01T00:00:00Z"},
                       {"locations", QJsonArray{QJsonObject{{"location_id", "site:c-closed:lobby"},
                                                            {"client_id", "c-closed"},
                                                            {"description", "Lobby"}}}}};
    d.clients = {acme, closed};
    // The second operator has an empty name, so a screen has only the id "e2" to tell it by.
    d.operators = {{{"employee_id", "e1"}, {"name", "Élise Martin"}}, {{"employee_id", "e2"}, {"name", ""}}};
    // The id is made from year and week, so route(2026, 19, {}) gives "r-2026-19". With no
    // employee the employee_id key is absent.
    const auto route = [](int year, int week, const QString& employee) {
        QJsonObject r{{"company_id", "co"}, {"route_id", QStringLiteral("r-%1-%2").arg(year).arg(week)},
                      {"year", year}, {"week_number", week}, {"client_ids", QJsonArray()},
                      {"machine_ids", QJsonArray()}, {"van_stock", QJsonArray()}};
        if (!employee.isEmpty())
            r["employee_id"] = employee;
        return r;
    };
    d.routes = {route(2026, 19, {}), route(2026, 20, {}), route(2026, 21, "e1")};
    return d;
}

// Returns the first T found at any depth below `root`, or nullptr after five seconds. qWaitFor
// keeps events running meanwhile, so a widget created by a later event is found too.
template <typename T> T* waitFor(QWidget* root) {
    T* found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = root->findChild<T*>()) != nullptr; }, 5000))
        return nullptr;
    return found;
}

// True once loading is over, whatever its outcome; false if it still goes on after ten seconds.
bool loaded(LoadState* state) {
    return QTest::qWaitFor([state] { return !state->isLoading(); }, 10000);
}


// What the server answers for `data`: the lists, a DELETE that removes the
// machine (or is refused with `deleteStatus`), a PUT accepted, a POST that
// adds the body.
FakeResponse answerMachineScreens(Data& data, int deleteStatus, const RecordedRequest& request) {
    // Paths are matched by their ending, so any prefix before "/admin" will do, but a query string
    // after the list's name would lead to the 404.
    const QByteArray path = request.path;
    if (request.method == "GET") {
        if (path.endsWith("/admin/machines"))
            return {200, array(data.machines)};
        if (path.endsWith("/admin/machine-types"))
            return {200, array(data.types)};
        if (path.endsWith("/admin/clients"))
            return {200, array(data.clients)};
        if (path.endsWith("/admin/operators"))
            return {200, array(data.operators)};
        if (path.endsWith("/admin/routes"))
            return {200, array(data.routes)};
    }
    if (request.method == "DELETE" && path.contains("/admin/machines/")) {
        // A refusal returns before the erase, so the machine is still in the next list.
        if (deleteStatus != 200)
            return {deleteStatus, "Machine is on a route", "text/plain"};
        // The serial is the last path segment, percent-decoded before comparing: "ZZ%3A1" removes
        // "ZZ:1". A serial that matches nothing still gets 200.
        const QString serial = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf('/') + 1));
        data.machines.erase(std::remove_if(data.machines.begin(), data.machines.end(),
                                             [&](const QJsonObject& o) { return o["serial_number"] == serial; }),
                              data.machines.end());
        return {200, "{}"};
    }
    // The body is not stored: a GET after a PUT still lists the machine with its old values.
    if (request.method == "PUT" && path.contains("/admin/machines/"))
        return {200, "{}"};
    if (request.method == "POST" && path.endsWith("/admin/machines")) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        data.machines.append(body);
        return {201, QJsonDocument(body).toJson()};
    }
    // Any other verb or path ends here, including a GET for a single machine.
    return {404, R"({"error":"not found"})"};
}

} // namespace
