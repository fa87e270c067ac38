#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// An ingredient or consumable that goes into machines.
struct Item {
    QString itemId;
    QString name;
    std::optional<QString> categoryId;
    QString unit;
    double conversionFactor = 1.0;
    std::optional<QString> deletedAt;

    bool isDeleted() const { return deletedAt.has_value(); }

    static Item fromJson(const QJsonObject& json);
    // "category_id" only when set; the factor always as a real.
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const Item&) const = default;
};

// "category_id" is always sent, as null when there is none.
struct ItemCreate {
    QString itemId;
    QString name;
    std::optional<QString> categoryId;
    QString unit;
    double conversionFactor = 1.0;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};

struct ItemUpdate {
    QString name;
    std::optional<QString> categoryId;
    QString unit;
    double conversionFactor = 1.0;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};
