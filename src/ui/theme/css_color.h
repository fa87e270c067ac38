#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <utility>

// "rgba(r, g, b, a)" with a from 0 to 255, for style sheets: they do not
// read #AARRGGBB reliably.
inline QString cssColor(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The same with the opacity as a fraction, which the style sheet parser
// rounds to its 0 to 255 alpha where the integer form keeps QColor's own
// (truncated) alpha: tints written this way keep exactly their old tone.
inline QString cssColorFraction(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

// Replaces each %name% of a style sheet template with its value.
inline QString fillSheet(QString sheet, const QList<std::pair<QString, QString>>& values) {
    for (const auto& [name, value] : values)
        sheet.replace(QLatin1Char('%') + name + QLatin1Char('%'), value);
    return sheet;
}
