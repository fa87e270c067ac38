#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// A site inside a client's premises (a floor, an office).
struct ClientLocation {
    QString locationId; // "site:{client id}:{slug}"
    QString clientId;
    QString description;
    std::optional<QString> deletedAt;

    bool isDeleted() const { return deletedAt.has_value(); }

    // One reader per source: json::Reader over a QJsonObject, json::FastReader
    // over simdjson for the large lists. Instantiated for both in the .cpp.
    static constexpr const char* jsonRecord = "ClientLocation";
    template <class R> static ClientLocation read(const R& r);
    static ClientLocation fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const ClientLocation&) const = default;
};

// "location_id" only when not empty.
struct ClientLocationCreate {
    QString locationId;
    QString clientId;
    QString description;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};

// All three members, always.
struct ClientLocationUpdate {
    QString locationId;
    QString clientId;
    QString description;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};
