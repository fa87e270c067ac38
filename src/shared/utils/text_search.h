#pragma once

#include <QString>

// Text as searches compare it: lower case, accents and other combining marks
// removed, so "Éric" is found by "eric" and "ERIC" alike.
QString foldForSearch(const QString& text);

// Whether `folded` (already folded) holds `foldedQuery`; an empty query
// matches everything.
inline bool foldedContains(const QString& folded, const QString& foldedQuery) {
    return foldedQuery.isEmpty() || folded.contains(foldedQuery);
}
