#pragma once

#include "domain/bin/bin_records.h"
#include "domain/clients/client.h"
#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/configuration/machine_type.h"
#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"
#include "domain/machines/machine.h"
#include "domain/operators/operator.h"
#include "domain/refills/refill_summary.h"
#include "domain/routes/route_create.h"
#include "domain/routes/route_model.h"
#include "domain/api/errors.h"
#include "shared/net/http_transport.h"
#include "shared/utils/secure_store.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QUrlQuery>
#include <optional>

class Environment;

// The only client of the product's REST API: one method per server
// operation, one request and one reply each, no cache, no retry.
//
// Operations of each area are implemented in api_service_<area>.cpp; keep the
// declarations below grouped by area.
class ApiService : public QObject {
    Q_OBJECT
public:
    explicit ApiService(SecureStore store = SecureStore(), QObject* parent = nullptr);

    // Reads the base URL from the environment and the key from the secure
    // store, moving a key that an earlier installation left in the preferences.
    // A second call throws std::logic_error.
    QCoro::Task<ApiService*> init(const Environment& env);

    QString baseUrl() const { return m_baseUrl; }
    bool hasApiKey() const { return m_apiKey.has_value() && !m_apiKey->isEmpty(); }
    QCoro::Task<> setApiKey(QString key);
    QCoro::Task<> clearApiKey();

    // How long a request may wait for its reply before it fails as a
    // transport failure; from the preferences ("network/api_timeout_ms",
    // 30 s by default). Applies to requests started afterwards.
    std::chrono::milliseconds requestTimeout() const { return m_transport.timeout(); }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_transport.setTimeout(timeout); }

    // Percent-encodes a path argument as one URI component, so that "/", "?"
    // or "#" inside an identifier cannot change the resource addressed.
    static QString encodeSegment(const QString& argument);

    // Decodes a list reply: an array of objects, or null for an empty list.
    template <typename T>
    static QList<T> decodeList(const QJsonValue& value, const char* what = "list");
    // Decodes a list reply with `fast` over its body when the text is UTF-8
    // (json::decodeClientList …). A body it refuses, and any other charset,
    // go through decodeText, parseJson and decodeList, so that a fault is
    // named as the Qt parser names it, whichever decoder met it first.
    template <typename T>
    static QList<T> decodeListReply(const HttpReply& reply, QList<T> (*fast)(const QByteArray&), const char* what);

    // Error text of a refused GET: the "error" string member, "Unknown
    // error" for an object without one, otherwise the whole body.
    static QString errorTextOf(const QString& body);
    // Reply text decoded by its charset (JSON without one → UTF-8, else Latin-1).
    static QString decodeText(const QByteArray& body, const QByteArray& contentType);
    // Whether decodeText reads this reply as UTF-8.
    static bool isUtf8Text(const QByteArray& contentType);
    // The JSON value of a reply's text: an empty object for an empty body.
    static QJsonValue jsonOf(const HttpReply& reply);
    // Parses any JSON value, scalars and null included; throws DecodingError.
    static QJsonValue parseJson(const QString& text);

    // ---- Operations by area ----
    // -- catalogue: categories, items, machine types, visit definitions, zones --
    QCoro::Task<QList<Category>> getCategories();
    QCoro::Task<Category> createCategory(CategoryCreate create);
    QCoro::Task<> updateCategory(QString categoryId, CategoryUpdate update);
    QCoro::Task<> deleteCategory(QString categoryId);
    QCoro::Task<QList<Item>> getItems();
    QCoro::Task<Item> createItem(ItemCreate create);
    QCoro::Task<> updateItem(QString itemId, ItemUpdate update);
    QCoro::Task<> deleteItem(QString itemId);
    QCoro::Task<QList<MachineType>> getMachineTypes();
    QCoro::Task<MachineType> createMachineType(MachineTypeCreate create);
    QCoro::Task<> updateMachineType(QString machineTypeId, MachineTypeUpdate update);
    QCoro::Task<> deleteMachineType(QString machineTypeId);
    QCoro::Task<> addItemToMachineType(QString machineTypeId, QString itemId);
    QCoro::Task<> removeItemFromMachineType(QString machineTypeId, QString itemId);
    QCoro::Task<QList<VisitDefinition>> getVisitDefinitions();
    QCoro::Task<VisitDefinition> createVisitDefinition(VisitDefinitionCreate create);
    QCoro::Task<> updateVisitDefinition(QString visitId, VisitDefinitionUpdate update);
    QCoro::Task<> deleteVisitDefinition(QString visitId);
    QCoro::Task<QList<Zone>> getZones();
    QCoro::Task<Zone> createZone(ZoneCreate create);
    QCoro::Task<> updateZone(QString zoneId, ZoneUpdate update);
    QCoro::Task<> deleteZone(QString zoneId);
    // -- clients, locations, machines, operators --
    QCoro::Task<QList<Client>> getClients();
    QCoro::Task<Client> createClient(ClientCreate create);
    QCoro::Task<> updateClient(QString clientId, ClientUpdate update);
    QCoro::Task<> deleteClient(QString clientId);
    QCoro::Task<ClientLocation> createClientLocation(QString clientId, ClientLocationCreate create);
    QCoro::Task<> updateClientLocation(QString clientId, QString locationId, ClientLocationUpdate update);
    QCoro::Task<> deleteClientLocation(QString clientId, QString locationId);
    QCoro::Task<QList<Machine>> getMachines();
    QCoro::Task<Machine> createMachine(MachineCreate create);
    QCoro::Task<> updateMachine(QString serialNumber, MachineUpdate update);
    QCoro::Task<> deleteMachine(QString serialNumber);
    QCoro::Task<QList<Operator>> getOperators();
    // -- routes and van stock --
    QCoro::Task<QList<RouteModel>> getRoutes();
    QCoro::Task<QList<RouteModel>> getRoutesByWeek(int year, int weekNumber);
    QCoro::Task<RouteModel> createRoute(RouteCreate create);
    QCoro::Task<> deleteRoute(QString routeId);
    QCoro::Task<> addClientToRoute(QString routeId, QString clientId);
    QCoro::Task<> addMachineToRoute(QString routeId, QString machineId);
    QCoro::Task<> removeMachineFromRoute(QString routeId, QString machineId);
    QCoro::Task<> setVanStock(QString routeId, QList<VanStockItem> items);
    QCoro::Task<> clearVanStock(QString routeId);
    // -- refill summaries --
    // GET /admin/refills/daily-summary?year=&week=
    QCoro::Task<DailySummaryResponse> getDailySummary(int year, int weekNumber);
    // GET /admin/refills/daily-summary/batch; from_year and from_week are sent
    // only when above 0, so with nothing stored the server chooses the range.
    QCoro::Task<DailySummaryBatchResponse> getDailySummaryBatch(int fromYear, int fromWeek);
    // -- bin and device synchronisation --
    QCoro::Task<QList<SyncStatusEntry>> getSyncStatus();
    // `entityType` is one of the bin's kind keys ("zones", "clients", …).
    QCoro::Task<QList<BinItem>> getBinItems(QString entityType);
    QCoro::Task<> restoreBinItem(QString entityType, QString entityId);
    // 409: not every operator device has synchronised since the deletion.
    QCoro::Task<> purgeBinItem(QString entityType, QString entityId);

private:
    // Request core, shared by every operation.
    // GET with the reply rules; returns the decoded JSON value (an empty
    // object for an empty 2xx body).
    QCoro::Task<QJsonValue> getJson(QString path, QUrlQuery query = {});
    // The same GET, returning the accepted reply as received.
    QCoro::Task<HttpReply> getReply(QString path, QUrlQuery query = {});
    // POST/PUT/DELETE that must answer exactly one of `accepted`; returns the body text.
    QCoro::Task<QString> send(QByteArray verb, QString path, std::optional<QJsonObject> body,
                              QList<int> accepted);
    // Same, decoding the reply body as a JSON object (create operations).
    QCoro::Task<QJsonObject> sendForObject(QByteArray verb, QString path, std::optional<QJsonObject> body,
                                           QList<int> accepted);
    // DELETE refused with 409 carries the reason in "error" (default "Sync incomplete").
    QCoro::Task<> sendWithConflictReason(QByteArray verb, QString path, int accepted,
                                         QString conflictDefault = QStringLiteral("Sync incomplete"));
    // The same three with a body already written as JSON text, for records
    // whose member order and real numbers ("3.0") matter on the wire.
    QCoro::Task<QString> send(QByteArray verb, QString path, QByteArray body, QList<int> accepted);
    QCoro::Task<QJsonObject> sendForObject(QByteArray verb, QString path, QByteArray body, QList<int> accepted);
    QCoro::Task<> sendWithConflictReason(QByteArray verb, QString path, std::optional<QByteArray> body,
                                         int accepted, QString conflictDefault = QStringLiteral("Sync incomplete"));

    QCoro::Task<HttpReply> request(QByteArray verb, QString path, QUrlQuery query, std::optional<QByteArray> body);

    SecureStore m_store;
    HttpTransport m_transport;
    QString m_baseUrl;
    bool m_initialised = false;
    std::optional<QString> m_apiKey;
};

template <typename T>
QList<T> ApiService::decodeList(const QJsonValue& value, const char* what) {
    QList<T> out;
    if (value.isNull())
        return out;
    if (!value.isArray())
        throw DecodingError::notAnArray(what);
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            throw DecodingError::notAnObject(what);
        out.append(T::fromJson(element.toObject()));
    }
    return out;
}

template <typename T>
QList<T> ApiService::decodeListReply(const HttpReply& reply, QList<T> (*fast)(const QByteArray&), const char* what) {
    // A byte order mark is left to the text decoder.
    if (isUtf8Text(reply.contentType) && !reply.body.startsWith("\xEF\xBB\xBF")) {
        try {
            return fast(reply.body);
        } catch (const DecodingError&) {
            // Decoded again below: the Qt path reads the whole text before
            // any record, so it names a syntax fault past a bad record.
        }
    }
    return decodeList<T>(jsonOf(reply), what);
}
