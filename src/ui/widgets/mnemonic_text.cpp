/*
 * Doubles each "&" in a text and undoes it again, dropping single ones.
 */
#include "ui/widgets/mnemonic_text.h"

QString escapeMnemonic(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}

QString plainFromMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            plain.append(text.at(i));
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            plain.append(QLatin1Char('&'));
            // Skips the pair's second "&", so "a&&&b" gives "a&b": one pair, then a lone mark.
            ++i;
        }
    }
    return plain;
}
