#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class VisitFrequency;

// A visit frequency as the server stores it. `type` is "timesPerWeek" or
// "twiceDaily"; days are 0 = Monday … 6 = Sunday.
struct VisitDefinition {
    QString visitId;
    QString type;
    std::optional<int> timesPerWeek;
    QList<int> selectedDays;
    std::optional<QString> deletedAt;

    bool isDeleted() const { return deletedAt.has_value(); }

    // Throws the frequency's own argument error on inconsistent data.
    VisitFrequency toFrequency() const;
    QString getDisplayName(const QStringList& dayLetters,
                           const std::function<QString(int)>& timesPerWeekLabel,
                           const QString& twiceDailyLabel) const;

    static VisitDefinition fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
    bool operator==(const VisitDefinition&) const = default;

private:
    // Older servers store the days as JSON text: accept both forms, and give
    // an empty list for anything unreadable.
    static QList<int> parseSelectedDays(const QJsonValue& value);
};

// "times_per_week" is always sent, as null when there is none.
struct VisitDefinitionCreate {
    QString visitId;
    QString type;
    std::optional<int> timesPerWeek;
    QList<int> selectedDays;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};

// "times_per_week" only when set.
struct VisitDefinitionUpdate {
    QString type;
    std::optional<int> timesPerWeek;
    QList<int> selectedDays;

    QJsonObject toJson() const;
    QByteArray toJsonBytes() const;
};
