// Catalogue operations: categories, items, machine types, visit definitions, zones.
#include "domain/api/api_service.h"

namespace {
const QList<int> kCreated{201};
const QList<int> kOk{200};
const QList<int> kOkOrCreated{200, 201};

// Joins a collection path, given without a trailing slash, to one encoded identifier. For
// "/admin/categories" and "a/b" the result is "/admin/categories/a%2Fb", so the slash inside the
// identifier does not start a new path segment. An empty identifier is not refused here and leaves
// the path ending in "/".
QString under(const char* collection, const QString& id) {
    return QLatin1String(collection) + QLatin1Char('/') + ApiService::encodeSegment(id);
}
} // namespace

// The reply must be an array of objects or null. One element that is not an object fails the whole
// call, so callers never get a partial list; "categories" only names the list in that error.
QCoro::Task<QList<Category>> ApiService::getCategories() {
    co_return decodeList<Category>(co_await getJson(QStringLiteral("/admin/categories")), "categories");
}

// The returned record is read from the server's reply, not copied from `create`, so the reply must
// be a JSON object and have status 201; a 200 counts as a failure here.
QCoro::Task<Category> ApiService::createCategory(CategoryCreate create) {
    co_return Category::fromJson(
        co_await sendForObject("POST", QStringLiteral("/admin/categories"), create.toJsonBytes(), kCreated));
}

// The arguments are taken by value because the coroutine suspends at co_await: its frame then owns
// them, whereas a reference could outlive the caller's object. The reply text is dropped, so
// callers that need the stored record must fetch it again.
QCoro::Task<> ApiService::updateCategory(QString categoryId, CategoryUpdate update) {
    co_await send("PUT", under("/admin/categories", categoryId), update.toJsonBytes(), kOk);
}

// std::nullopt means no body. It selects the `send` overload taking an optional QJsonObject, since
// a QByteArray cannot be made from it.
QCoro::Task<> ApiService::deleteCategory(QString categoryId) {
    co_await send("DELETE", under("/admin/categories", categoryId), std::nullopt, kOk);
}

QCoro::Task<QList<Item>> ApiService::getItems() {
    co_return decodeList<Item>(co_await getJson(QStringLiteral("/admin/items")), "items");
}

QCoro::Task<Item> ApiService::createItem(ItemCreate create) {
    co_return Item::fromJson(
        co_await sendForObject("POST", QStringLiteral("/admin/items"), create.toJsonBytes(), kCreated));
}

QCoro::Task<> ApiService::updateItem(QString itemId, ItemUpdate update) {
    co_await send("PUT", under("/admin/items", itemId), update.toJsonBytes(), kOk);
}

QCoro::Task<> ApiService::deleteItem(QString itemId) {
    co_await send("DELETE", under("/admin/items", itemId), std::nullopt, kOk);
}

QCoro::Task<QList<MachineType>> ApiService::getMachineTypes() {
    co_return decodeList<MachineType>(co_await getJson(QStringLiteral("/admin/machine-types")),
                                      "machine types");
}

QCoro::Task<MachineType> ApiService::createMachineType(MachineTypeCreate create) {
    co_return MachineType::fromJson(co_await sendForObject("POST", QStringLiteral("/admin/machine-types"),
                                                           create.toJsonBytes(), kCreated));
}

QCoro::Task<> ApiService::updateMachineType(QString machineTypeId, MachineTypeUpdate update) {
    co_await send("PUT", under("/admin/machine-types", machineTypeId), update.toJsonBytes(), kOk);
}

QCoro::Task<> ApiService::deleteMachineType(QString machineTypeId) {
    co_await send("DELETE", under("/admin/machine-types", machineTypeId), std::nullopt, kOk);
}

// Links an existing pair through the path alone, without a body: "t1" and "i7" give
// "/admin/machine-types/t1/items/i7". Both identifiers are encoded separately, because encoding
// the joined path would also escape its own slashes. Either 200 or 201 counts as success.
QCoro::Task<> ApiService::addItemToMachineType(QString machineTypeId, QString itemId) {
    const QString path =
        under("/admin/machine-types", machineTypeId) + QLatin1String("/items/") + encodeSegment(itemId);
    co_await send("POST", path, std::nullopt, kOkOrCreated);
}

// Uses the same path as addItemToMachineType with DELETE, so the two must change together; here
// 201 is not accepted.
QCoro::Task<> ApiService::removeItemFromMachineType(QString machineTypeId, QString itemId) {
    const QString path =
        under("/admin/machine-types", machineTypeId) + QLatin1String("/items/") + encodeSegment(itemId);
    co_await send("DELETE", path, std::nullopt, kOk);
}

// On the server the collection is called "visits"; "visit definitions" appears only in decoding
// errors.
QCoro::Task<QList<VisitDefinition>> ApiService::getVisitDefinitions() {
    co_return decodeList<VisitDefinition>(co_await getJson(QStringLiteral("/admin/visits")),
                                          "visit definitions");
}

QCoro::Task<VisitDefinition> ApiService::createVisitDefinition(VisitDefinitionCreate create) {
    co_return VisitDefinition::fromJson(
        co_await sendForObject("POST", QStringLiteral("/admin/visits"), create.toJsonBytes(), kCreated));
}

QCoro::Task<> ApiService::updateVisitDefinition(QString visitId, VisitDefinitionUpdate update) {
    co_await send("PUT", under("/admin/visits", visitId), update.toJsonBytes(), kOk);
}

QCoro::Task<> ApiService::deleteVisitDefinition(QString visitId) {
    co_await send("DELETE", under("/admin/visits", visitId), std::nullopt, kOk);
}

QCoro::Task<QList<Zone>> ApiService::getZones() {
    co_return decodeList<Zone>(co_await getJson(QStringLiteral("/admin/zones")), "zones");
}

QCoro::Task<Zone> ApiService::createZone(ZoneCreate create) {
    co_return Zone::fromJson(
        co_await sendForObject("POST", QStringLiteral("/admin/zones"), create.toJsonBytes(), kCreated));
}

QCoro::Task<> ApiService::updateZone(QString zoneId, ZoneUpdate update) {
    co_await send("PUT", under("/admin/zones", zoneId), update.toJsonBytes(), kOk);
}

QCoro::Task<> ApiService::deleteZone(QString zoneId) {
    co_await send("DELETE", under("/admin/zones", zoneId), std::nullopt, kOk);
}
