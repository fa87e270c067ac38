// Clients with their locations, machines and operators.
#include "api_support.h"
#include "bin_support.h"
#include "product_api.h"
#include "register_rules.h"
#include "shared/utils/identifiers.h"

#include <QHash>

namespace {

// An absent value leaves no member behind, while an empty string that was sent is stored as it is.
void putOptional(QJsonObject& data, const QString& key, const std::optional<QString>& value) {
    if (value)
        data.insert(key, *value);
}

void putOptional(QJsonObject& data, const QString& key, const std::optional<double>& value) {
    if (value)
        data.insert(key, *value);
}

// Members of a client other than the identifier, from a creation or from an
// update merged over the stored client.
QJsonObject clientMembers(const Store& store, const QJsonObject& body) {
    // Only the members named here reach the result. Anything else in the body is dropped,
    // client_id included, which both callers insert themselves afterwards. Nothing is written
    // here, so a refusal leaves the store as it was.
    QJsonObject data{{QStringLiteral("name"), requiredString(body, QStringLiteral("name"))},
                     {QStringLiteral("address"), requiredString(body, QStringLiteral("address"), true)}};
    const std::optional<QString> zone = optionalString(body, QStringLiteral("zone_id"));
    const std::optional<QString> visit = optionalString(body, QStringLiteral("visit_id"));
    requireReference(store, kinds::zones, zone, QStringLiteral("zone_id"));
    requireReference(store, kinds::visits, visit, QStringLiteral("visit_id"));
    putOptional(data, QStringLiteral("zone_id"), zone);
    putOptional(data, QStringLiteral("visit_id"), visit);
    putOptional(data, QStringLiteral("phone"), optionalString(body, QStringLiteral("phone")));
    putOptional(data, QStringLiteral("email"), optionalString(body, QStringLiteral("email")));
    const std::optional<double> latitude = optionalNumber(body, QStringLiteral("latitude"));
    const std::optional<double> longitude = optionalNumber(body, QStringLiteral("longitude"));
    // The bounds themselves pass: 90 is accepted, 90.5 is refused. The two coordinates are checked
    // apart, so one may be given without the other.
    if (latitude && (*latitude < -90 || *latitude > 90))
        badRequest(QStringLiteral("'latitude' must be between -90 and 90"));
    if (longitude && (*longitude < -180 || *longitude > 180))
        badRequest(QStringLiteral("'longitude' must be between -180 and 180"));
    putOptional(data, QStringLiteral("latitude"), latitude);
    putOptional(data, QStringLiteral("longitude"), longitude);
    return data;
}

// Numbering starts at 2, since the bare base counts as the first: with "PORT" and "PORT-2" taken,
// the result is "PORT-3". Store::exists() also sees records in the bin, so their identifiers
// aren't given out again and a restore can't collide with a newer record.
QString uniqueGenerated(const Store& store, const QString& kind, const QString& base) {
    QString id = base;
    for (int n = 2; store.exists(kind, id); ++n)
        id = base + QLatin1Char('-') + QString::number(n);
    return id;
}

// Works from parts the caller has gathered, so that listClients() can prepare them once for all
// clients. The locations keep the order of the list passed in and aren't filtered by bin state.
QJsonObject clientJson(const Record& client, const QList<Record>& locations, const MachineCounts& counts) {
    QJsonObject out = recordJson(client);
    QJsonArray locationArray;
    for (const Record& location : locations)
        locationArray.append(recordJson(location));
    out.insert(QStringLiteral("locations"), locationArray);
    out.insert(QStringLiteral("machine_count"), counts.total);
    out.insert(QStringLiteral("critical_machine_count"), counts.critical);
    out.insert(QStringLiteral("friction_machine_count"), counts.friction);
    return out;
}

// Answers creations and updates by reading the client back after the write. A client without
// machines has no entry in the counts, and value() then gives zeros.
QJsonObject oneClientJson(const Store& store, const QString& clientId) {
    const Record client = requireRecord(store, kinds::clients, clientId, QStringLiteral("client"));
    const QHash<QString, MachineCounts> counts = machineCountsByClient(store.list(kinds::machines));
    return clientJson(client, store.listOwnedBy(kinds::locations, clientId), counts.value(clientId));
}

// Locations and machines are grouped by client before the clients are walked. With 10000 clients
// and 30000 machines that is one walk over the machines, not 10000.
Reply listClients(Store& store) {
    QHash<QString, QList<Record>> locationsByClient;
    for (const Record& location : store.list(kinds::locations))
        locationsByClient[location.owner].append(location);
    const QHash<QString, MachineCounts> counts = machineCountsByClient(store.list(kinds::machines));
    QJsonArray out;
    for (const Record& client : store.list(kinds::clients))
        out.append(clientJson(client, locationsByClient.value(client.id), counts.value(client.id)));
    return Reply::json(200, out);
}

// ---- locations ----
Record requireLocationOf(const Store& store, const QString& clientId, const QString& locationId) {
    Record location = requireRecord(store, kinds::locations, locationId, QStringLiteral("location"));
    // A location of another client is answered as not found under this path, even though it
    // exists. One in the bin can be returned too, so callers test isDeleted() before they change
    // it.
    if (location.owner != clientId)
        notFound(QStringLiteral("location '%1' does not belong to client '%2'").arg(locationId, clientId));
    return location;
}

// Ties a location to its client: creation and update both call this, so a body can't move a
// location to another client. They use it for the check and ignore the returned value.
QString bodyClientMatches(const QJsonObject& body, const QString& clientId) {
    const QString bodyClient = requiredString(body, QStringLiteral("client_id"));
    if (bodyClient != clientId)
        badRequest(
            QStringLiteral("'client_id' is '%1' but the path names client '%2'").arg(bodyClient, clientId));
    return bodyClient;
}

// ---- machines ----
QJsonObject machinePlacement(const Store& store, const QJsonObject& body) {
    // Builds a machine's data without its serial number, which the callers add once they know the
    // final one. In an update the body is already merged with the stored data, so the checks also
    // cover members that the request left out.
    QJsonObject data;
    const std::optional<QString> type = optionalString(body, QStringLiteral("machine_type_id"));
    const std::optional<QString> client = optionalString(body, QStringLiteral("client_id"));
    const std::optional<QString> location = optionalString(body, QStringLiteral("location_id"));
    requireReference(store, kinds::machineTypes, type, QStringLiteral("machine_type_id"));
    requireReference(store, kinds::clients, client, QStringLiteral("client_id"));
    // An empty location_id means no location: it skips the check but is still stored, which is how
    // an update takes a machine off its location.
    if (location && !location->isEmpty()) {
        const std::optional<Record> site = store.find(kinds::locations, *location);
        if (!site)
            badRequest(QStringLiteral("'location_id' names an unknown record '%1'").arg(*location));
        // This relies on badRequest() not returning, as site is read right after the test for a
        // missing one. Suppose a machine at a location of client A is updated with only client_id
        // B: the merged body still holds A's location and is refused, until a location of B or an
        // empty one is sent along.
        if (!client || site->owner != *client)
            badRequest(QStringLiteral("location '%1' belongs to client '%2', not to the machine's client")
                           .arg(*location, site->owner));
    }
    putOptional(data, QStringLiteral("machine_type_id"), type);
    putOptional(data, QStringLiteral("client_id"), client);
    putOptional(data, QStringLiteral("location_id"), location);
    return data;
}

// Routes refer to machines by serial number inside their JSON, so a new serial has to be carried
// into them. The loop runs over copies, which leaves it free to update the store on the way. It
// includes routes in the bin, so a restored one is right too.
void renameMachineInRoutes(Store& store, const QString& oldSerial, const QString& newSerial) {
    for (Record route : store.list(kinds::routes)) {
        QJsonArray ids = route.data.value(QStringLiteral("machine_ids")).toArray();
        bool changed = false;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (ids.at(i).toString() == oldSerial) {
                ids.replace(i, newSerial);
                changed = true;
            }
        }
        if (changed) {
            route.data.insert(QStringLiteral("machine_ids"), ids);
            store.updateData(kinds::routes, route.id, route.data);
        }
    }
}

} // namespace

// One machine can raise several counters: "A12:1" without a location adds one to total, critical
// and friction alike. Clients without a counted machine get no entry.
QHash<QString, MachineCounts> machineCountsByClient(const QList<Record>& machines) {
    QHash<QString, MachineCounts> counts;
    for (const Record& machine : machines) {
        if (machine.isDeleted())
            continue;
        const QString client = machine.data.value(QStringLiteral("client_id")).toString();
        if (client.isEmpty())
            continue;
        MachineCounts& c = counts[client];
        ++c.total;
        if (hasSerialIssue(machine.id))
            ++c.critical;
        if (machine.data.value(QStringLiteral("location_id")).toString().isEmpty())
            ++c.friction;
    }
    return counts;
}

// This has to agree with the marker that uniqueSerial() appends: with another separator there,
// duplicates would no longer count as critical.
bool hasSerialIssue(const QString& serial) {
    return serial.contains(QLatin1Char(':'));
}

// With "A12" and "A12:1" taken, a request for "A12" gives "A12:2". Machines in the bin hold on to
// their serials, because exists() ignores the bin state. The loop stops at the first gap, so a
// number freed earlier is used again.
QString uniqueSerial(const Store& store, const QString& serial) {
    if (!store.exists(kinds::machines, serial))
        return serial;
    int n = 1;
    while (store.exists(kinds::machines, serial + QLatin1Char(':') + QString::number(n)))
        ++n;
    return serial + QLatin1Char(':') + QString::number(n);
}

// The handlers keep a reference to the store, so it has to outlive the router. They check the
// request first and write afterwards. They open no transaction themselves: Store::journal() throws
// outside one, so the caller has to begin it and then commit or roll back.
void addRegisterRoutes(ApiRouter& router, Store& store) {
    // ---- clients ----
    router.get(QStringLiteral("admin/clients"),
               [&store](const Request&, const RouteArgs&) { return listClients(store); });
    router.post(QStringLiteral("admin/clients"), [&store](const Request& request, const RouteArgs&) {
        const QJsonObject body = objectBody(request);
        QJsonObject data = clientMembers(store, body);
        std::optional<QString> id = optionalString(body, QStringLiteral("client_id"));
        // An empty client_id counts as none given and leads to a generated one.
        if (id && !id->isEmpty()) {
            refuseExisting(store, kinds::clients, *id, QStringLiteral("client"));
        } else {
            id = uniqueGenerated(store, kinds::clients,
                                 generateClientId(data.value(QStringLiteral("name")).toString()));
        }
        data.insert(QStringLiteral("client_id"), *id);
        store.insert(kinds::clients, *id, QString(), data);
        return Reply::json(201, oneClientJson(store, *id));
    });
    router.put(QStringLiteral("admin/clients/*"), [&store](const Request& request, const RouteArgs& args) {
        const Record client = requireLive(store, kinds::clients, args[0], QStringLiteral("client"));
        QJsonObject data = clientMembers(store, mergedUpdate(client.data, objectBody(request)));
        // The identifier comes from the stored record, so a different client_id in the body has no
        // effect. Locations and machines refer to the client by it.
        data.insert(QStringLiteral("client_id"), client.id);
        store.updateData(kinds::clients, client.id, data);
        return Reply::json(200, oneClientJson(store, client.id));
    });
    router.del(QStringLiteral("admin/clients/*"), [&store](const Request&, const RouteArgs& args) {
        requireLive(store, kinds::clients, args[0], QStringLiteral("client"));
        binRecord(store, kinds::clients, args[0]);
        return Reply::ok();
    });

    // ---- locations ----
    router.post(
        QStringLiteral("admin/clients/*/locations"), [&store](const Request& request, const RouteArgs& args) {
            const Record client = requireLive(store, kinds::clients, args[0], QStringLiteral("client"));
            const QJsonObject body = objectBody(request);
            bodyClientMatches(body, client.id);
            const QString description = requiredString(body, QStringLiteral("description"));
            std::optional<QString> id = optionalString(body, QStringLiteral("location_id"));
            if (id && !id->isEmpty())
                refuseExisting(store, kinds::locations, *id, QStringLiteral("location"));
            else
                id = uniqueGenerated(store, kinds::locations, generateLocationId(description, client.id));
            const QJsonObject data{{QStringLiteral("location_id"), *id},
                                   {QStringLiteral("client_id"), client.id},
                                   {QStringLiteral("description"), description}};
            // The client is stored twice: as the record's owner, which listOwnedBy() and
            // requireLocationOf() go by, and as client_id in the data that is sent out.
            store.insert(kinds::locations, *id, client.id, data);
            return Reply::json(201, data);
        });
    router.put(QStringLiteral("admin/clients/*/locations/*"), [&store](const Request& request,
                                                                       const RouteArgs& args) {
        requireLive(store, kinds::clients, args[0], QStringLiteral("client"));
        const Record location = requireLocationOf(store, args[0], args[1]);
        if (location.isDeleted())
            conflict(QStringLiteral("location '%1' is in the bin; restore it first").arg(location.id));
        const QJsonObject body = mergedUpdate(location.data, objectBody(request));
        const QString newId = requiredString(body, QStringLiteral("location_id"));
        bodyClientMatches(body, args[0]);
        const QJsonObject data{
            {QStringLiteral("location_id"), newId},
            {QStringLiteral("client_id"), args[0]},
            {QStringLiteral("description"), requiredString(body, QStringLiteral("description"))}};
        // With the identifier unchanged, the update has to finish before refuseExisting(), which
        // would otherwise be asked about the location itself.
        if (newId == location.id) {
            store.updateData(kinds::locations, location.id, data);
            return Reply::json(200, data);
        }
        // The identifier follows the description: the machines placed there follow it.
        refuseExisting(store, kinds::locations, newId, QStringLiteral("location"));
        store.rename(kinds::locations, location.id, newId, data);
        // "location" is a copy read before the rename and still carries the old identifier, which
        // the machines are compared with. Machines in the bin are moved along as well, so a
        // restored one names the location by its new identifier.
        for (Record machine : store.list(kinds::machines)) {
            if (machine.data.value(QStringLiteral("location_id")).toString() == location.id) {
                machine.data.insert(QStringLiteral("location_id"), newId);
                store.updateData(kinds::machines, machine.id, machine.data);
            }
        }
        return Reply::json(200, data);
    });
    router.del(QStringLiteral("admin/clients/*/locations/*"),
               [&store](const Request&, const RouteArgs& args) {
                   requireRecord(store, kinds::clients, args[0], QStringLiteral("client"));
                   const Record location = requireLocationOf(store, args[0], args[1]);
                   if (location.isDeleted())
                       conflict(QStringLiteral("location '%1' is already in the bin").arg(location.id));
                   binRecord(store, kinds::locations, location.id);
                   return Reply::ok();
               });

    // ---- machines ----
    router.get(QStringLiteral("admin/machines"), [&store](const Request&, const RouteArgs&) {
        QJsonArray out;
        for (const Record& record : store.list(kinds::machines))
            out.append(recordJson(record));
        return Reply::json(200, out);
    });
    router.post(QStringLiteral("admin/machines"), [&store](const Request& request, const RouteArgs&) {
        const QJsonObject body = objectBody(request);
        const QString requested = requiredString(body, QStringLiteral("serial_number"));
        QJsonObject data = machinePlacement(store, body);
        // A serial already in use is kept with a ":{n}" marker, which the
        // completion rules report as a duplicate to resolve.
        const QString serial = uniqueSerial(store, requested);
        // The reply carries the serial as stored, which may differ from the one asked for: posting
        // "A12" twice answers "A12" and then "A12:1".
        data.insert(QStringLiteral("serial_number"), serial);
        store.insert(kinds::machines, serial, QString(), data);
        return Reply::json(201, data);
    });
    router.put(QStringLiteral("admin/machines/*"), [&store](const Request& request, const RouteArgs& args) {
        const Record machine = requireLive(store, kinds::machines, args[0], QStringLiteral("machine"));
        const QJsonObject body = mergedUpdate(machine.data, objectBody(request));
        const QString requested = requiredString(body, QStringLiteral("serial_number"));
        QJsonObject data = machinePlacement(store, body);
        // machinePlacement() builds the data anew, so these members would be lost unless copied.
        // They are taken from the stored machine and not from the body, so this request can't set
        // them.
        for (const QString& key : {QStringLiteral("pending_serial"), QStringLiteral("pending_since")})
            if (machine.data.contains(key))
                data.insert(key, machine.data.value(key));
        QString serial = machine.id;
        // Without this test a machine that keeps its serial would be found in use by itself and
        // turn from "A12" into "A12:1".
        if (requested != machine.id) {
            serial = uniqueSerial(store, requested);
            // Applying the scheduled serial ends the schedule.
            if (data.value(QStringLiteral("pending_serial")).toString() == requested) {
                // The comparison is with the requested serial, not the assigned one: if "B7" was
                // scheduled but is taken, the machine becomes "B7:1" and the schedule ends all the
                // same.
                data.remove(QStringLiteral("pending_serial"));
                data.remove(QStringLiteral("pending_since"));
            }
        }
        data.insert(QStringLiteral("serial_number"), serial);
        if (serial == machine.id) {
            store.updateData(kinds::machines, serial, data);
        } else {
            // rename() throws on an identifier in use, which uniqueSerial() has ruled out. The
            // routes follow in the same transaction, so a rollback undoes both.
            store.rename(kinds::machines, machine.id, serial, data);
            renameMachineInRoutes(store, machine.id, serial);
        }
        return Reply::json(200, data);
    });
    router.del(QStringLiteral("admin/machines/*"), [&store](const Request&, const RouteArgs& args) {
        requireLive(store, kinds::machines, args[0], QStringLiteral("machine"));
        binRecord(store, kinds::machines, args[0]);
        return Reply::ok();
    });

    // ---- operators (read only: they are Tavo Korm's employees) ----
    router.get(QStringLiteral("admin/operators"), [&store](const Request&, const RouteArgs&) {
        QJsonArray out;
        for (const Record& record : store.list(kinds::operators))
            out.append(record.data);
        return Reply::json(200, out);
    });
}
