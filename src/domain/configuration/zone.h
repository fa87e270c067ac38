/*
 * Holds a zone as stored and the bodies of the two requests that write one: creating sends an
 * identifier and a name, updating only the name.
 */
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

struct Zone {
    QString zoneId;
    QString name;
    /* Presence alone marks a deletion: even an empty string here makes isDeleted true. */
    std::optional<QString> deletedAt;

    bool isDeleted() const { return deletedAt.has_value(); }

    static Zone fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const Zone&) const = default;
};

struct ZoneCreate {
    QString zoneId;
    QString name;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};

struct ZoneUpdate {
    QString name;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};
