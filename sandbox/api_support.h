#pragma once

#include "http_server.h"
#include "store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <optional>

// Record kinds as the store and the bin name them.
namespace kinds {
inline const QString categories = QStringLiteral("categories");
inline const QString items = QStringLiteral("items");
inline const QString machineTypes = QStringLiteral("machine_types");
inline const QString visits = QStringLiteral("visit_definitions");
inline const QString zones = QStringLiteral("zones");
inline const QString clients = QStringLiteral("clients");
inline const QString locations = QStringLiteral("client_locations");
inline const QString machines = QStringLiteral("machines");
inline const QString operators = QStringLiteral("operators");
inline const QString routes = QStringLiteral("routes");
} // namespace kinds

// Reserved references that count as "not set" and need no record.
inline const QString reservedZone = QStringLiteral("zone-default");
inline const QString reservedVisit = QStringLiteral("0xDefault");

// ---- request bodies: every rule broken is a 400 that names the member ----
// Every text of a body (names, descriptions, identifiers) is at most this
// many characters and valid Unicode, whatever member holds it.
inline constexpr qsizetype kMaxTextLength = 1000;
QJsonObject objectBody(const Request& request);
QJsonArray arrayBody(const Request& request);
// An update as the product's server applies it: the stored members with the
// body's laid over them; a member the body leaves out stays as stored, and
// one the body sends as null is cleared. The result is checked as a whole
// record by the same rules as a creation.
QJsonObject mergedUpdate(const QJsonObject& stored, const QJsonObject& body);

QString requiredString(const QJsonObject& body, const QString& key, bool allowEmpty = false);
std::optional<QString> optionalString(const QJsonObject& body, const QString& key);
double requiredNumber(const QJsonObject& body, const QString& key);
std::optional<double> optionalNumber(const QJsonObject& body, const QString& key);
int requiredInteger(const QJsonObject& body, const QString& key);
std::optional<int> optionalInteger(const QJsonObject& body, const QString& key);
std::optional<QJsonArray> optionalArray(const QJsonObject& body, const QString& key);
bool isInteger(const QJsonValue& value);

// A path or query argument that must be a decimal integer.
int integerArgument(const QString& text, const QString& what);

[[noreturn]] void badRequest(const QString& message);
[[noreturn]] void notFound(const QString& message);
[[noreturn]] void conflict(const QString& message);

// ---- records ----
// The record as the API shows it: its members, then "deleted_at" when binned.
QJsonObject recordJson(const Record& record);
Record requireRecord(const Store& store, const QString& kind, const QString& id, const QString& what);
// Same, refusing a record that is in the bin (409: restore it first).
Record requireLive(const Store& store, const QString& kind, const QString& id, const QString& what);
// A reference held by a body member must name an existing record (binned or
// not); empty means no reference, and the reserved values need none.
void requireReference(const Store& store, const QString& kind, const std::optional<QString>& id,
                      const QString& member);
void refuseExisting(const Store& store, const QString& kind, const QString& id, const QString& what);

// ---- routing ----
struct RouteArgs {
    QStringList values;
    const QString& operator[](qsizetype i) const { return values.at(i); }
};
using RouteHandler = std::function<Reply(const Request&, const RouteArgs&)>;

class ApiRouter {
public:
    // Patterns are segments after "/api", "*" matching one segment.
    void add(const QByteArray& method, const QString& pattern, RouteHandler handler, bool cacheable = false,
             QStringList queryKeys = {});
    // GET replies are cached; `queryKeys` names every query member the
    // handler reads, and only those take part in the cache key, so that
    // queries a route ignores cannot fill the cache.
    void get(const QString& pattern, RouteHandler handler, QStringList queryKeys = {}) {
        add("GET", pattern, std::move(handler), true, std::move(queryKeys));
    }
    void post(const QString& pattern, RouteHandler handler) { add("POST", pattern, std::move(handler)); }
    void put(const QString& pattern, RouteHandler handler) { add("PUT", pattern, std::move(handler)); }
    void del(const QString& pattern, RouteHandler handler) { add("DELETE", pattern, std::move(handler)); }

    struct Match {
        const RouteHandler* handler = nullptr;
        RouteArgs args;
        bool cacheable = false;
        QStringList queryKeys;
        QStringList allowed; // methods of a path that matched without its method
    };
    Match match(const QByteArray& method, const QStringList& segments) const;

private:
    struct Entry {
        QByteArray method;
        QStringList pattern;
        RouteHandler handler;
        bool cacheable;
        QStringList queryKeys;
    };
    QList<Entry> m_entries;
};
