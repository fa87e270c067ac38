// Categories, items, machine types, visit frequencies and zones.
#include "api_support.h"
#include "bin_support.h"
#include "product_api.h"

#include <QSet>

namespace {

// Records keep the order the store gives them and nothing is filtered out here. One that is in the
// bin shows by the "deleted_at" that recordJson adds.
Reply listKind(Store& store, const QString& kind) {
    QJsonArray out;
    for (const Record& record : store.list(kind))
        out.append(recordJson(record));
    return Reply::json(200, out);
}

// ---- categories ----
QJsonObject categoryMembers(const QJsonObject& body) {
    // The icon may be an empty string, the name may not. Only these two members are returned, so
    // anything else in a body is dropped and not stored.
    return {{QStringLiteral("category_name"), requiredString(body, QStringLiteral("category_name"))},
            {QStringLiteral("category_icon"), requiredString(body, QStringLiteral("category_icon"), true)}};
}

// ---- items ----
QJsonObject itemMembers(const Store& store, const QJsonObject& body) {
    // Serves creation and update alike: an update passes the merged record, so the rules below
    // hold for the record as a whole.
    QJsonObject data{{QStringLiteral("name"), requiredString(body, QStringLiteral("name"))},
                     {QStringLiteral("unit"), requiredString(body, QStringLiteral("unit"), true)}};
    const double factor = requiredNumber(body, QStringLiteral("conversion_factor"));
    // Zero is refused as well as negative numbers: 0.5 passes, 0 answers 400.
    if (factor <= 0)
        badRequest(QStringLiteral("'conversion_factor' must be greater than 0"));
    data.insert(QStringLiteral("conversion_factor"), factor);
    const std::optional<QString> category = optionalString(body, QStringLiteral("category_id"));
    requireReference(store, kinds::categories, category, QStringLiteral("category_id"));
    // An absent, null or empty category leaves the key out of the result altogether, so an item
    // without a category has no "category_id" member.
    if (category && !category->isEmpty())
        data.insert(QStringLiteral("category_id"), *category);
    return data;
}

// ---- machine types ----
QJsonArray itemIdsOf(const Store& store, const QJsonObject& body) {
    // Keeps the order of first appearance and drops repeats: ["a", "b", "a"] gives ["a", "b"]. A
    // body without the list gives an empty array, and one bad entry refuses the whole list.
    QJsonArray out;
    QSet<QString> seen;
    const std::optional<QJsonArray> ids = optionalArray(body, QStringLiteral("item_ids"));
    if (!ids)
        return out;
    for (const QJsonValue& value : *ids) {
        if (!value.isString())
            badRequest(QStringLiteral("'item_ids' must hold strings only"));
        const QString id = value.toString();
        requireReference(store, kinds::items, id, QStringLiteral("item_ids"));
        if (!seen.contains(id)) {
            seen.insert(id);
            out.append(id);
        }
    }
    return out;
}

// ---- visit frequencies ----
QJsonObject visitMembers(const QJsonObject& body) {
    // For "timesPerWeek" the count and the days must agree; for "twiceDaily" no count may be given
    // and the days are only checked one by one.
    const QString type = requiredString(body, QStringLiteral("type"));
    if (type != QLatin1String("timesPerWeek") && type != QLatin1String("twiceDaily"))
        badRequest(QStringLiteral("'type' must be \"timesPerWeek\" or \"twiceDaily\""));
    const std::optional<int> times = optionalInteger(body, QStringLiteral("times_per_week"));
    const std::optional<QJsonArray> rawDays = optionalArray(body, QStringLiteral("selected_days"));
    QList<int> days;
    for (const QJsonValue& value : rawDays.value_or(QJsonArray())) {
        // Tested before toInt(), which gives 0 for a value that is no integer and would turn it
        // into Monday.
        if (!isInteger(value))
            badRequest(QStringLiteral("'selected_days' must hold integers 0 (Monday) to 6 (Sunday)"));
        const int day = value.toInt();
        if (day < 0 || day > 6)
            badRequest(QStringLiteral("'selected_days': invalid day %1 (must be 0-6)").arg(day));
        if (days.contains(day))
            badRequest(QStringLiteral("'selected_days' holds day %1 twice").arg(day));
        days.append(day);
    }
    // The same days are stored alike whatever order the client sent: [4, 0, 2] becomes [0, 2, 4].
    std::sort(days.begin(), days.end());
    if (type == QLatin1String("timesPerWeek")) {
        // Without a count the number of days stands in, so three days give n = 3 and the
        // comparison below passes. An explicit 2 with three days is refused. The days are distinct
        // values from 0 to 6, so only an explicit count can fall outside 0 to 7.
        const int n = times.value_or(int(days.size()));
        if (n < 0 || n > 7)
            badRequest(QStringLiteral("'times_per_week' must be between 0 and 7, got %1").arg(n));
        if (n != days.size())
            badRequest(
                QStringLiteral("'selected_days' must hold exactly %1 days, got %2").arg(n).arg(days.size()));
    } else if (times) {
        badRequest(QStringLiteral("'times_per_week' must be null for \"twiceDaily\""));
    }
    QJsonArray dayArray;
    for (int day : days)
        dayArray.append(day);
    // The count is stored as the client gave it. One taken from the days is not written back but
    // stays null, and readers have to count "selected_days" then.
    return {{QStringLiteral("type"), type},
            {QStringLiteral("times_per_week"), times ? QJsonValue(*times) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("selected_days"), dayArray}};
}

// The insert comes last, so the given id replaces any member of the same name.
QJsonObject withId(const QString& key, const QString& id, QJsonObject members) {
    members.insert(key, id);
    return members;
}

// The generic create / update / delete of one catalogue kind.
struct KindInfo {
    // `path` follows "/api" without a leading slash, `idKey` is the body member that holds the id,
    // and `what` is the noun for error messages.
    QString kind;
    QString path;
    QString idKey;
    QString what;
};

// The handlers keep a reference to the store, which must outlive the router, but copy `info` and
// the member functions, because callers pass temporaries. createMembers gets the raw body;
// updateMembers gets the merged record plus the stored one, for kinds that need to compare them.
void addCrud(ApiRouter& router, Store& store, const KindInfo& info,
             std::function<QJsonObject(const QJsonObject&)> createMembers,
             std::function<QJsonObject(const QJsonObject&, const Record&)> updateMembers) {
    router.get(info.path,
               [&store, info](const Request&, const RouteArgs&) { return listKind(store, info.kind); });
    router.post(info.path, [&store, info, createMembers](const Request& request, const RouteArgs&) {
        const QJsonObject body = objectBody(request);
        const QString id = requiredString(body, info.idKey);
        // The body is checked in full before the id is looked up, so a bad body is reported as
        // such even when the id is taken, and nothing is inserted until both checks have passed.
        const QJsonObject data = withId(info.idKey, id, createMembers(body));
        refuseExisting(store, info.kind, id, info.what);
        store.insert(info.kind, id, QString(), data);
        return Reply::json(201, data);
    });
    router.put(info.path + QStringLiteral("/*"),
               [&store, info, updateMembers](const Request& request, const RouteArgs& args) {
                   // The record is checked first: an unknown or binned one is refused before the
                   // body is looked at.
                   const Record record = requireLive(store, info.kind, args[0], info.what);
                   // A body of {"conversion_factor": 3} passes for an item because its name and
                   // unit come from the stored data.
                   QJsonObject data = updateMembers(mergedUpdate(record.data, objectBody(request)), record);
                   // The id in the path wins over one in the body, so an update cannot rename a
                   // record's key.
                   data.insert(info.idKey, record.id);
                   store.updateData(info.kind, record.id, data);
                   return Reply::json(200, data);
               });
    router.del(info.path + QStringLiteral("/*"), [&store, info](const Request&, const RouteArgs& args) {
        // Refuses a record already in the bin, so a second delete does not bin it again.
        requireLive(store, info.kind, args[0], info.what);
        binRecord(store, info.kind, args[0]);
        return Reply::ok();
    });
}

} // namespace

void addCatalogueRoutes(ApiRouter& router, Store& store) {
    addCrud(router, store,
            {kinds::categories, QStringLiteral("admin/categories"), QStringLiteral("category_id"),
             QStringLiteral("category")},
            categoryMembers, [](const QJsonObject& body, const Record&) { return categoryMembers(body); });

    auto items = [&store](const QJsonObject& body) {
        return itemMembers(store, body);
    };
    addCrud(router, store,
            {kinds::items, QStringLiteral("admin/items"), QStringLiteral("item_id"), QStringLiteral("item")},
            items, [items](const QJsonObject& body, const Record&) { return items(body); });

    addCrud(
        router, store,
        {kinds::machineTypes, QStringLiteral("admin/machine-types"), QStringLiteral("machine_type_id"),
         QStringLiteral("machine type")},
        [&store](const QJsonObject& body) {
            // A machine type may be created without items; the list is then empty.
            return QJsonObject{{QStringLiteral("name"), requiredString(body, QStringLiteral("name"))},
                               {QStringLiteral("item_ids"), itemIdsOf(store, body)}};
        },
        // Renaming keeps the item list: it changes only through the item operations.
        [](const QJsonObject& body, const Record& record) {
            QJsonObject data = record.data;
            data.insert(QStringLiteral("name"), requiredString(body, QStringLiteral("name")));
            return data;
        });

    // The number of visits a week follows the type and the days: a new type
    // without one takes its count from the days again, not the stored one.
    addCrud(router, store,
            {kinds::visits, QStringLiteral("admin/visits"), QStringLiteral("visit_id"),
             QStringLiteral("visit frequency")},
            visitMembers, [](const QJsonObject& merged, const Record& record) {
                // The merged record no longer shows whether the count was sent or stored, so a
                // count equal to the stored one is taken as left out when the type changes. Going
                // from three days a week to {"type": "twiceDaily"} would otherwise carry the
                // stored 3 along and be refused. With the type unchanged the stored count stays,
                // so cutting three days to two must also send a count of 2 or null.
                QJsonObject members = merged;
                if (merged.value(QStringLiteral("type")) != record.data.value(QStringLiteral("type")) &&
                    merged.value(QStringLiteral("times_per_week")) ==
                        record.data.value(QStringLiteral("times_per_week")))
                    members.remove(QStringLiteral("times_per_week"));
                return visitMembers(members);
            });

    auto zone = [](const QJsonObject& body) {
        return QJsonObject{{QStringLiteral("name"), requiredString(body, QStringLiteral("name"))}};
    };
    addCrud(router, store,
            {kinds::zones, QStringLiteral("admin/zones"), QStringLiteral("zone_id"), QStringLiteral("zone")},
            zone, [zone](const QJsonObject& body, const Record&) { return zone(body); });

    router.post(
        QStringLiteral("admin/machine-types/*/items/*"), [&store](const Request&, const RouteArgs& args) {
            // A copy of the record: the edit reaches the store only through updateData. The
            // machine type must be live, while the item need only exist and may be in the bin.
            Record type = requireLive(store, kinds::machineTypes, args[0], QStringLiteral("machine type"));
            requireRecord(store, kinds::items, args[1], QStringLiteral("item"));
            QJsonArray ids = type.data.value(QStringLiteral("item_ids")).toArray();
            // Adding an item twice succeeds without a write and keeps the list free of repeats.
            if (ids.contains(args[1]))
                return Reply::ok();
            ids.append(args[1]);
            type.data.insert(QStringLiteral("item_ids"), ids);
            store.updateData(kinds::machineTypes, type.id, type.data);
            return Reply::json(201, recordJson(type));
        });
    router.del(
        QStringLiteral("admin/machine-types/*/items/*"), [&store](const Request&, const RouteArgs& args) {
            Record type = requireLive(store, kinds::machineTypes, args[0], QStringLiteral("machine type"));
            QJsonArray ids = type.data.value(QStringLiteral("item_ids")).toArray();
            // The variant list has the same positions as the array, so the index found fits
            // removeAt(). The item's own record is not looked up: being in the list is enough for
            // the link to be removed.
            const qsizetype at = ids.toVariantList().indexOf(args[1]);
            if (at < 0)
                notFound(QStringLiteral("machine type '%1' does not use item '%2'").arg(args[0], args[1]));
            ids.removeAt(at);
            type.data.insert(QStringLiteral("item_ids"), ids);
            store.updateData(kinds::machineTypes, type.id, type.data);
            return Reply::ok();
        });
}
