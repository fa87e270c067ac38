/*
 * Reduces text to a form in which case and accents no longer count, so that searching is a plain
 * substring test. Plain ASCII takes a short path; other text is decomposed, stripped of marks, has
 * its ligatures spelled out and is case-folded last.
 */
#include "shared/utils/search_text.h"

namespace {

bool isPlainAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString foldForSearch(const QString& text) {
    // Most names are plain ASCII: lower-casing is all they need, and this
    // keeps folding ten thousand names well inside one frame.
    if (isPlainAscii(text))
        return text.toLower();
    // Decomposition turns "é" into "e" and a separate accent, which the loop drops. The letters œ,
    // æ and ß do not decompose, hence their own cases below.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            continue;
        default:
            break;
        }
        switch (c.unicode()) {
        case u'œ':
        case u'Œ':
            folded += QLatin1String("oe");
            continue;
        case u'æ':
        case u'Æ':
            folded += QLatin1String("ae");
            continue;
        case u'ß':
            folded += QLatin1String("ss");
            continue;
        default:
            break;
        }
        folded += c;
    }
    // Folding comes last, so the loop has to match both cases of each ligature. For ASCII it
    // agrees with toLower(), which keeps the two paths comparable.
    return folded.toCaseFolded();
}

bool foldedContains(const QString& foldedText, const QString& foldedNeedle) {
    return foldedNeedle.isEmpty() || foldedText.contains(foldedNeedle);
}
