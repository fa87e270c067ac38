#pragma once

#include "domain/clients/client_location.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A company at whose address machines stand.
struct Client {
    QString clientId;
    QString name;
    QString address;
    std::optional<QString> zoneId;
    std::optional<QString> visitId;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<double> latitude;
    std::optional<double> longitude;
    QList<ClientLocation> locations;
    // Computed by the server; never written back.
    int machineCount = 0;
    int criticalMachineCount = 0;
    int frictionMachineCount = 0;
    std::optional<QString> deletedAt;

    bool isDeleted() const { return deletedAt.has_value(); }
    bool hasCoordinates() const { return latitude.has_value() && longitude.has_value(); }

    // One reader per source: json::Reader over a QJsonObject, json::FastReader
    // over simdjson for the large lists. Instantiated for both in the .cpp.
    static constexpr const char* jsonRecord = "Client";
    template <class R> static Client read(const R& r);
    static Client fromJson(const QJsonObject& json);
    // Optional members only when set (an empty string is written); "locations"
    // only when there are some.
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const Client&) const = default;
};

// "client_id" only when not empty; zone, visit, phone and e-mail only when
// set and not empty; coordinates only when set.
struct ClientCreate {
    QString clientId;
    QString name;
    QString address;
    std::optional<QString> zoneId;
    std::optional<QString> visitId;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<double> latitude;
    std::optional<double> longitude;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};

// Optional members only when set; an empty string is sent as is (that is how
// the phone and e-mail are cleared). A reference or a coordinate the user
// cleared is sent as null: the server keeps a member that is left out.
struct ClientUpdate {
    QString name;
    QString address;
    std::optional<QString> zoneId;
    std::optional<QString> visitId;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<double> latitude;
    std::optional<double> longitude;
    // Sent as null when the member itself is none.
    bool clearZone = false;
    bool clearVisit = false;
    bool clearLatitude = false;
    bool clearLongitude = false;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};
