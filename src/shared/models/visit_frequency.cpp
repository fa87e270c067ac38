/*
 * Builds, displays, serialises and hashes visit frequencies. The two factories check their input
 * and throw ArgumentError before any object exists, then sort the days. The display, JSON, text
 * and hash functions rely on that normal form and only read it.
 */
#include "shared/models/visit_frequency.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QSet>
#include <algorithm>

namespace {

// Throws on the first day out of range, then on duplicates, found by comparing sizes: {1, 1, 3}
// makes a set of 2 from a list of 3. An empty list passes.
void validateDays(const QList<int>& days) {
    for (int day : days) {
        if (day < 0 || day > 6)
            throw ArgumentError(QStringLiteral("Jour invalide: %1 (doit être 0-6)").arg(day));
    }
    if (QSet<int>(days.begin(), days.end()).size() != days.size())
        throw ArgumentError(QStringLiteral("Jours en double détectés"));
}

} // namespace

QString frequencyTypeName(FrequencyType type) {
    return type == FrequencyType::twiceDaily ? QStringLiteral("twiceDaily") : QStringLiteral("timesPerWeek");
}

QString toString(FrequencyType type) {
    return QStringLiteral("FrequencyType.") + frequencyTypeName(type);
}

VisitFrequency VisitFrequency::timesPerWeek(int n, QList<int> days) {
    if (n < 0 || n > 7)
        throw ArgumentError(QStringLiteral("timesPerWeek doit être entre 0 et 7, reçu: %1").arg(n));
    // Zero visits is a valid frequency, but only without days.
    if (n == 0) {
        if (!days.isEmpty())
            throw ArgumentError(QStringLiteral("selectedDays doit être vide quand timesPerWeek=0"));
        return VisitFrequency(FrequencyType::timesPerWeek, 0, {});
    }
    // The count is compared before the days themselves are checked, so a list of the wrong length
    // is reported as such even if it also holds invalid days.
    if (days.size() != n)
        throw ArgumentError(QStringLiteral("selectedDays doit avoir exactement %1 éléments, reçu: %2")
                                .arg(n)
                                .arg(days.size()));
    validateDays(days);
    // Sorted because the defaulted equality and the hash both depend on order: {4, 0} and {0, 4}
    // must be the same frequency.
    std::sort(days.begin(), days.end());
    return VisitFrequency(FrequencyType::timesPerWeek, n, std::move(days));
}

// No count is stored, which is what sets times_per_week to null in the JSON. An empty day list is
// accepted.
VisitFrequency VisitFrequency::twiceDaily(QList<int> days) {
    validateDays(days);
    std::sort(days.begin(), days.end());
    return VisitFrequency(FrequencyType::twiceDaily, std::nullopt, std::move(days));
}

QString VisitFrequency::getFullDisplayName(const QStringList& dayLetters,
                                           const std::function<QString(int)>& timesPerWeekLabel,
                                           const QString& twiceDailyLabel) const {
    QList<int> sorted = m_selectedDays;
    std::sort(sorted.begin(), sorted.end());
    QStringList letters;
    // value() gives an empty string for a missing index, so a short letter list does not fail.
    // Days {0, 2} with letters L and M at those places read "L-M".
    for (int day : sorted)
        letters << dayLetters.value(day);
    const QString daysText = letters.join(QLatin1Char('-'));

    if (m_type == FrequencyType::twiceDaily) {
        // Without days the label stands alone, with no empty parentheses.
        if (daysText.isEmpty())
            return twiceDailyLabel;
        return twiceDailyLabel + QStringLiteral(" (") + daysText + QLatin1Char(')');
    }
    const int count = m_timesPerWeek.value_or(int(m_selectedDays.size()));
    return timesPerWeekLabel(count) + QStringLiteral(" (") + daysText + QLatin1Char(')');
}

// Both kinds write the same three keys; a missing count is an explicit null rather than an absent
// key.
QJsonObject VisitFrequency::toJson() const {
    QJsonArray days;
    for (int day : m_selectedDays)
        days.append(day);
    return QJsonObject{
        {QStringLiteral("type"), frequencyTypeName(m_type)},
        {QStringLiteral("times_per_week"),
         m_timesPerWeek ? QJsonValue(*m_timesPerWeek) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("selected_days"), days},
    };
}

QString VisitFrequency::toString() const {
    QStringList days;
    for (int day : m_selectedDays)
        days << QString::number(day);
    // The leading :: is needed because the member toString hides the free function. Passing all
    // the values to one arg() call substitutes them in a single pass, so inserted text is not
    // scanned for placeholders.
    return QStringLiteral("VisitFrequency(type: %1, timesPerWeek: %2, selectedDays: [%3])")
        .arg(::toString(m_type), m_timesPerWeek ? QString::number(*m_timesPerWeek) : QStringLiteral("null"),
             days.join(QStringLiteral(", ")));
}

size_t qHash(const VisitFrequency& frequency, size_t seed) noexcept {
    // -1 stands for "no count", which no valid frequency holds.
    return qHashMulti(seed, int(frequency.type()), frequency.timesPerWeek().value_or(-1),
                      qHashRange(frequency.selectedDays().begin(), frequency.selectedDays().end()));
}
