/*
 * Fills an empty store with an invented register of clients, locations and machines, along with
 * weekly routes, devices, some deleted records and a plan for the visit history. seedIfEmpty
 * decides whether to run and picks the demo or the large set inside one bulk transaction. Both
 * sets create the catalogue, then the register, then the routes, since each step needs the
 * identifiers the previous one returned. The register and routes draw from one shared Rng, so
 * adding, removing or moving a draw changes everything generated after it. Dates are counted back
 * from the clock, so they move with the day of seeding.
 */
#include "seed.h"

#include "api_support.h"
#include "bin_support.h"
#include "refill_history.h"
#include "register_rules.h"
#include "rng.h"
#include "seed_catalogue.h"
#include "shared/utils/clock.h"
#include "shared/utils/identifiers.h"
#include "shared/utils/iso_week.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

namespace {

// seedRegister steps through this list by 7, which reaches every entry only while the number of
// trades shares no factor with 7. There are 20 now; 21 would leave most of them unused.
const QStringList kTrades = {
    QStringLiteral("Hôtel"),      QStringLiteral("Clinique"),       QStringLiteral("Cabinet"),
    QStringLiteral("Banque"),     QStringLiteral("Lycée"),          QStringLiteral("Garage"),
    QStringLiteral("Pharmacie"),  QStringLiteral("Résidence"),      QStringLiteral("Agence"),
    QStringLiteral("Atelier"),    QStringLiteral("Boulangerie"),    QStringLiteral("Centre sportif"),
    QStringLiteral("Restaurant"), QStringLiteral("Mairie"),         QStringLiteral("Supermarché"),
    QStringLiteral("Imprimerie"), QStringLiteral("Laboratoire"),    QStringLiteral("Collège"),
    QStringLiteral("Entrepôt"),   QStringLiteral("Bureau d'études")};

// The 30 names and 20 trades give 600 different pairs before client names start to carry a number.
const QStringList kNames = {QStringLiteral("Les Flamboyants"),
                            QStringLiteral("Bois Chéri"),
                            QStringLiteral("Le Morne"),
                            QStringLiteral("Belle Mare"),
                            QStringLiteral("Les Aubineaux"),
                            QStringLiteral("Trou aux Biches"),
                            QStringLiteral("Pointe aux Sables"),
                            QStringLiteral("Le Caudan"),
                            QStringLiteral("Beau Bassin"),
                            QStringLiteral("Riche Terre"),
                            QStringLiteral("La Citadelle"),
                            QStringLiteral("Champ de Mars"),
                            QStringLiteral("Les Salines"),
                            QStringLiteral("Baie du Tombeau"),
                            QStringLiteral("Terre Rouge"),
                            QStringLiteral("Montagne Longue"),
                            QStringLiteral("Pamplemousses"),
                            QStringLiteral("Grand Gaube"),
                            QStringLiteral("Cap Malheureux"),
                            QStringLiteral("Roches Noires"),
                            QStringLiteral("Bel Ombre"),
                            QStringLiteral("Blue Bay"),
                            QStringLiteral("Vieux Grand Port"),
                            QStringLiteral("Floréal"),
                            QStringLiteral("Moka"),
                            QStringLiteral("Les Cocotiers"),
                            QStringLiteral("L'Étoile du Sud"),
                            QStringLiteral("Océan Indien"),
                            QStringLiteral("Le Pêcheur"),
                            QStringLiteral("Les Badamiers")};

const QStringList kStreets = {QStringLiteral("Rue Royale"),
                              QStringLiteral("Rue Desforges"),
                              QStringLiteral("Avenue des Palmiers"),
                              QStringLiteral("Route Royale"),
                              QStringLiteral("Rue La Bourdonnais"),
                              QStringLiteral("Rue du Jardin"),
                              QStringLiteral("Avenue Victoria"),
                              QStringLiteral("Route du Nord"),
                              QStringLiteral("Rue Sir William Newton"),
                              QStringLiteral("Chemin des Manguiers"),
                              QStringLiteral("Rue de la Gare"),
                              QStringLiteral("Avenue des Flamants")};

// Keep the count in step with the stride of 4 in seedRegister. With 8 entries, the third site of a
// client would be the first one again and produce the same location identifier.
const QStringList kSites = {QStringLiteral("Rez-de-chaussée"),   QStringLiteral("1er étage"),
                            QStringLiteral("2e étage"),          QStringLiteral("Cafétéria"),
                            QStringLiteral("Hall d'accueil"),    QStringLiteral("Salle de pause"),
                            QStringLiteral("Réception"),         QStringLiteral("Atelier"),
                            QStringLiteral("Quai de chargement")};

const QStringList kLargeOperatorFirst = {
    QStringLiteral("Ravi"),    QStringLiteral("Sophie"),    QStringLiteral("Kevin"),
    QStringLiteral("Nadia"),   QStringLiteral("Jean-Marc"), QStringLiteral("Anjali"),
    QStringLiteral("Yannick"), QStringLiteral("Priya"),     QStringLiteral("Olivier"),
    QStringLiteral("Shalini"), QStringLiteral("Didier"),    QStringLiteral("Fatima")};
// Twelve first and twelve last names make 144 full names, which seedLarge uses up before it adds a
// number.
const QStringList kLargeOperatorLast = {
    QStringLiteral("Ramdin"), QStringLiteral("Lagesse"),   QStringLiteral("Li Ting"),
    QStringLiteral("Joomun"), QStringLiteral("Perrine"),   QStringLiteral("Doobur"),
    QStringLiteral("Bégué"),  QStringLiteral("Seegoolam"), QStringLiteral("Appadoo"),
    QStringLiteral("Lebon"),  QStringLiteral("Naidoo"),    QStringLiteral("Koenig")};

// The demo's 8 back and 2 ahead give 10 weeks of routes: seven past weeks, the current one and two
// to come.
struct Sizes {
    int clients;
    int machines;
    double spread;  // degrees around a town
    int routesBack; // routes for this many past weeks (the current one included)
    int routesAhead;
};

// What seedRegister hands to the later steps, so they need not read it back from the store.
// clientIds and clientZone run in parallel: the same index means the same client. Machines without
// a client are missing from machinesOf but present in typeOf, where an empty string stands for no
// type.
struct Generated {
    QStringList clientIds;
    QList<int> clientZone;                  // index into the zones, -1 when none
    QHash<QString, QStringList> machinesOf; // by client
    QHash<QString, QString> typeOf;         // by machine
    QStringList locationsWith;              // clients with at least one location
};

// Numbers repeated identifiers as "-2", "-3" and so on, but checks a set in memory instead of
// asking the store for each client. It knows only the identifiers of this run, which is enough
// because seedIfEmpty refuses a store that already holds clients.
QString uniqueClientId(QSet<QString>& taken, const QString& base) {
    QString id = base;
    for (int n = 2; taken.contains(id); ++n)
        id = base + QLatin1Char('-') + QString::number(n);
    taken.insert(id);
    return id;
}

Generated seedRegister(Store& store, Rng& rng, const CatalogueIds& cat, const QList<Place>& places,
                       const Sizes& sizes) {
    // Within one client the record is stored before its locations, and all locations exist before
    // the first machine is placed. The machine loop relies on this, since it picks from the
    // locations collected in siteIds.
    Generated g;
    QSet<QString> takenIds;
    // The slugs of the parts are worked out once here and then joined for each client, rather than
    // computed again from every full name.
    QStringList tradeSlugs, nameSlugs, siteSlugs;
    for (const QString& trade : kTrades)
        tradeSlugs.append(generateSlugId(trade, QString()));
    for (const QString& label : kNames)
        nameSlugs.append(generateSlugId(label, QString()));
    // Without a client the identifier is expected to begin with "site::", and cutting that off
    // leaves the slug alone. The client loop then joins "site:", the client and this slug by hand,
    // so a change to the format in generateLocationId has to be made here as well.
    for (const QString& site : kSites)
        siteSlugs.append(generateLocationId(site, QString()).mid(QStringLiteral("site::").size()));
    QHash<QString, QStringList> siteIds;
    const QString today = isoUtc(Clock::now());
    for (int i = 0; i < sizes.clients; ++i) {
        const int placeIndex = rng.below(int(places.size()));
        const Place& place = places.at(placeIndex);
        // Every trade and name pair once before a numbered second round.
        // Every trade and name pair once before a numbered second round. Slugs
        // work letter by letter, so the parts' slugs joined are the name's.
        const int pairs = int(kTrades.size() * kNames.size());
        const int combo = i % pairs;
        // The remainder of combo by 20 decides the trade, and each full round of 20 moves the name
        // on by one, so none of the 600 pairs comes twice. Combo 0 gives trade 0 with name 0,
        // combo 1 gives trade 7 with name 3, and combo 20 gives trade 0 again but with name 1.
        const int trade = (combo * 7) % int(kTrades.size());
        const int label = (combo / int(kTrades.size()) + combo * 3) % int(kNames.size());
        QString name = kTrades.at(trade) + QLatin1Char(' ') + kNames.at(label);
        QString slug = tradeSlugs.at(trade) + nameSlugs.at(label);
        // Client 600 starts the second round: it repeats the pair of client 0 and gets "2" after
        // both its name and its slug.
        if (i >= pairs) {
            const QString round = QString::number(i / pairs + 1);
            name += QLatin1Char(' ') + round;
            slug += round;
        }
        // Different names could still join to the same slug, so the identifier goes through the
        // set of those already taken.
        const QString id = uniqueClientId(takenIds, QStringLiteral("client-") + slug);
        QJsonObject data{
            {QStringLiteral("client_id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("address"),
             QStringLiteral("%1 %2, %3").arg(rng.between(1, 180)).arg(rng.pick(kStreets), place.town)}};
        const int zoneRoll = rng.below(100);
        // The zone follows from the town, wrapping round when there are more towns than zones:
        // with 5 zones, town 7 falls in zone 2.
        int zone = placeIndex % int(cat.zones.size());
        // Of 100 rolls, 0 to 3 give the reserved zone, 4 and 5 give none, and the other 94 give
        // the town's own zone. The first two cases both record -1, so seedRoutes spreads those
        // clients over the operators instead of placing them by zone.
        if (zoneRoll < 4) {
            data.insert(QStringLiteral("zone_id"), reservedZone);
            zone = -1;
        } else if (zoneRoll < 6) {
            zone = -1; // no zone at all
        } else {
            data.insert(QStringLiteral("zone_id"), cat.zones.at(zone));
        }
        // From here on, a small share of clients lacks each optional member: 5 in 100 have no
        // visit, 7 no phone, 9 no email and 8 no coordinates.
        if (rng.below(100) >= 5)
            data.insert(QStringLiteral("visit_id"), rng.pick(cat.visits));
        if (rng.below(100) >= 7)
            data.insert(
                QStringLiteral("phone"),
                QStringLiteral("+230 5%1 %2").arg(rng.between(200, 999)).arg(rng.between(1000, 9999)));
        if (rng.below(100) >= 9)
            data.insert(QStringLiteral("email"), QStringLiteral("contact@%1.mu").arg(slug.left(24)));
        // Latitude and longitude are left out together or given together. The demo's spread of
        // 0.035 degrees puts a client up to about 4 km north or south of its town.
        if (rng.below(100) >= 8) {
            data.insert(QStringLiteral("latitude"),
                        place.latitude + rng.between(-sizes.spread, sizes.spread));
            data.insert(QStringLiteral("longitude"),
                        place.longitude + rng.between(-sizes.spread, sizes.spread));
        }
        store.insert(kinds::clients, id, {}, data);
        g.clientIds.append(id);
        g.clientZone.append(zone);

        // One client in ten has no location at all; the others have one to three.
        const int siteCount = rng.below(100) < 10 ? 0 : rng.between(1, 3);
        int first = rng.below(int(kSites.size()));
        // Starting from site 7, the three picks are 7, 2 and 6.
        for (int s = 0; s < siteCount; ++s) {
            const int site = (first + s * 4) % int(kSites.size()); // 4 is prime to the 9 sites: all distinct
            const QString& description = kSites.at(site);
            const QString locationId = QStringLiteral("site:") + id + QLatin1Char(':') + siteSlugs.at(site);
            store.insert(kinds::locations, locationId, id,
                         {{QStringLiteral("location_id"), locationId},
                          {QStringLiteral("client_id"), id},
                          {QStringLiteral("description"), description}});
            siteIds[id].append(locationId);
        }
        if (siteCount > 0)
            g.locationsWith.append(id);
    }

    QStringList realSerials;
    // Real and scheduled serials share this counter, so each number is used once. Scheduled ones
    // have 50000 added, which keeps them apart from the real ones as long as a run uses no more
    // than 50,000 numbers.
    int number = 1001;
    for (int m = 0; m < sizes.machines; ++m) {
        // One machine per client first, then the rest at random; a few stay in the warehouse.
        QString client;
        // In the demo, machines 0 to 59 go one to each of the 60 clients, and the remaining 90 are
        // spread at random, 4 in 100 of them without a client. With fewer machines than clients,
        // the last clients get none.
        if (m < g.clientIds.size())
            client = g.clientIds.at(m);
        else if (rng.below(100) >= 4)
            client = rng.pick(g.clientIds);
        // A machine without a client finds no entry here, so it cannot be given a location either.
        const QStringList sites = siteIds.value(client);
        QString location;
        // Even where the client has locations, 5 machines in 100 get none, so that the friction
        // count has something to show.
        if (!sites.isEmpty() && rng.below(100) >= 5)
            location = rng.pick(sites);
        QString type;
        if (rng.below(100) >= 3)
            type = rng.pick(cat.machineTypes);

        QJsonObject data;
        QString serial;
        // One roll decides the kind of serial: 0 to 4 temporary, 5 to 7 a repeat, the rest a new
        // real one. A low roll for a machine without a client falls through to the repeat, and a
        // repeat falls through to a new serial while no real one exists yet.
        const int roll = rng.below(100);
        if (roll < 5 && !client.isEmpty()) {
            // The default type only fills the place in the generated serial. The machine itself is
            // still stored without a machine_type_id.
            serial = generateMachineUid(location.isEmpty() ? std::nullopt : std::optional<QString>(location),
                                        type.isEmpty() ? QStringLiteral("mt-default") : type);
            // Somewhat under half of the temporary serials have a real one scheduled, dated one to
            // nine days back and up to ten hours earlier still.
            if (rng.below(100) < 45) {
                data.insert(QStringLiteral("pending_serial"),
                            QStringLiteral("SN-25-%1").arg(number++ + 50000));
                data.insert(QStringLiteral("pending_since"),
                            isoUtc(Clock::now().addDays(-rng.between(1, 9)).addSecs(-rng.below(36000))));
            }
        } else if (roll < 8 && !realSerials.isEmpty()) {
            serial = rng.pick(realSerials); // entered twice: kept with a duplicate marker
        } else {
            serial =
                QStringLiteral("SN-%1-%2").arg(rng.between(19, 25)).arg(number++, 5, 10, QLatin1Char('0'));
            // Only unmarked serials are collected, so a later repeat starts from the plain form
            // and is marked ":1", then ":2", by uniqueSerial.
            realSerials.append(serial);
        }
        serial = uniqueSerial(store, serial);
        data.insert(QStringLiteral("serial_number"), serial);
        if (!type.isEmpty())
            data.insert(QStringLiteral("machine_type_id"), type);
        if (!client.isEmpty())
            data.insert(QStringLiteral("client_id"), client);
        if (!location.isEmpty())
            data.insert(QStringLiteral("location_id"), location);
        // The machine has to be in the store before the next round, because uniqueSerial looks
        // there to find repeats.
        store.insert(kinds::machines, serial, {}, data);
        if (!client.isEmpty())
            g.machinesOf[client].append(serial);
        g.typeOf.insert(serial, type);
    }
    Q_UNUSED(today);
    return g;
}

// Gives the type's whole stored data, from which the caller takes item_ids. An unknown type gives
// an empty object, which the caller then reads as an empty list of items.
QJsonObject machineTypeItems(const Store& store, const QString& typeId) {
    const std::optional<Record> type = store.find(kinds::machineTypes, typeId);
    return type ? type->data : QJsonObject();
}

// Writes one route for each operator and week, holding all clients assigned to that operator. The
// assignment is made once and kept for all weeks. It needs at least one zone and one operator,
// since both counts are used as divisors.
void seedRoutes(Store& store, Rng& rng, const CatalogueIds& cat, const Generated& g, const Sizes& sizes,
                const QString& company) {
    const int ops = int(cat.operators.size());
    const int zones = int(cat.zones.size());
    // Operators for each zone, rounded up and never below 1: 6 operators over 4 zones give 2.
    const int perZone = qMax(1, (ops + zones - 1) / zones);
    QList<QStringList> clientsOf(ops);
    for (int i = 0; i < g.clientIds.size(); ++i) {
        const int zone = g.clientZone.at(i);
        // Clients of a zone alternate between its operators. With 4 zones and 6 operators, zone 1
        // uses operator 1 for even clients and 1 + 4 = 5 for odd ones; zone 3 reaches 7 for odd
        // ones, which wraps to operator 1. Clients recorded without a zone are dealt out in turn.
        const int op = zone < 0 ? i % ops : (zone + zones * (i % perZone)) % ops;
        clientsOf[op].append(g.clientIds.at(i));
    }
    // The items of each type are collected once, because the loops below need them for every
    // operator and week.
    QHash<QString, QStringList> itemsOfType;
    for (const QString& type : cat.machineTypes)
        for (const QJsonValue& v : machineTypeItems(store, type).value(QStringLiteral("item_ids")).toArray())
            itemsOfType[type].append(v.toString());

    const IsoWeek current = IsoWeek::of(Clock::today());
    for (int offset = -(sizes.routesBack - 1); offset <= sizes.routesAhead; ++offset) {
        const IsoWeek week = current.addWeeks(offset);
        // Three days before the Monday of the route's week is the Friday of the week before.
        const QString created =
            isoUtc(QDateTime(week.monday().addDays(-3), QTime(9, 30)));
        for (int op = 0; op < ops; ++op) {
            // An operator without clients gets no route at all rather than an empty one.
            if (clientsOf[op].isEmpty())
                continue;
            QJsonArray clientIds;
            QJsonArray machineIds;
            QSet<QString> types;
            for (const QString& client : clientsOf[op]) {
                clientIds.append(client);
                // A client belongs to one operator, so a machine skipped here is on nobody's route
                // that week. The current week counts as still being planned and loses about 9
                // machines in 100, against 2 in past weeks. Machines without a client never come
                // up, since machinesOf leaves them out.
                for (const QString& serial : g.machinesOf.value(client)) {
                    // Upcoming weeks are still being planned: some machines wait for an operator.
                    if (rng.below(100) < (offset >= 0 ? 9 : 2))
                        continue;
                    machineIds.append(serial);
                    types.insert(g.typeOf.value(serial));
                }
            }
            QJsonArray stock;
            // About 15 routes in 100 keep an empty van_stock.
            if (rng.below(100) >= 15) {
                QSet<QString> items;
                for (const QString& type : types)
                    for (const QString& item : itemsOfType.value(type))
                        items.insert(item);
                // The loop follows the catalogue's order and uses the set only for the test. A
                // QSet has no fixed order, so looping over it would hand the random quantities to
                // different items from one run to the next.
                for (const QString& item : cat.items)
                    if (items.contains(item))
                        stock.append(
                            QJsonObject{{QStringLiteral("item_id"), item},
                                        {QStringLiteral("loaded_quantity"), double(rng.between(2, 12))}});
            }
            // Week 9 of 2026 gives "route-2026-W09-" followed by the operator. Each operator has
            // one route a week, so the identifier is unique without a check.
            const QString id = QStringLiteral("route-%1-W%2-%3")
                                   .arg(week.year)
                                   .arg(week.weekNumber, 2, 10, QLatin1Char('0'))
                                   .arg(cat.operators.at(op));
            store.insert(kinds::routes, id, cat.operators.at(op),
                         {{QStringLiteral("company_id"), company},
                          {QStringLiteral("route_id"), id},
                          {QStringLiteral("employee_id"), cat.operators.at(op)},
                          {QStringLiteral("year"), week.year},
                          {QStringLiteral("week_number"), week.weekNumber},
                          {QStringLiteral("created_at"), created},
                          {QStringLiteral("updated_at"), created},
                          {QStringLiteral("client_ids"), clientIds},
                          {QStringLiteral("machine_ids"), machineIds},
                          {QStringLiteral("van_stock"), stock}});
        }
    }
}

// Fractions of a day are allowed: 0.05 is 4320 seconds, or 72 minutes ago, and 1.0 / 24 is one
// hour.
QString daysAgo(double days) {
    return isoUtc(Clock::now().addSecs(qint64(-days * 86400)));
}

// Gives each operator one device. The list of sync ages is used in a circle when there are more
// operators than entries, so it must not be empty.
void seedDevices(Store& store, const CatalogueIds& cat, const QList<double>& lastSyncDaysAgo) {
    for (int i = 0; i < cat.operators.size(); ++i) {
        const Record op = *store.find(kinds::operators, cat.operators.at(i));
        // The names run from A14 to A54 in steps of ten and repeat after five operators. The
        // operator's identifier in front keeps the device identifiers apart.
        const QString deviceName = QStringLiteral("Galaxy A%1").arg(14 + (i % 5) * 10);
        store.upsertDevice({op.id + QLatin1Char('/') + deviceName, op.id,
                            op.data.value(QStringLiteral("name")).toString(), deviceName,
                            daysAgo(lastSyncDaysAgo.value(i % lastSyncDaysAgo.size(), 0.05))});
    }
}

void seedDemo(Store& store) {
    // The seed is fixed and no options are taken, so the demo makes the same draws on every run.
    Rng rng(20260301);
    const QString company = QStringLiteral("company-tavo-demo");
    store.setMeta(QStringLiteral("company_id"), company);
    const QList<Place> places = demoPlaces();
    const CatalogueIds cat = seedCatalogue(store, places, demoOperatorNames());
    const Sizes sizes{60, 150, 0.035, 8, 2};
    const Generated g = seedRegister(store, rng, cat, places, sizes);
    seedRoutes(store, rng, cat, g, sizes, company);

    // The bin: records deleted at various times, some of them still waiting
    // for a device that has not synchronised since.
    const QString ice = generateCategoryId(QStringLiteral("Glaces"));
    store.insert(kinds::categories, ice, {},
                 {{QStringLiteral("category_id"), ice},
                  {QStringLiteral("category_name"), QStringLiteral("Glaces")},
                  {QStringLiteral("category_icon"), QStringLiteral("🍦")}});
    const QString cone = generateItemId(QStringLiteral("Cornet vanille"));
    store.insert(kinds::items, cone, {},
                 {{QStringLiteral("item_id"), cone},
                  {QStringLiteral("name"), QStringLiteral("Cornet vanille")},
                  {QStringLiteral("category_id"), ice},
                  {QStringLiteral("unit"), QStringLiteral("pcs")},
                  {QStringLiteral("conversion_factor"), 24.0}});
    // The ages of the deletions matter against the sync ages given to seedDevices below. The third
    // device last synchronised 5.1 days ago, so what was deleted 1.1, 2, 3.2 or 4.5 days ago is
    // newer than its last sync, and what was deleted 6, 12 or 20 days ago is older.
    binRecord(store, kinds::categories, ice, daysAgo(2));
    const QString soup = generateItemId(QStringLiteral("Soupe instantanée"));
    store.insert(kinds::items, soup, {},
                 {{QStringLiteral("item_id"), soup},
                  {QStringLiteral("name"), QStringLiteral("Soupe instantanée")},
                  {QStringLiteral("category_id"), generateCategoryId(QStringLiteral("Snacks"))},
                  {QStringLiteral("unit"), QStringLiteral("sachet")},
                  {QStringLiteral("conversion_factor"), 50.0}});
    binRecord(store, kinds::items, soup, daysAgo(12));
    store.insert(kinds::visits, QStringLiteral("visit-1x-sat"), {},
                 {{QStringLiteral("visit_id"), QStringLiteral("visit-1x-sat")},
                  {QStringLiteral("type"), QStringLiteral("timesPerWeek")},
                  {QStringLiteral("times_per_week"), 1},
                  {QStringLiteral("selected_days"), QJsonArray{5}}});
    binRecord(store, kinds::visits, QStringLiteral("visit-1x-sat"), daysAgo(20));
    const QString west = generateZoneId(QStringLiteral("Ouest"));
    store.insert(kinds::zones, west, {},
                 {{QStringLiteral("zone_id"), west}, {QStringLiteral("name"), QStringLiteral("Ouest")}});
    // With 60 clients this moves numbers 7 and 36 into the zone, and it has to happen before the
    // zone is binned, so that live clients refer to a deleted zone. The routes are already written
    // and keep the assignment made from the earlier zones.
    for (int i = 7; i < g.clientIds.size(); i += 29) {
        Record client = *store.find(kinds::clients, g.clientIds.at(i));
        client.data.insert(QStringLiteral("zone_id"), west);
        store.updateData(kinds::clients, client.id, client.data);
    }
    binRecord(store, kinds::zones, west, daysAgo(6));
    // A client with sites and machines: they go to the bin with it.
    for (int i = 11; i < g.clientIds.size(); ++i) {
        // Takes the first client from number 11 on that has both two machines and a location. If
        // none qualifies, nothing is deleted.
        if (g.machinesOf.value(g.clientIds.at(i)).size() >= 2 &&
            g.locationsWith.contains(g.clientIds.at(i))) {
            binRecord(store, kinds::clients, g.clientIds.at(i), daysAgo(3.2));
            break;
        }
    }
    for (int i = 20; i < g.clientIds.size(); ++i) {
        const QList<Record> sites = store.listOwnedBy(kinds::locations, g.clientIds.at(i));
        // Asking for two locations means the client still has another one after its last is
        // deleted.
        if (sites.size() >= 2) {
            binRecord(store, kinds::locations, sites.last().id, daysAgo(4.5));
            break;
        }
    }
    for (int i = 30; i < g.clientIds.size(); ++i) {
        const QStringList serials = g.machinesOf.value(g.clientIds.at(i));
        // Looks for a client whose first serial has no ":", so the deleted machine is neither a
        // temporary nor a duplicate-marked one.
        if (!serials.isEmpty() && !serials.first().contains(QLatin1Char(':'))) {
            binRecord(store, kinds::machines, serials.first(), daysAgo(1.1));
            break;
        }
    }
    // Kevin's phone has been off for five days: deletions since then wait for him.
    seedDevices(store, cat, {0.02, 0.1, 5.1, 0.3, 0.05, 1.0 / 24});

    HistoryPlan plan;
    plan.seed = 20260301;
    plan.last = IsoWeek::of(Clock::today());
    // Eleven weeks back from the current one makes twelve weeks in all, both ends included.
    plan.first = plan.last.addWeeks(-11);
    plan.lastDay = Clock::today();
    plan.visitsPerDay = 5;
    // No visits are created in this function; it only saves the plan that describes them.
    plan.save(store);
}

void seedLarge(Store& store, const SeedOptions& options) {
    // The same number feeds this generator and the history plan below, so one option governs both.
    Rng rng(options.number);
    const QString company = QStringLiteral("company-tavo-large");
    store.setMeta(QStringLiteral("company_id"), company);
    QList<Place> places = demoPlaces();
    // Seven more towns join the demo's own, and the clients are spread over all of them.
    places += {{QStringLiteral("Port-Louis Nord"), QStringLiteral("Roche Bois"), -20.1380, 57.5210},
               {QStringLiteral("Moka"), QStringLiteral("Moka"), -20.2330, 57.5760},
               {QStringLiteral("Curepipe"), QStringLiteral("Curepipe"), -20.3160, 57.5260},
               {QStringLiteral("Vacoas-Phoenix"), QStringLiteral("Vacoas"), -20.2980, 57.4780},
               {QStringLiteral("Rivière Noire"), QStringLiteral("Tamarin"), -20.3250, 57.3770},
               {QStringLiteral("Grand Port"), QStringLiteral("Rose Belle"), -20.4000, 57.5970},
               {QStringLiteral("Savanne"), QStringLiteral("Souillac"), -20.5170, 57.5160}};
    QStringList names;
    // Works like the client names: the last name moves on by 5 for each operator and by one more
    // after each round of 12. Operators 0 and 12 share first name 0 but get last names 0 and 1, so
    // the first 144 names all differ. From operator 144 on the pairs repeat, and the index is
    // added to tell them apart.
    for (int i = 0; i < options.operators; ++i) {
        QString name =
            kLargeOperatorFirst.at(i % kLargeOperatorFirst.size()) + QLatin1Char(' ') +
            kLargeOperatorLast.at((i * 5 + i / kLargeOperatorFirst.size()) % kLargeOperatorLast.size());
        if (i >= kLargeOperatorFirst.size() * kLargeOperatorLast.size())
            name += QStringLiteral(" %1").arg(i);
        names.append(name);
    }
    const CatalogueIds cat = seedCatalogue(store, places, names);
    // Fewer planned weeks than the demo: a week of 30,000 machines is what benchmarks need.
    const Sizes sizes{options.clients, options.machines, 0.06, 3, 1};
    const Generated g = seedRegister(store, rng, cat, places, sizes);
    seedRoutes(store, rng, cat, g, sizes, company);
    // Deletes at most six clients, numbers 0, 997, 1994 and so on up to 4985. The remainder by 9
    // spreads the dates: client 0 goes in 1 day ago, client 997 in 8 days ago and client 1994 in 6
    // days ago.
    for (int i = 0; i < g.clientIds.size() && i < 6 * 997; i += 997)
        binRecord(store, kinds::clients, g.clientIds.at(i), daysAgo(1 + i % 9));
    seedDevices(store, cat, {0.02, 0.2, 0.5, 3.5, 0.1, 8.0, 0.01});

    HistoryPlan plan;
    plan.seed = options.number;
    plan.last = IsoWeek::of(Clock::today());
    // The current week counts as one, so 12 weeks of history start 11 weeks back. Zero or a
    // negative number is raised to 1 and leaves only the current week.
    plan.first = plan.last.addWeeks(-(qMax(1, options.historyWeeks) - 1));
    plan.lastDay = Clock::today();
    plan.visitsPerDay = options.visitsPerDay;
    plan.save(store);
}

} // namespace

// Returns true only when data was written by this call. An empty kind turns seeding off, and a
// store already in use is left as it is.
bool seedIfEmpty(Store& store, const SeedOptions& options) {
    if (options.kind.isEmpty())
        return false;
    // The seed mark is tested as well as the counts, so a store that was seeded once is not filled
    // again even if it holds no operators or clients any more.
    if (store.count(kinds::operators) > 0 || store.count(kinds::clients) > 0 ||
        !store.meta(QStringLiteral("seed")).isEmpty())
        return false;
    QElapsedTimer timer;
    timer.start();
    // Opened before the first write and committed after the last. An unknown kind throws in
    // between, so commit() is not reached and the seed mark is not set.
    Transaction transaction(store, Transaction::Bulk);
    if (options.kind == QLatin1String("demo"))
        seedDemo(store);
    else if (options.kind == QLatin1String("large"))
        seedLarge(store, options);
    else
        throw std::invalid_argument("unknown data set '" + options.kind.toStdString() + "' (demo or large)");
    // Written inside the same transaction as the data, so the mark and the data it vouches for are
    // committed together.
    store.setMeta(QStringLiteral("seed"), options.kind);
    transaction.commit();
    qInfo().noquote() << "[Sandbox] seeded" << options.kind << "data in" << timer.elapsed() << "ms";
    return true;
}
