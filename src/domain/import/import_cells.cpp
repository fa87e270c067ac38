/*
 * Reads single cells as coordinates or names and compares names, trimming blanks around the text
 * first.
 */
#include "domain/import/import_cells.h"

#include <QStringList>
#include <cmath>

std::optional<double> readCoordinate(const QString& text, double limit) {
    QString number = text.trimmed();
    // Commas are left alone when there is a point: "-20,25" becomes -20.25, while "1,234.5" does
    // not parse and gives none.
    if (!number.contains(u'.'))
        number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

QString nameWithoutMarks(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("--") || trimmed == QLatin1String("-"))
        return {};
    // The suffix counts only at the end of the name.
    for (const QString& suffix : {QStringLiteral(" (deleted)"), QStringLiteral(" (supprimé)")}) {
        if (trimmed.endsWith(suffix))
            return trimmed.chopped(suffix.size()).trimmed();
    }
    return trimmed;
}

bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
