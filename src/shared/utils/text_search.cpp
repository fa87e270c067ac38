/*
 * Folds text for accent-blind comparison; only text holding a character outside ASCII pays for
 * decomposition.
 */
#include "shared/utils/text_search.h"

QString foldForSearch(const QString& text) {
    // Plain ASCII needs no decomposition: the common case stays cheap.
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toLower();
    // Splits "è" into "e" plus a combining mark that the loop drops, so "Crème" ends as "creme".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining &&
            c.category() != QChar::Mark_Enclosing)
            folded.append(c);
    return folded.toCaseFolded();
}
