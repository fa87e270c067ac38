#include "domain/export/csv_document.h"

#include <algorithm>

// Spreadsheet programs run a cell that starts with "=", "+", "-" or "@" (or
// a tab or carriage return before one) as a formula, so a client named
// "=HYPERLINK(...)" would become a link, or worse, on the office's machine.
// Such cells get a leading apostrophe, which spreadsheets read as "text".
// A sign followed only by what numbers and phone numbers are made of
// ("+33 6 12 34 56 78", "-12,5") is left alone, as is a lone sign; "-2+3…"
// is not, since a spreadsheet computes it.
bool csvCellReadsAsFormula(const QString& field) {
    if (field.isEmpty())
        return false;
    const QChar first = field.front();
    if (first == u'=' || first == u'@' || first == u'\t' || first == u'\r')
        return true;
    if (first != u'+' && first != u'-')
        return false;
    // A lone sign, or a row of dashes standing for "none", computes nothing.
    if (std::all_of(field.cbegin(), field.cend(), [first](QChar c) { return c == first; }))
        return false;
    if (!field.at(1).isDigit())
        return true;
    for (qsizetype i = 2; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (!c.isDigit() && c != u' ' && c != u'.' && c != u',' && c != u'(' && c != u')' && c != u'-' &&
            c != u'/')
            return true;
    }
    return false;
}

namespace {

void appendField(QString& out, const QString& text) {
    const QString field = csvCellReadsAsFormula(text) ? QLatin1Char('\'') + text : text;
    const bool quoted =
        field.contains(u',') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!quoted) {
        out += field;
        return;
    }
    out += u'"';
    QString escaped = field;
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
