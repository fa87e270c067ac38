/*
 * Invents refill visits for the weeks of a stored plan and saves each week as finished JSON.
 * ensureHistory loads the plan, clips the requested range to it and finds the weeks not yet
 * stored. It then reads the store once into a Context and has generateWeek build each missing
 * week, operator by operator and day by day. Random draws are seeded from the plan and the day's
 * position, so they do not depend on the order in which weeks are requested. A plan must have been
 * saved first, otherwise nothing is generated.
 */
#include "refill_history.h"

#include "api_support.h"
#include "rng.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTime>

void HistoryPlan::save(Store& store) const {
    // The seed is written as a string because a JSON number cannot be relied on to keep all 64
    // bits; load() reads it back with toULongLong().
    const QJsonObject plan{{QStringLiteral("seed"), QString::number(seed)},
                           {QStringLiteral("first_year"), first.year},
                           {QStringLiteral("first_week"), first.weekNumber},
                           {QStringLiteral("last_year"), last.year},
                           {QStringLiteral("last_week"), last.weekNumber},
                           {QStringLiteral("last_day"), lastDay.toString(Qt::ISODate)},
                           {QStringLiteral("visits_per_day"), visitsPerDay}};
    store.setMeta(QStringLiteral("history_plan"),
                  QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact)));
}

HistoryPlan HistoryPlan::load(const Store& store) {
    HistoryPlan plan;
    const QJsonObject o =
        QJsonDocument::fromJson(store.meta(QStringLiteral("history_plan")).toUtf8()).object();
    // With no plan stored, or text that does not parse to an object, the default plan is returned;
    // ensureHistory tests it with isValid().
    if (o.isEmpty())
        return plan;
    plan.seed = o.value(QStringLiteral("seed")).toString().toULongLong();
    plan.first = {o.value(QStringLiteral("first_year")).toInt(),
                  o.value(QStringLiteral("first_week")).toInt()};
    plan.last = {o.value(QStringLiteral("last_year")).toInt(), o.value(QStringLiteral("last_week")).toInt()};
    plan.lastDay = QDate::fromString(o.value(QStringLiteral("last_day")).toString(), Qt::ISODate);
    plan.visitsPerDay = o.value(QStringLiteral("visits_per_day")).toInt(5);
    return plan;
}

// Has the same outer members as generateWeek's result, so a client can read both alike.
QByteArray emptyWeekJson(int year, int week) {
    const QJsonObject o{{QStringLiteral("year"), year},
                        {QStringLiteral("week_number"), week},
                        {QStringLiteral("week_start_date"), IsoWeek{year, week}.monday().toString(Qt::ISODate)},
                        {QStringLiteral("operators"), QJsonArray()}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

namespace {

struct MachineInfo {
    QString serial;
    QString typeName;
    QString location;
    QStringList itemIds;
};

struct ClientInfo {
    QString id;
    QString name;
    QString address;
    QList<MachineInfo> machines;
};

struct ItemInfo {
    QString name;
    QString unit;
    // Multiplies the number drawn in visitJson: a draw of 4 with factor 2.5 gives a quantity of
    // 10. It stays 1 when the item has no conversion_factor.
    double factor = 1;
};

// What the generator reads, loaded once for all the weeks it writes.
struct Context {
    // The order matters: types, locations and clients must be loaded before the machines, which
    // look up all three.
    explicit Context(const Store& store) {
        for (const Record& r : store.list(kinds::items))
            items.insert(r.id, {r.data.value(QStringLiteral("name")).toString(),
                                r.data.value(QStringLiteral("unit")).toString(),
                                r.data.value(QStringLiteral("conversion_factor")).toDouble(1)});
        // Kept as a list beside the hash because visitJson picks by position, and a QHash's
        // iteration order can differ between runs.
        for (const Record& r : store.list(kinds::items))
            allItemIds.append(r.id);
        QHash<QString, QPair<QString, QStringList>> types;
        for (const Record& r : store.list(kinds::machineTypes)) {
            QStringList ids;
            for (const QJsonValue& v : r.data.value(QStringLiteral("item_ids")).toArray())
                ids.append(v.toString());
            types.insert(r.id, {r.data.value(QStringLiteral("name")).toString(), ids});
        }
        QHash<QString, QString> locations;
        for (const Record& r : store.list(kinds::locations))
            locations.insert(r.id, r.data.value(QStringLiteral("description")).toString());
        for (const Record& r : store.list(kinds::clients)) {
            if (r.isDeleted())
                continue;
            // The index is the client's position in the list, so clients must not be reordered or
            // removed afterwards. Deleted clients get none, which also drops their machines below.
            clientIndex.insert(r.id, int(clients.size()));
            clients.append({r.id,
                            r.data.value(QStringLiteral("name")).toString(),
                            r.data.value(QStringLiteral("address")).toString(),
                            {}});
        }
        for (const Record& r : store.list(kinds::machines)) {
            const auto at = clientIndex.constFind(r.data.value(QStringLiteral("client_id")).toString());
            if (r.isDeleted() || at == clientIndex.constEnd())
                continue;
            const auto type = types.value(r.data.value(QStringLiteral("machine_type_id")).toString());
            clients[*at].machines.append(
                {r.id, type.first, locations.value(r.data.value(QStringLiteral("location_id")).toString()),
                 type.second});
        }
        // An operator's position here feeds both the random seed and the visit ids in
        // generateWeek, so another order would give different weeks.
        for (const Record& r : store.list(kinds::operators))
            operators.append({r.id, r.data.value(QStringLiteral("name")).toString()});
        for (const Record& r : store.list(kinds::routes)) {
            const IsoWeek week{r.data.value(QStringLiteral("year")).toInt(),
                               r.data.value(QStringLiteral("week_number")).toInt()};
            QStringList ids;
            for (const QJsonValue& v : r.data.value(QStringLiteral("client_ids")).toArray())
                ids.append(v.toString());
            // Client lists are appended, so several routes of one operator in the same week are
            // joined.
            routeClients[week][r.data.value(QStringLiteral("employee_id")).toString()] += ids;
            // Year 0 means that no route has been seen yet.
            if (!firstRouted.year || week < firstRouted)
                firstRouted = week;
        }
    }

    // The clients an operator serves in a week: its route of that week, else
    // its route of the first planned week, else an even share of all clients.
    QList<int> clientsOf(const IsoWeek& week, int operatorIndex) const {
        const QString op = operators.at(operatorIndex).first;
        QStringList ids = routeClients.value(week).value(op);
        // A route without clients counts like a missing one and falls through to the first planned
        // week.
        if (ids.isEmpty() && firstRouted.year)
            ids = routeClients.value(firstRouted).value(op);
        QList<int> out;
        // Ids of unknown or deleted clients are skipped. If none is left the result is empty, with
        // no fallback to the even share, and the operator's days have no rounds.
        if (!ids.isEmpty()) {
            for (const QString& id : ids)
                if (clientIndex.contains(id))
                    out.append(clientIndex.value(id));
            return out;
        }
        // Deals the clients out in turn: with 7 clients and 3 operators, operator 0 gets 0, 3 and
        // 6, operator 1 gets 1 and 4, and operator 2 gets 2 and 5.
        for (int i = operatorIndex; i < clients.size(); i += int(operators.size()))
            out.append(i);
        return out;
    }

    QHash<QString, ItemInfo> items;
    QStringList allItemIds;
    QList<ClientInfo> clients;
    QHash<QString, int> clientIndex;
    QList<QPair<QString, QString>> operators;
    QMap<IsoWeek, QHash<QString, QStringList>> routeClients;
    IsoWeek firstRouted;
};

QJsonObject visitJson(const HistoryPlan& plan, const Context& ctx, const MachineInfo& machine,
                      const QDate& day, const QString& visitId, int minuteOfDay, Rng& rng) {
    // A machine whose type lists no items may receive any item. This is a copy, and takeAt() below
    // removes each pick from it, so a position is drawn once per visit.
    QStringList itemIds = machine.itemIds.isEmpty() ? ctx.allItemIds : machine.itemIds;
    QJsonArray items;
    const int count = qMin(int(itemIds.size()), rng.between(1, 3));
    for (int i = 0; i < count; ++i) {
        const QString id = itemIds.takeAt(rng.below(int(itemIds.size())));
        const ItemInfo item = ctx.items.value(id);
        items.append(QJsonObject{{QStringLiteral("item_name"), item.name},
                                 {QStringLiteral("quantity"), double(rng.between(1, 6)) * item.factor},
                                 {QStringLiteral("unit"), item.unit}});
    }
    Q_UNUSED(plan);
    // Minute 495 becomes 08:15. The value must stay below 1440, since QTime::addSecs wraps at
    // midnight without moving the date.
    const QDateTime at(day, QTime(0, 0).addSecs(minuteOfDay * 60));
    return {{QStringLiteral("visit_id"), visitId},
            {QStringLiteral("machine_serial"), machine.serial},
            {QStringLiteral("machine_type_name"), machine.typeName},
            {QStringLiteral("location_description"), machine.location},
            {QStringLiteral("visit_time"), at.toString(Qt::ISODate)},
            {QStringLiteral("items"), items}};
}

QByteArray generateWeek(const HistoryPlan& plan, const Context& ctx, const IsoWeek& week) {
    const QDate monday = week.monday();
    QJsonArray operators;
    for (int op = 0; op < ctx.operators.size(); ++op) {
        const QList<int> pool = ctx.clientsOf(week, op);
        QJsonArray days;
        for (int d = 0; d < 5; ++d) {
            const QDate date = monday.addDays(d);
            // Stops at the plan's last day: if that is a Wednesday, the week ends with three days.
            // A week starting after it gets none.
            if (date > plan.lastDay)
                break;
            // Each operator and day has its own generator, so extra draws on one day do not shift
            // the results of another. Adding or reordering draws within a day changes what follows
            // on that day.
            Rng rng = Rng::of(plan.seed, {week.year, week.weekNumber, op, d});
            QJsonObject day{{QStringLiteral("date"), date.toString(Qt::ISODate)},
                            {QStringLiteral("day_of_week"), d}};
            // Now and then an operator has a day without rounds.
            if (pool.isEmpty() || rng.chance(0.06)) {
                // A day without rounds carries zero counts and has no clients member.
                day.insert(QStringLiteral("planned_machines"), 0);
                day.insert(QStringLiteral("visited_machines"), 0);
                days.append(day);
                continue;
            }
            QList<int> candidates = pool;
            int planned = 0;
            int visited = 0;
            // Minutes since midnight, starting from 480, which is 08:00. It only grows during the
            // day, so visits come out in time order.
            int minute = 8 * 60 + rng.below(30);
            QJsonArray clients;
            const int n = qMin(int(candidates.size()), plan.visitsPerDay);
            for (int c = 0; c < n; ++c) {
                // Taking the client out of the day's copy keeps it from being drawn twice that
                // day.
                const ClientInfo& client =
                    ctx.clients.at(candidates.takeAt(rng.below(int(candidates.size()))));
                QJsonArray visits;
                // At most the first two machines are planned per client, while total_machines
                // still reports all of them. A skipped machine counts as planned but not as
                // visited.
                const int machines = qMin(int(client.machines.size()), 2);
                planned += machines;
                for (int m = 0; m < machines; ++m) {
                    if (rng.chance(0.08))
                        continue; // not reached that day
                    // The last part is ten times the client's turn plus the visits already made
                    // there. The third client's second visit gives 21, as in "rv-2026W05-0-3-21".
                    // With at most two visits per client, the numbers cannot overlap.
                    const QString visitId = QStringLiteral("rv-%1W%2-%3-%4-%5")
                                                .arg(week.year)
                                                .arg(week.weekNumber, 2, 10, QLatin1Char('0'))
                                                .arg(op)
                                                .arg(d)
                                                .arg(visits.size() + c * 10);
                    visits.append(visitJson(plan, ctx, client.machines.at(m), date, visitId, minute, rng));
                    minute += rng.between(8, 25);
                    ++visited;
                }
                minute += rng.between(10, 30);
                clients.append(QJsonObject{{QStringLiteral("client_id"), client.id},
                                           {QStringLiteral("client_name"), client.name},
                                           {QStringLiteral("client_address"), client.address},
                                           {QStringLiteral("total_machines"), int(client.machines.size())},
                                           {QStringLiteral("visits"), visits}});
            }
            day.insert(QStringLiteral("planned_machines"), planned);
            day.insert(QStringLiteral("visited_machines"), visited);
            day.insert(QStringLiteral("clients"), clients);
            days.append(day);
        }
        // An operator is left out when the whole week lies after the last day.
        if (days.isEmpty())
            continue;
        operators.append(QJsonObject{{QStringLiteral("operator_id"), ctx.operators.at(op).first},
                                     {QStringLiteral("operator_name"), ctx.operators.at(op).second},
                                     {QStringLiteral("days"), days}});
    }
    const QJsonObject o{{QStringLiteral("year"), week.year},
                        {QStringLiteral("week_number"), week.weekNumber},
                        {QStringLiteral("week_start_date"), monday.toString(Qt::ISODate)},
                        {QStringLiteral("operators"), operators}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

void ensureHistory(Store& store, IsoWeek from, IsoWeek to) {
    const HistoryPlan plan = HistoryPlan::load(store);
    if (!plan.isValid())
        return;
    // Clipping to the plan also bounds the loop below, so a caller may pass a range as wide as
    // years 1 to 9999.
    if (from < plan.first)
        from = plan.first;
    if (plan.last < to)
        to = plan.last;
    if (to < from)
        return;
    // Stored weeks are never generated again, so later changes to clients, routes or machines do
    // not alter them.
    QSet<QPair<int, int>> stored;
    for (const auto& week : store.refillWeeks())
        stored.insert(week);
    QList<IsoWeek> missing;
    for (IsoWeek w = from; w <= to; w = w.addWeeks(1))
        if (!stored.contains({w.year, w.weekNumber}))
            missing.append(w);
    // Returns before building the Context, which reads whole record lists and is not needed when
    // everything is stored.
    if (missing.isEmpty())
        return;
    const Context ctx(store);
    for (const IsoWeek& week : missing)
        store.putRefillWeek(week.year, week.weekNumber, generateWeek(plan, ctx, week));
}
