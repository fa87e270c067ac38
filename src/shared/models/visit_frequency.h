#pragma once

#include "shared/models/argument_error.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

enum class FrequencyType { timesPerWeek, twiceDaily };

// "timesPerWeek" / "twiceDaily": the name the server stores.
QString frequencyTypeName(FrequencyType type);
// "FrequencyType.timesPerWeek".
QString toString(FrequencyType type);

// How often a client is visited: n visits a week on exactly n weekdays, or
// twice a day on any set of weekdays (0 = Monday ... 6 = Sunday). Validated
// when built; the French messages of ArgumentError are meant for developers.
class VisitFrequency {
public:
    // Throws ArgumentError.
    static VisitFrequency timesPerWeek(int n, QList<int> days);
    static VisitFrequency twiceDaily(QList<int> days);

    FrequencyType type() const { return m_type; }
    std::optional<int> timesPerWeek() const { return m_timesPerWeek; }
    const QList<int>& selectedDays() const { return m_selectedDays; }

    // dayLetters: the seven letters Monday ... Sunday of the shared catalogue;
    // timesPerWeekLabel: visitFrequencyTimesPerWeek(count); twiceDailyLabel: "2×/day".
    QString getFullDisplayName(const QStringList& dayLetters,
                               const std::function<QString(int)>& timesPerWeekLabel,
                               const QString& twiceDailyLabel) const;

    QJsonObject toJson() const;
    QString toString() const;

    friend bool operator==(const VisitFrequency&, const VisitFrequency&) = default;

private:
    VisitFrequency(FrequencyType type, std::optional<int> timesPerWeek, QList<int> days)
        : m_type(type), m_timesPerWeek(timesPerWeek), m_selectedDays(std::move(days)) {}

    FrequencyType m_type;
    std::optional<int> m_timesPerWeek;
    QList<int> m_selectedDays;
};

size_t qHash(const VisitFrequency& frequency, size_t seed = 0) noexcept;
