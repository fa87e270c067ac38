/*
 * Fills the store with the part of a data set that does not depend on its size: zones from the
 * given places, then visit frequencies, categories, items, machine types and operators, in that
 * order. seedCatalogue walks the tables below, inserts one record per entry and gathers the ids in
 * CatalogueIds, leaving out those of categories. Machine types have to follow items, because they
 * look their items up by position among the ids gathered so far. The caller must have a store
 * transaction open.
 */
#include "seed_catalogue.h"

#include "api_support.h"
#include "shared/utils/identifiers.h"

namespace {

// Plain UTF-8 literals, decoded with fromUtf8 when they are seeded. The factor ends up as
// conversion_factor in the stored item.
struct ItemSeed {
    const char* name;
    const char* category; // empty: no category
    const char* unit;
    double factor;
};

struct TypeSeed {
    const char* name;
    QList<int> items; // indexes into kItems
};

// Items refer to a category by its name, so a name changed here has to change in kItems as well.
const QList<QPair<QString, QString>> kCategories = {
    {QStringLiteral("Boissons chaudes"), QStringLiteral("☕")},
    {QStringLiteral("Boissons fraîches"), QStringLiteral("🥤")},
    {QStringLiteral("Snacks"), QStringLiteral("🍫")},
    {QStringLiteral("Consommables"), QStringLiteral("🥡")},
    {QStringLiteral("Hygiène"), QStringLiteral("🧼")},
};

// The order is part of the data, since kTypes points at these rows by position. Add new items at
// the end: one put in the middle would shift the rows after it and silently give machine types
// other items.
const ItemSeed kItems[] = {
    {"Café en grains", "Boissons chaudes", "g", 1000},            // 0
    {"Lait en poudre", "Boissons chaudes", "g", 500},             // 1
    {"Chocolat en poudre", "Boissons chaudes", "g", 1000},        // 2
    {"Thé noir", "Boissons chaudes", "sachet", 100},              // 3
    {"Sucre en stick", "Consommables", "stick", 200},             // 4
    {"Gobelets 20 cl", "Consommables", "pcs", 50},                // 5
    {"Touillettes", "Consommables", "pcs", 100},                  // 6
    {"Eau minérale 50 cl", "Boissons fraîches", "bouteille", 24}, // 7
    {"Soda 33 cl", "Boissons fraîches", "canette", 24},           // 8
    {"Jus d'orange 25 cl", "Boissons fraîches", "brique", 27},    // 9
    {"Barre chocolatée", "Snacks", "pcs", 30},                    // 10
    {"Chips nature", "Snacks", "sachet", 20},                     // 11
    {"Biscuits coco", "Snacks", "paquet", 12},                    // 12
    {"Gel hydroalcoolique", "Hygiène", "L", 1},                   // 13
    {"Filtres à eau", "", "pcs", 1},                              // 14
};

// Each index must be a valid row of kItems. For example {5, 14} gives "Fontaine Aqua" the items
// "Gobelets 20 cl" and "Filtres à eau".
const TypeSeed kTypes[] = {
    {"Espresso 2000", {0, 1, 2, 4, 5, 6}}, {"Fontaine Aqua", {5, 14}}, {"Snack Tower", {10, 11, 12}},
    {"Frigo Boissons", {7, 8, 9}},         {"Thé & Co", {3, 4, 5}},    {"Distributeur Hygiène", {13}},
};

QJsonArray days(std::initializer_list<int> list) {
    QJsonArray out;
    for (int d : list)
        out.append(d);
    return out;
}

} // namespace

// seedCatalogue reads only the zone of a place; town and coordinates are there for other users of
// the list.
QList<Place> demoPlaces() {
    return {
        {QStringLiteral("Port-Louis Centre"), QStringLiteral("Port-Louis"), -20.1619, 57.4989},
        {QStringLiteral("Nord"), QStringLiteral("Grand Baie"), -20.0130, 57.5810},
        {QStringLiteral("Plaines Wilhems"), QStringLiteral("Quatre Bornes"), -20.2650, 57.4790},
        {QStringLiteral("Est"), QStringLiteral("Centre de Flacq"), -20.1890, 57.7150},
        {QStringLiteral("Sud"), QStringLiteral("Mahébourg"), -20.4080, 57.7000},
    };
}

// Order decides the ids: passed to seedCatalogue, these six become emp-op-01 to emp-op-06.
QStringList demoOperatorNames() {
    return {QStringLiteral("Ravi Ramdin"),       QStringLiteral("Sophie Lagesse"),
            QStringLiteral("Kevin Li Ting"),     QStringLiteral("Nadia Joomun"),
            QStringLiteral("Jean-Marc Perrine"), QStringLiteral("Anjali Doobur")};
}

// Neither begins nor commits a transaction, so when an insert throws on an id that already exists,
// undoing the earlier inserts is up to the caller's rollback.
CatalogueIds seedCatalogue(Store& store, const QList<Place>& places, const QStringList& operatorNames) {
    CatalogueIds ids;
    for (const Place& place : places) {
        const QString id = generateZoneId(place.zone);
        // Several places may share a zone. Only the first one creates the record; a second insert
        // with the same id would throw.
        if (ids.zones.contains(id))
            continue;
        store.insert(kinds::zones, id, {},
                     {{QStringLiteral("zone_id"), id}, {QStringLiteral("name"), place.zone}});
        ids.zones.append(id);
    }

    // For timesPerWeek the count equals the number of selected days, as with 3 and {0, 2, 4}. The
    // twiceDaily entry has a null count and relies on its type and days alone.
    const QList<QJsonObject> visits = {
        {{QStringLiteral("visit_id"), QStringLiteral("visit-1x")},
         {QStringLiteral("type"), QStringLiteral("timesPerWeek")},
         {QStringLiteral("times_per_week"), 1},
         {QStringLiteral("selected_days"), days({2})}},
        {{QStringLiteral("visit_id"), QStringLiteral("visit-2x")},
         {QStringLiteral("type"), QStringLiteral("timesPerWeek")},
         {QStringLiteral("times_per_week"), 2},
         {QStringLiteral("selected_days"), days({1, 3})}},
        {{QStringLiteral("visit_id"), QStringLiteral("visit-3x")},
         {QStringLiteral("type"), QStringLiteral("timesPerWeek")},
         {QStringLiteral("times_per_week"), 3},
         {QStringLiteral("selected_days"), days({0, 2, 4})}},
        {{QStringLiteral("visit_id"), QStringLiteral("visit-5x")},
         {QStringLiteral("type"), QStringLiteral("timesPerWeek")},
         {QStringLiteral("times_per_week"), 5},
         {QStringLiteral("selected_days"), days({0, 1, 2, 3, 4})}},
        {{QStringLiteral("visit_id"), QStringLiteral("visit-2xday")},
         {QStringLiteral("type"), QStringLiteral("twiceDaily")},
         {QStringLiteral("times_per_week"), QJsonValue::Null},
         {QStringLiteral("selected_days"), days({0, 1, 2, 3, 4})}},
    };
    for (const QJsonObject& visit : visits) {
        const QString id = visit.value(QStringLiteral("visit_id")).toString();
        store.insert(kinds::visits, id, {}, visit);
        ids.visits.append(id);
    }

    for (const auto& [name, icon] : kCategories) {
        const QString id = generateCategoryId(name);
        store.insert(kinds::categories, id, {},
                     {{QStringLiteral("category_id"), id},
                      {QStringLiteral("category_name"), name},
                      {QStringLiteral("category_icon"), icon}});
    }
    // ids.items grows in the order of kItems, which keeps row i of the table at position i of the
    // list for the machine types below.
    for (const ItemSeed& item : kItems) {
        const QString name = QString::fromUtf8(item.name);
        const QString id = generateItemId(name);
        QJsonObject data{{QStringLiteral("item_id"), id},
                         {QStringLiteral("name"), name},
                         {QStringLiteral("unit"), QString::fromUtf8(item.unit)},
                         {QStringLiteral("conversion_factor"), item.factor}};
        // The category id is generated again from the name instead of being looked up, so it
        // matches only if the text equals the one in kCategories. An item without a category gets
        // no category_id key at all.
        if (*item.category)
            data.insert(QStringLiteral("category_id"), generateCategoryId(QString::fromUtf8(item.category)));
        store.insert(kinds::items, id, {}, data);
        ids.items.append(id);
    }
    for (const TypeSeed& type : kTypes) {
        const QString name = QString::fromUtf8(type.name);
        const QString id = generateMachineTypeId(name);
        QJsonArray itemIds;
        for (int i : type.items)
            itemIds.append(ids.items.at(i));
        store.insert(kinds::machineTypes, id, {},
                     {{QStringLiteral("machine_type_id"), id},
                      {QStringLiteral("name"), name},
                      {QStringLiteral("item_ids"), itemIds}});
        ids.machineTypes.append(id);
    }

    for (int i = 0; i < operatorNames.size(); ++i) {
        // Padded to two digits: index 0 gives emp-op-01 and index 39 gives emp-op-40. From the
        // hundredth operator on the number simply grows wider, as in emp-op-100.
        const QString id = QStringLiteral("emp-op-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        store.insert(kinds::operators, id, {},
                     {{QStringLiteral("employee_id"), id}, {QStringLiteral("name"), operatorNames[i]}});
        ids.operators.append(id);
    }
    return ids;
}
