#pragma once

#include <QString>

// How a typed search meets a record's name: both sides folded, then a plain
// "contains". Folding drops case and every combining accent (the text is
// decomposed, its marks removed), so "cafe" finds "Café" and "ÉTAGE" finds
// "étage"; the ligatures œ and æ read as "oe" and "ae", ß as "ss".
QString foldForSearch(const QString& text);

// Whether a text already folded by foldForSearch holds the folded needle;
// an empty needle matches everything.
bool foldedContains(const QString& foldedText, const QString& foldedNeedle);
