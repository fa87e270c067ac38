/*
 * Builds the table as one string and encodes it at the end. csvDocument first finds the widest
 * line, then has appendLine write the header and the rows to that width, with appendField quoting
 * where needed.
 */
#include "domain/export/csv_document.h"

namespace {

void appendField(QString& out, const QString& field) {
    const bool quoted = field.contains(u',') || field.contains(u'"') || field.contains(u'\r') ||
                        field.contains(u'\n');
    if (!quoted) {
        out += field;
        return;
    }
    out += u'"';
    QString escaped = field;
    // replace works in place, hence the copy. The field a"b is written as "a""b".
    out += escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    out += u'"';
}

void appendLine(QString& out, const QStringList& fields, qsizetype width) {
    for (qsizetype i = 0; i < width; ++i) {
        if (i > 0)
            out += u',';
        // A missing field adds nothing after its comma.
        if (i < fields.size())
            appendField(out, fields.at(i));
    }
    out += QStringLiteral("\r\n");
}

} // namespace

QByteArray csvDocument(const QStringList& header, const QList<QStringList>& rows) {
    qsizetype width = header.size();
    // A longer row widens all lines, the header included: with 2 titles and a row of 3 fields, the
    // header line ends in a comma.
    for (const QStringList& row : rows)
        width = std::max(width, row.size());
    QString text;
    appendLine(text, header, width);
    for (const QStringList& row : rows)
        appendLine(text, row, width);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
