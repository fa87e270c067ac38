/*
 * Reads and writes visit definitions as JSON and turns them into a VisitFrequency for display.
 * Reading is lenient about the selected days, which may come as an array or as a string holding
 * one, while writing always produces a plain array. The write() overloads treat an unset number of
 * visits differently, and getDisplayName() leaves the wording to toFrequency() and the labels it
 * is given.
 */
#include "domain/configuration/visit_definition.h"

#include "domain/json/json_read.h"
#include "shared/models/visit_frequency.h"

#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace {
QJsonArray daysArray(const QList<int>& days) {
    QJsonArray array;
    for (int day : days)
        array.append(day);
    return array;
}

// Gives an explicit null for an unset count, so the full record and the create body always name
// the key.
QJsonValue timesOrNull(const std::optional<int>& times) {
    return times ? QJsonValue(*times) : QJsonValue(QJsonValue::Null);
}

json::ObjectWriter write(const VisitDefinition& v) {
    json::ObjectWriter w;
    w.addString("visit_id", v.visitId)
        .addString("type", v.type)
        .add("times_per_week", timesOrNull(v.timesPerWeek))
        .add("selected_days", daysArray(v.selectedDays))
        .addIfSet("deleted_at", v.deletedAt);
    return w;
}

json::ObjectWriter write(const VisitDefinitionCreate& v) {
    json::ObjectWriter w;
    w.addString("visit_id", v.visitId)
        .addString("type", v.type)
        .add("times_per_week", timesOrNull(v.timesPerWeek))
        .add("selected_days", daysArray(v.selectedDays));
    return w;
}

json::ObjectWriter write(const VisitDefinitionUpdate& v) {
    json::ObjectWriter w;
    w.addString("type", v.type);
    // Unlike the create body, an update leaves the key out when no count is set, so it says
    // nothing about the count instead of sending null.
    if (v.timesPerWeek)
        w.addInt("times_per_week", *v.timesPerWeek);
    w.add("selected_days", daysArray(v.selectedDays));
    return w;
}
} // namespace

// Both [1,3] and the string "[1,3]" give 1 and 3. The result is all or nothing: one element that
// is not a number, as in [1,"x"], empties the whole list. Order and duplicates are kept, and
// values are not checked against the days of a week.
QList<int> VisitDefinition::parseSelectedDays(const QJsonValue& value) {
    QJsonArray array;
    if (value.isArray()) {
        array = value.toArray();
    } else if (value.isString()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
        // Text that is not valid JSON, or that holds an object, counts as no days and raises no
        // error.
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            return {};
        array = doc.array();
    } else {
        // Any other kind of value, null included, also means no days.
        return {};
    }
    QList<int> days;
    days.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isDouble())
            return {};
        // Fractions are cut towards zero, so 2.9 becomes 2; the range test below then works on the
        // whole number that will be stored.
        const double day = std::trunc(element.toDouble());
        // Beyond int no day can be meant; converting it would be undefined.
        if (day < std::numeric_limits<int>::min() || day > std::numeric_limits<int>::max())
            return {};
        days.append(static_cast<int>(day));
    }
    return days;
}

// The values follow the member order of VisitDefinition, with the days going through
// parseSelectedDays() and not through a reader method.
VisitDefinition VisitDefinition::fromJson(const QJsonObject& json) {
    const json::Reader r(json, "VisitDefinition");
    return VisitDefinition{r.string("visit_id"), r.string("type"), r.optInteger("times_per_week"),
                           parseSelectedDays(r.value("selected_days")), r.optString("deleted_at")};
}

// Any type other than "twiceDaily" is treated as a number of times per week. Without a stored
// count the number of selected days is used, so days 1, 3 and 5 give 3; a stored count wins even
// when it differs from the days. Twice daily ignores the count.
VisitFrequency VisitDefinition::toFrequency() const {
    if (type == QLatin1String("twiceDaily"))
        return VisitFrequency::twiceDaily(selectedDays);
    return VisitFrequency::timesPerWeek(timesPerWeek.value_or(int(selectedDays.size())), selectedDays);
}

// Day letters and labels come from the caller, so this record needs no translations of its own.
QString VisitDefinition::getDisplayName(const QStringList& dayLetters,
                                        const std::function<QString(int)>& timesPerWeekLabel,
                                        const QString& twiceDailyLabel) const {
    return toFrequency().getFullDisplayName(dayLetters, timesPerWeekLabel, twiceDailyLabel);
}

QJsonObject VisitDefinition::toJson() const {
    return write(*this).toObject();
}
QByteArray VisitDefinition::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject VisitDefinitionCreate::toJson() const {
    return write(*this).toObject();
}
QByteArray VisitDefinitionCreate::toJsonBytes() const {
    return write(*this).toBytes();
}
QJsonObject VisitDefinitionUpdate::toJson() const {
    return write(*this).toObject();
}
QByteArray VisitDefinitionUpdate::toJsonBytes() const {
    return write(*this).toBytes();
}
