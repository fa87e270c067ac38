/*
 * Ties a file's headings to the known columns, in English or French, and reads cells through that
 * match. matchColumns files both spellings of a column in one hash under a normalised key, then
 * looks up each heading of the file there. The positions it finds are what cell and hasCell use to
 * index a record's fields. A column number is an index into the list given to matchColumns, so
 * callers must keep to that list's order.
 */
#include "domain/import/import_columns.h"

#include "domain/import/csv_reader.h"
#include "shared/utils/identifiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {

// The French catalogues, whatever language runs: a French file may be read
// by an English-speaking office and the other way round.
const std::vector<std::unique_ptr<QTranslator>>& frenchCatalogues() {
    // Loaded on the first call and kept for later ones; a catalogue that does not load is left
    // out.
    static const std::vector<std::unique_ptr<QTranslator>> catalogues = [] {
        std::vector<std::unique_ptr<QTranslator>> loaded;
        const QDir folder(QStringLiteral(":/i18n"));
        for (const QString& name : folder.entryList({QStringLiteral("*_fr.qm")}, QDir::Files)) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(folder.filePath(name)))
                loaded.push_back(std::move(translator));
        }
        return loaded;
    }();
    return catalogues;
}

QString frenchHeading(const CsvColumn& column) {
    for (const auto& catalogue : frenchCatalogues()) {
        const QString text = catalogue->translate(column.context, column.heading);
        // An empty answer means this catalogue lacks the text, so the next one is asked; when none
        // has it, the source heading stands in.
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(column.heading);
}

QString comparable(const QString& heading) {
    QString folded = foldAccents(heading);
    // Blanks inside the heading go too, so "Zip code" and "Zipcode" give the same key.
    folded.removeIf([](QChar c) { return c.isSpace(); });
    return folded;
}

} // namespace

QString columnHeading(const CsvColumn& column) {
    return QCoreApplication::translate(column.context, column.heading);
}

QStringList columnHeadings(const QList<CsvColumn>& columns) {
    QStringList headings;
    headings.reserve(columns.size());
    for (const CsvColumn& column : columns)
        headings.append(columnHeading(column));
    return headings;
}

ColumnMatch matchColumns(const QStringList& header, const QList<CsvColumn>& columns) {
    QHash<QString, int> known;
    for (int i = 0; i < columns.size(); ++i) {
        known.insert(comparable(QString::fromUtf8(columns[i].heading)), i);
        // When both spellings give the same key, this only writes the same index again.
        known.insert(comparable(frenchHeading(columns[i])), i);
    }
    ColumnMatch match;
    for (int position = 0; position < header.size(); ++position) {
        const QString heading = csvCellText(header[position]).trimmed();
        const auto found = known.constFind(comparable(heading));
        if (found == known.cend()) {
            if (!heading.isEmpty())
                match.unknown.append(heading);
        } else if (!match.positions.contains(*found)) {
            match.positions.insert(*found, position);
        }
    }
    return match;
}

QString ColumnMatch::cell(const QStringList& fields, int column) const {
    const auto at = positions.constFind(column);
    if (at == positions.cend() || *at >= fields.size())
        return {};
    // The first trim keeps a leading blank from hiding the export's apostrophe; the second removes
    // blanks that stood behind it.
    return csvCellText(fields.at(*at).trimmed()).trimmed();
}

// Tells a missing cell from an empty one, since cell() returns an empty string for both.
bool ColumnMatch::hasCell(const QStringList& fields, int column) const {
    const auto at = positions.constFind(column);
    return at != positions.cend() && *at < fields.size();
}
