// The bin: deleted records of eight kinds, their restore and their purge,
// which waits until every operator device has synchronised since the deletion.
#include "api_support.h"
#include "bin_support.h"
#include "product_api.h"

#include <QDateTime>
#include <QHash>

namespace {

// The kinds a request may name. Operators and routes are left out, although BinView reads both to
// build labels.
const QStringList kBinKinds = {kinds::zones,      kinds::clients, kinds::locations,    kinds::visits,
                               kinds::categories, kinds::items,   kinds::machineTypes, kinds::machines};

// A missing member and one that is not a string both read as an empty string.
QString str(const QJsonObject& data, const char* key) {
    return data.value(QLatin1String(key)).toString();
}

// Returns the kind unchanged once it is known to be in kBinKinds, so the if chains over kinds
// further down need no branch for an unknown one.
QString kindArgument(const QString& value) {
    if (!kBinKinds.contains(value))
        badRequest(QStringLiteral("unknown entity type '%1'; use one of %2")
                       .arg(value, kBinKinds.join(QStringLiteral(", "))));
    return value;
}

// Visits have no name of their own, so one is built from the schedule. Day 0 is Monday: type other
// than "twiceDaily", selected_days [0,2,4] and times_per_week 3 give "3×/wk (M-W-F)". Days keep
// their stored order.
QString visitLabel(const QJsonObject& data) {
    static const char* letters[] = {"M", "T", "W", "T", "F", "Sa", "Su"};
    QStringList days;
    // The range test guards the index into letters; a day such as 7 is dropped from the label.
    for (const QJsonValue& day : data.value(QStringLiteral("selected_days")).toArray())
        if (day.toInt() >= 0 && day.toInt() <= 6)
            days.append(QLatin1String(letters[day.toInt()]));
    if (str(data, "type") == QLatin1String("twiceDaily"))
        return days.isEmpty() ? QStringLiteral("2×/day")
                              : QStringLiteral("2×/day (%1)").arg(days.join(QLatin1Char('-')));
    const QJsonValue times = data.value(QStringLiteral("times_per_week"));
    // Without a numeric times_per_week the count falls back to the days that passed the range
    // test, so [1,3] alone gives "2×/wk (T-T)".
    const int count = times.isDouble() ? times.toInt() : int(days.size());
    return QStringLiteral("%1×/wk (%2)").arg(count).arg(days.join(QLatin1Char('-')));
}

// Everything the bin needs to describe records, read once per request.
struct BinView {
    // Loads every record of the bin kinds, binned ones included, so names can be resolved for
    // parents that are themselves in the bin. Each list is kept twice: in the store's order for
    // scanning and by id for lookups.
    explicit BinView(const Store& store) : store(store) {
        for (const QString& kind : kBinKinds) {
            lists.insert(kind, store.list(kind));
            for (const Record& record : lists[kind])
                byKind[kind].insert(record.id, record);
        }
        for (const Record& op : store.list(kinds::operators))
            operatorNames.insert(op.id, str(op.data, "name"));
        routes = store.list(kinds::routes);
    }

    // Only a reference, so a view must not outlive its store; the lists are a snapshot and do not
    // follow later writes.
    const Store& store;
    QHash<QString, QList<Record>> lists;
    QHash<QString, QHash<QString, Record>> byKind;
    QHash<QString, QString> operatorNames;
    QList<Record> routes;

    // Picks the member that serves as a name for the kind. Machines are shown by their id.
    QString nameOf(const QString& kind, const Record& record) const {
        if (kind == kinds::categories)
            return str(record.data, "category_name");
        if (kind == kinds::locations)
            return str(record.data, "description");
        if (kind == kinds::visits)
            return visitLabel(record.data);
        if (kind == kinds::machines)
            return record.id;
        return str(record.data, "name");
    }

    QString nameOf(const QString& kind, const QString& id) const {
        const auto it = byKind.value(kind).constFind(id);
        return it == byKind.value(kind).constEnd() ? QString() : nameOf(kind, *it);
    }

    // A location's client comes from the owner field of its record, while machines and items keep
    // the parent's id among their data members. Other kinds have no parent and give an empty
    // string.
    QString parentName(const QString& kind, const Record& record) const {
        if (kind == kinds::locations)
            return nameOf(kinds::clients, record.owner);
        if (kind == kinds::machines)
            return nameOf(kinds::clients, str(record.data, "client_id"));
        if (kind == kinds::items)
            return nameOf(kinds::categories, str(record.data, "category_id"));
        return {};
    }

    // Records not in the bin that still point at the record.
    QJsonArray activeReferences(const QString& kind, const QString& id) const {
        // Each kind has one kind of referrer, so a single branch runs and fills out. A binned
        // referrer is passed over by scan, which keeps the count to links that matter to live
        // records.
        QJsonArray out;
        auto scan = [&](const QString& referrerKind, auto refers) {
            for (const Record& r : lists.value(referrerKind))
                if (!r.isDeleted() && refers(r.data))
                    out.append(QJsonObject{{QStringLiteral("id"), r.id},
                                           {QStringLiteral("name"), nameOf(referrerKind, r)}});
        };
        // Builds the test for referrers that hold a single id. key is captured by copy because the
        // parameter is gone once member returns; id can be captured by reference because it lasts
        // for the whole outer call.
        auto member = [&](const char* key) {
            return [key, &id](const QJsonObject& d) {
                return str(d, key) == id;
            };
        };
        if (kind == kinds::zones)
            scan(kinds::clients, member("zone_id"));
        else if (kind == kinds::clients)
            scan(kinds::machines, member("client_id"));
        else if (kind == kinds::locations)
            scan(kinds::machines, member("location_id"));
        else if (kind == kinds::visits)
            scan(kinds::clients, member("visit_id"));
        else if (kind == kinds::categories)
            scan(kinds::items, member("category_id"));
        else if (kind == kinds::items)
            scan(kinds::machineTypes, [&id](const QJsonObject& d) {
                // A machine type lists many items, so the test is membership in the array instead
                // of equality with one member.
                return d.value(QStringLiteral("item_ids")).toArray().contains(id);
            });
        else if (kind == kinds::machineTypes)
            scan(kinds::machines, member("machine_type_id"));
        else if (kind == kinds::machines)
            for (const Record& route : routes)
                if (route.data.value(QStringLiteral("machine_ids")).toArray().contains(id)) {
                    // Routes get a label from year, week and operator: year 2025 and week 7 start
                    // it with "2025-W07", the week padded to two digits. The name is filled in
                    // last, so a percent sign in it cannot be taken for a later placeholder.
                    const QString label = QStringLiteral("%1-W%2 %3")
                                              .arg(route.data.value(QStringLiteral("year")).toInt())
                                              .arg(route.data.value(QStringLiteral("week_number")).toInt(), 2,
                                                   10, QLatin1Char('0'))
                                              .arg(operatorNames.value(str(route.data, "employee_id")));
                    out.append(
                        QJsonObject{{QStringLiteral("id"), route.id}, {QStringLiteral("name"), label}});
                }
        return out;
    }
};

// True when no device has synchronised before the deletion, which includes having no devices at
// all. A sync at the very instant of the deletion counts: deleted at 10:00:00.000, a device at
// 10:00:00.000 passes and one at 09:59:59.999 does not. A time that cannot be parsed counts as not
// synchronised.
bool allDevicesSynced(const QList<Device>& devices, const QString& deletedAt) {
    const QDateTime deleted = QDateTime::fromString(deletedAt, Qt::ISODateWithMs);
    for (const Device& device : devices) {
        const QDateTime synced = QDateTime::fromString(device.lastSyncAt, Qt::ISODateWithMs);
        if (!synced.isValid() || !deleted.isValid() || synced < deleted)
            return false;
    }
    return true;
}

// Gate for restore and purge. A live or missing record gives 404; one that went into the bin with
// another gives 409, because a cascade is undone or purged only as a whole, through the record
// that started it. An empty deletedWith marks that starting record.
Record requireTopLevelBinned(const Store& store, const QString& kind, const QString& id) {
    const std::optional<Record> record = store.find(kind, id);
    if (!record || !record->isDeleted())
        notFound(QStringLiteral("no %1 record '%2' in the bin").arg(kind, id));
    if (!record->deletedWith.isEmpty())
        conflict(QStringLiteral("'%1' was deleted together with %2; restore or purge that record instead")
                     .arg(id, record->deletedWith));
    return *record;
}

// Purging removes the links that other records still hold to the record.
void unlink(Store& store, const QString& kind, const QString& id) {
    // Rewrites each record of referrerKind whose key holds id. Binned referrers are included, so
    // one restored later does not come back with a link to a purged record. An undefined
    // replacement means the member is removed.
    auto clearMember = [&](const QString& referrerKind, const QString& key, const QJsonValue& replacement) {
        for (Record r : store.list(referrerKind)) {
            if (r.data.value(key).toString() != id)
                continue;
            if (replacement.isUndefined())
                r.data.remove(key);
            else
                r.data.insert(key, replacement);
            store.updateData(referrerKind, r.id, r.data);
        }
    };
    // Takes every occurrence of id out of an array of ids: ["a","b","a"] without "a" becomes
    // ["b"]. The record is written back only when the length changed, so untouched records cause
    // no update.
    auto dropFromArrays = [&](const QString& referrerKind, const QString& key) {
        for (Record r : store.list(referrerKind)) {
            QJsonArray ids = r.data.value(key).toArray();
            QJsonArray kept;
            for (const QJsonValue& v : ids)
                if (v.toString() != id)
                    kept.append(v);
            if (kept.size() != ids.size()) {
                r.data.insert(key, kept);
                store.updateData(referrerKind, r.id, r.data);
            }
        }
    };
    if (kind == kinds::zones) {
        // Binning the zone already moved its clients; this catches a client that was given the
        // zone afterwards. The member is replaced, not removed, so a client still has a zone.
        clearMember(kinds::clients, QStringLiteral("zone_id"), reservedZone);
    } else if (kind == kinds::clients) {
        // A location belongs to a client, so a machine that loses its client loses location_id in
        // the same update.
        for (Record m : store.list(kinds::machines)) {
            if (str(m.data, "client_id") != id)
                continue;
            m.data.remove(QStringLiteral("client_id"));
            m.data.remove(QStringLiteral("location_id"));
            store.updateData(kinds::machines, m.id, m.data);
        }
        dropFromArrays(kinds::routes, QStringLiteral("client_ids"));
    } else if (kind == kinds::locations) {
        clearMember(kinds::machines, QStringLiteral("location_id"), QJsonValue::Undefined);
    } else if (kind == kinds::visits) {
        clearMember(kinds::clients, QStringLiteral("visit_id"), QJsonValue::Undefined);
    } else if (kind == kinds::categories) {
        clearMember(kinds::items, QStringLiteral("category_id"), QJsonValue::Undefined);
    } else if (kind == kinds::items) {
        dropFromArrays(kinds::machineTypes, QStringLiteral("item_ids"));
        // Lines of van_stock are objects with an item_id, not plain ids, so dropFromArrays cannot
        // match them and the same filtering is done here by hand.
        for (Record route : store.list(kinds::routes)) {
            const QJsonArray stock = route.data.value(QStringLiteral("van_stock")).toArray();
            QJsonArray kept;
            for (const QJsonValue& line : stock)
                if (line.toObject().value(QStringLiteral("item_id")).toString() != id)
                    kept.append(line);
            if (kept.size() != stock.size()) {
                route.data.insert(QStringLiteral("van_stock"), kept);
                store.updateData(kinds::routes, route.id, route.data);
            }
        }
    } else if (kind == kinds::machineTypes) {
        clearMember(kinds::machines, QStringLiteral("machine_type_id"), QJsonValue::Undefined);
    } else if (kind == kinds::machines) {
        dropFromArrays(kinds::routes, QStringLiteral("machine_ids"));
    }
}

// Reads the kind and id that restore and purge share. An empty id is let through the body check
// and left to the lookup in requireTopLevelBinned.
QPair<QString, QString> entityOf(const Request& request) {
    const QJsonObject body = objectBody(request);
    const QString kind = kindArgument(requiredString(body, QStringLiteral("entityType")));
    return {kind, requiredString(body, QStringLiteral("entityId"), true)};
}

} // namespace

// Puts a record in the bin along with what depends on it. One timestamp serves the whole cascade,
// and the tag, for example "clients/c1", is written to each dependent record so that restore and
// purge can find it again. Only clients cascade; a zone moves its clients instead, and other kinds
// go alone.
void binRecord(Store& store, const QString& kind, const QString& id, const QString& deletedAt) {
    const QString now = deletedAt.isEmpty() ? isoNow() : deletedAt;
    const QString tag = kind + QLatin1Char('/') + id;
    QJsonObject note;
    if (kind == kinds::clients) {
        // Locations already in the bin are skipped and keep their own time and empty deletedWith,
        // so restoring the client does not bring back what was deleted separately. The machines
        // below follow the same rule.
        for (const Record& location : store.listOwnedBy(kinds::locations, id))
            if (!location.isDeleted())
                store.markDeleted(kinds::locations, location.id, now, tag);
        for (const Record& machine : store.list(kinds::machines))
            if (!machine.isDeleted() && str(machine.data, "client_id") == id)
                store.markDeleted(kinds::machines, machine.id, now, tag);
    } else if (kind == kinds::zones) {
        // Clients keep a zone: the reserved one, which reads as "no zone yet".
        QJsonArray moved;
        for (Record client : store.list(kinds::clients)) {
            if (str(client.data, "zone_id") != id)
                continue;
            client.data.insert(QStringLiteral("zone_id"), reservedZone);
            store.updateData(kinds::clients, client.id, client.data);
            moved.append(client.id);
        }
        // Restoring the zone reads this list to give the clients their zone back; without it the
        // former members could not be told from clients that had no zone before.
        note.insert(QStringLiteral("reassigned_clients"), moved);
    }
    // The record itself gets an empty tag, which makes it the top-level entry that
    // requireTopLevelBinned accepts.
    store.markDeleted(kind, id, now, QString(), note);
}

void addBinRoutes(ApiRouter& router, Store& store) {
    router.get(QStringLiteral("admin/bin"), [&store](const Request& request, const RouteArgs&) {
        if (!request.hasQuery(QStringLiteral("type")))
            badRequest(QStringLiteral("the query needs 'type', one of %1")
                           .arg(kBinKinds.join(QStringLiteral(", "))));
        const QString kind = kindArgument(request.queryValue(QStringLiteral("type")));
        const BinView view(store);
        const QList<Device> devices = store.devices();
        QJsonArray out;
        for (const Record& record : store.list(kind)) {
            // Records deleted by a cascade are not listed on their own; they appear under
            // cascadedItems of the record that took them along.
            if (!record.isDeleted() || !record.deletedWith.isEmpty())
                continue;
            const QJsonArray references = view.activeReferences(kind, record.id);
            QJsonArray cascaded;
            // Cascaded records can be of another kind than the one asked for, so the name and
            // entityType use with.kind: a binned client lists locations and machines.
            for (const Record& with : store.cascadedFrom(kind, record.id))
                cascaded.append(QJsonObject{{QStringLiteral("id"), with.id},
                                            {QStringLiteral("name"), view.nameOf(with.kind, with)},
                                            {QStringLiteral("entityType"), with.kind}});
            QJsonObject item{
                {QStringLiteral("id"), record.id},
                {QStringLiteral("name"), view.nameOf(kind, record)},
                {QStringLiteral("deletedAt"), record.deletedAt},
                {QStringLiteral("activeReferenceCount"), references.size()},
                {QStringLiteral("activeReferences"), references},
                {QStringLiteral("cascadedItems"), cascaded},
                {QStringLiteral("allDevicesSynced"), allDevicesSynced(devices, record.deletedAt)}};
            // The member is left out, not sent empty, when the kind has no parent or the parent
            // has no name to show.
            const QString parent = view.parentName(kind, record);
            if (!parent.isEmpty())
                item.insert(QStringLiteral("parentName"), parent);
            out.append(item);
        }
        return Reply::json(200, out);
    },
               {QStringLiteral("type")});

    router.post(QStringLiteral("admin/bin/restore"), [&store](const Request& request, const RouteArgs&) {
        const auto [kind, id] = entityOf(request);
        const Record record = requireTopLevelBinned(store, kind, id);
        // A location can be binned on its own and its client afterwards, so the client's state has
        // to be checked before the location returns.
        if (kind == kinds::locations) {
            const std::optional<Record> client = store.find(kinds::clients, record.owner);
            // Its client was purged since: restored, the location would
            // belong to no one, then to the next client given that name.
            if (!client)
                conflict(QStringLiteral("the client '%1' of this location no longer exists").arg(record.owner));
            if (client->isDeleted())
                conflict(QStringLiteral("the client '%1' of this location is in the bin; restore it first")
                             .arg(record.owner));
        }
        // Both checks that can refuse the request come before this first write, so a 404 or 409
        // leaves the bin as it was.
        for (const Record& with : store.cascadedFrom(kind, id))
            store.clearDeleted(with.kind, with.id);
        store.clearDeleted(kind, id);
        // The note comes from the copy of the record read before clearDeleted. Example: zone z1
        // was binned with clients c1 and c2, and c2 was then put in z2; restoring z1 returns c1 to
        // it and leaves c2 in z2. A client purged meanwhile is skipped.
        if (kind == kinds::zones) {
            for (const QJsonValue& clientId :
                 record.binNote.value(QStringLiteral("reassigned_clients")).toArray()) {
                std::optional<Record> client = store.find(kinds::clients, clientId.toString());
                if (!client || str(client->data, "zone_id") != reservedZone)
                    continue; // moved since: the user's later choice wins
                client->data.insert(QStringLiteral("zone_id"), id);
                store.updateData(kinds::clients, client->id, client->data);
            }
        }
        return Reply::ok();
    });

    router.post(QStringLiteral("admin/bin/purge"), [&store](const Request& request, const RouteArgs&) {
        const auto [kind, id] = entityOf(request);
        const Record record = requireTopLevelBinned(store, kind, id);
        QStringList waiting;
        const QDateTime deleted = QDateTime::fromString(record.deletedAt, Qt::ISODateWithMs);
        // Collects the devices that block the purge instead of stopping at the first, so the 409
        // can name them all. A device whose last sync time is missing or unreadable blocks too.
        for (const Device& device : store.devices()) {
            const QDateTime synced = QDateTime::fromString(device.lastSyncAt, Qt::ISODateWithMs);
            if (!synced.isValid() || synced < deleted)
                waiting.append(device.employeeName.isEmpty() ? device.employeeId : device.employeeName);
        }
        if (!waiting.isEmpty())
            conflict(
                QStringLiteral("Sync incomplete: %1 device(s) have not synchronised since the deletion (%2)")
                    .arg(waiting.size())
                    .arg(waiting.join(QStringLiteral(", "))));
        // The list is gathered in full before anything is removed, since cascadedFrom has to find
        // the records still in the store.
        QList<Record> purged = store.cascadedFrom(kind, id);
        if (kind == kinds::clients) {
            // Locations binned on their own before the client go with it too.
            for (const Record& location : store.listOwnedBy(kinds::locations, id)) {
                // Locations that carry a tag are skipped here: those binned with this client are
                // in purged already, and adding them again would process them twice.
                if (!location.isDeleted() || !location.deletedWith.isEmpty())
                    continue;
                // What was binned with such a location goes before the location itself.
                purged += store.cascadedFrom(location.kind, location.id);
                purged.append(location);
            }
        }
        for (const Record& with : purged) {
            // Links are cleared before the record is removed, and dependents go before the
            // top-level record, so no step leaves a remaining record pointing at one already gone.
            unlink(store, with.kind, with.id);
            store.remove(with.kind, with.id);
        }
        unlink(store, kind, id);
        store.remove(kind, id);
        return Reply::ok();
    });

    router.get(QStringLiteral("admin/sync-status"), [&store](const Request&, const RouteArgs&) {
        QJsonArray out;
        // One entry per device, so an operator with two devices appears twice with the same
        // employeeId.
        for (const Device& device : store.devices()) {
            QJsonObject entry{{QStringLiteral("employeeId"), device.employeeId},
                              {QStringLiteral("employeeName"), device.employeeName},
                              {QStringLiteral("lastSyncAt"), device.lastSyncAt}};
            if (!device.deviceName.isEmpty())
                entry.insert(QStringLiteral("deviceName"), device.deviceName);
            out.append(entry);
        }
        return Reply::json(200, out);
    });

    // Stand-in for an operator's mobile app reporting a synchronisation.
    router.post(QStringLiteral("admin/sync-status"), [&store](const Request& request, const RouteArgs&) {
        const QJsonObject body = objectBody(request);
        // The id must belong to an operator record, else the reply is 404; a binned operator is
        // still accepted.
        const QString employee = requiredString(body, QStringLiteral("employeeId"));
        const Record op = requireRecord(store, kinds::operators, employee, QStringLiteral("operator"));
        const QString deviceName = optionalString(body, QStringLiteral("deviceName")).value_or(QString());
        // The device id joins operator and device name: "e1" with "tablet" gives "e1/tablet", and
        // without a name "e1/". A repeated report therefore addresses the same device and moves
        // its time forward. The time is isoNow, as binRecord uses by default, which keeps the two
        // comparable in the purge check.
        store.upsertDevice(
            {employee + QLatin1Char('/') + deviceName, employee, str(op.data, "name"), deviceName, isoNow()});
        return Reply::ok();
    });
}
