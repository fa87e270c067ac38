#include "domain/import/unknown_values.h"

void UnknownValueChoices::choose(const UnknownValue& value, const QString& recordId) {
    m_choices.insert(key(value), recordId);
}

void UnknownValueChoices::forget(const UnknownValue& value) {
    m_choices.remove(key(value));
}

std::optional<QString> UnknownValueChoices::choice(const UnknownValue& value) const {
    const auto found = m_choices.constFind(key(value));
    if (found == m_choices.cend())
        return std::nullopt;
    return *found;
}

// Zones are found by name and frequencies by id without case: "nord" and
// "Nord " are one value to answer for.
QString UnknownValueChoices::key(const UnknownValue& value) {
    return QString::number(int(value.kind)) + QLatin1Char(':') + value.text.trimmed().toCaseFolded();
}
