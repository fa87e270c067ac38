#pragma once

#include <QString>
#include <optional>

// Readers of cells shared by the clients and machines files.

// A number a spreadsheet may have written with a decimal comma ("-20,25"),
// within [-limit, limit]; none when it is not one.
std::optional<double> readCoordinate(const QString& text, double limit);

// A name as the export shows it, without the " (deleted)" it adds to a
// record in the bin (in either language); "--" and "-", which it writes
// for nothing, read as empty.
QString nameWithoutMarks(const QString& text);

// Names compared as the lists do: without case, around blanks trimmed.
bool sameName(const QString& a, const QString& b);
