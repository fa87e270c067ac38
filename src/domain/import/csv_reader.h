#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One record of a CSV file: its fields and its row as a spreadsheet numbers
// it (the header is row 1, a blank line is a row too; a quoted field may
// hold line breaks, so rows and the file's lines differ).
struct CsvRecord {
    int rowNumber = 0;
    QStringList fields;
    // A quote opened and never closed: the record runs to the end of the file.
    bool unterminatedQuote = false;
    bool operator==(const CsvRecord&) const = default;
};

struct CsvTable {
    // Empty when the file could be read; otherwise why not (not UTF-8, empty).
    QString error;
    QChar separator = u',';
    QStringList header;
    QList<CsvRecord> records;
};

// Reads what the exports write and what spreadsheet programs save: UTF-8
// with or without a byte order mark; comma or semicolon, whichever the
// header line holds more of outside quotes; RFC 4180 quoting (doubled
// quotes, separators and line breaks inside quoted fields); CRLF, LF or CR
// line ends. Blank lines are skipped. A quote inside an unquoted field is
// kept as text, as spreadsheets do.
CsvTable readCsv(const QByteArray& data);

// A cell the export wrote with a leading apostrophe so that a spreadsheet
// shows it as text (a formula-like "=SUM(A1)") is given back without it.
QString csvCellText(const QString& cell);
