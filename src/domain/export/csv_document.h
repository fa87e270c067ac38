#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// A table as a CSV file that spreadsheet programs open as they are: RFC 4180
// (fields holding a comma, a quote, a CR or an LF are quoted, quotes doubled,
// lines ended by CRLF), in UTF-8 behind a byte order mark, without which most
// spreadsheets read the file in the local 8-bit encoding and garble accents.
// Rows shorter than the header are padded with empty fields. A cell a
// spreadsheet would run as a formula (= + - @ first, but not a signed number
// or phone number) is written with a leading apostrophe.
QByteArray csvDocument(const QStringList& header, const QList<QStringList>& rows);

// Whether a spreadsheet would run the cell as a formula, which the document
// then writes behind an apostrophe.
bool csvCellReadsAsFormula(const QString& field);
