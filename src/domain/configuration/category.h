#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// A category of catalogue items, shown with its emoji.
struct Category {
    QString categoryId;
    QString categoryName;
    QString categoryIcon;
    std::optional<QString> deletedAt; // set while the category is in the bin

    bool isDeleted() const { return deletedAt.has_value(); }

    static Category fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const Category&) const = default;
};

struct CategoryCreate {
    QString categoryId;
    QString categoryName;
    QString categoryIcon;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};

struct CategoryUpdate {
    QString categoryName;
    QString categoryIcon;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};
