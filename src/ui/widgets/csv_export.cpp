/*
 * Asks for a target path, then writes the bytes there, as two separate calls linked by the
 * returned path. A scripted path sits in one function-local static shared by all callers and
 * replaces a single dialog.
 */
#include "ui/widgets/csv_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

std::optional<QString>& scriptedPath() {
    static std::optional<QString> path;
    return path;
}

} // namespace

QString chooseCsvPath(QWidget* parent, const QString& suggestedName) {
    // The optional tells "nothing queued" from a queued empty path, which answers as a cancel. The
    // path is copied out before reset() destroys it.
    if (std::optional<QString>& scripted = scriptedPath(); scripted.has_value()) {
        const QString path = *scripted;
        scripted.reset();
        return path;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString title = QCoreApplication::translate("CsvExport", "Export CSV");
    const QString filter = QCoreApplication::translate("CsvExport", "CSV files (*.csv)");
    QString path = QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(suggestedName), filter);
    // "clients" becomes "clients.csv" and "A.CSV" stays. An empty path must stay empty, or a
    // cancel would turn into a file named ".csv".
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    return path;
}

QString writeCsvFile(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    // commit() is reached only after a full write; otherwise QSaveFile drops its temporary file
    // and the old one stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return file.errorString();
    return {};
}

QString exportCsvActionText() {
    return QCoreApplication::translate("CsvExport", "Export CSV…");
}

void CsvExport::setNextPath(const QString& path) {
    scriptedPath() = path;
}

void CsvExport::clearScript() {
    scriptedPath().reset();
}
