#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <utility>

// "rgba(r, g, b, a)" for style sheets: they do not read #AARRGGBB reliably.
inline QString cssRgba(const QColor& color, const QString& alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

// With a from 0 to 255: QColor's own (truncated) alpha.
inline QString cssColor(const QColor& color) {
    return cssRgba(color, QString::number(color.alpha()));
}

// With the opacity as a fraction, which the style sheet parser rounds to its
// 0 to 255 alpha: tints written this way keep exactly their old tone.
inline QString cssColorFraction(const QColor& color) {
    return cssRgba(color, QStringLiteral("%1").arg(color.alphaF()));
}

// Replaces each %name% of a style sheet template with its value.
inline QString fillSheet(QString sheet, const QList<std::pair<QString, QString>>& values) {
    for (const auto& [name, value] : values)
        sheet.replace(QLatin1Char('%') + name + QLatin1Char('%'), value);
    return sheet;
}
