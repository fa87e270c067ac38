#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A column the exports write and the import reads: its heading as source
// text of the exporter's translation context, so that the export writes it
// in the user's language and the import knows it in English and in French.
struct CsvColumn {
    const char* context;
    const char* heading;
};

// The heading in the running language, as the export writes it.
QString columnHeading(const CsvColumn& column);
QStringList columnHeadings(const QList<CsvColumn>& columns);

// The file's headings against the known columns, each known in English and
// French, compared without case, accents or blanks ("E-mail " is not
// "Email", "telephone" is "Téléphone").
struct ColumnMatch {
    // Position in `columns` → position in the file's header; absent columns
    // have no entry. A heading given twice counts at its first place.
    QHash<int, int> positions;
    // The file's headings that name no known column, as spelt there.
    QStringList unknown;

    bool has(int column) const { return positions.contains(column); }
    // The trimmed cell of `column` in `fields`; empty when the column is
    // absent or the record short.
    QString cell(const QStringList& fields, int column) const;
    // Whether the record has the column's cell at all.
    bool hasCell(const QStringList& fields, int column) const;
};
ColumnMatch matchColumns(const QStringList& header, const QList<CsvColumn>& columns);
