/*
 * Decodes a file's bytes as UTF-8, picks the separator from the first line, then splits the text
 * into records in one pass, character by character. The first record that is not blank becomes the
 * header and the others the table's records. Text that fails to decode, or holds no such record,
 * gives a table with an error and no records.
 */
#include "domain/import/csv_reader.h"

#include "domain/export/csv_document.h"
#include "domain/import/import_texts.h"

#include <QStringDecoder>

namespace {

// Counts the candidates outside quotes on the first line.
QChar detectSeparator(const QString& text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips the flag twice and so leaves it as it was.
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    // A tie, as in a header of one column, goes to the comma.
    return semicolons > commas ? u';' : u',';
}

bool isBlank(const QStringList& fields) {
    return fields.size() == 1 && fields.front().isEmpty();
}

} // namespace

CsvTable readCsv(const QByteArray& data) {
    CsvTable table;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(data);
    if (decoder.hasError()) {
        table.error = ImportTexts::notUtf8();
        return table;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    table.separator = detectSeparator(text);

    QList<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool fieldStart = true;  // nothing of the field read yet
    int row = 1;
    record.rowNumber = 1;
    auto endField = [&] {
        record.fields.append(field);
        field.clear();
        fieldStart = true;
    };
    auto endRecord = [&] {
        endField();
        if (!isBlank(record.fields))
            records.append(record);
        // The number advances for blank lines too, so a record after one keeps its spreadsheet
        // row.
        record = CsvRecord{};
        record.rowNumber = ++row;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes two quotes stand for one: "a""b" reads as a"b.
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == table.separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CRLF is taken as one line end; counted as two, it would push every later row number
            // off.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
        } else {
            field += c;
            fieldStart = false;
        }
    }
    if (quoted)
        record.unterminatedQuote = true;
    // Closes a last line that has no line end. After a final line end nothing is pending, so no
    // extra record is made.
    if (!field.isEmpty() || !record.fields.isEmpty() || quoted)
        endRecord();
    if (records.isEmpty()) {
        table.error = ImportTexts::emptyFile();
        return table;
    }
    table.header = records.takeFirst().fields;
    table.records = std::move(records);
    return table;
}

QString csvCellText(const QString& cell) {
    if (cell.size() > 1 && cell.front() == u'\'' && csvCellReadsAsFormula(cell.mid(1)))
        return cell.mid(1);
    return cell;
}
