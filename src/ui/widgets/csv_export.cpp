/*
 * Supplies the request for a CSV save dialog and writes the chosen file through a temporary one,
 * so a failed export leaves the old file in place.
 */
#include "ui/widgets/csv_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

SaveFileRequest csvSaveRequest(const QString& suggestedName) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return SaveFileRequest{QCoreApplication::translate("CsvExport", "Export CSV"), QDir(folder).filePath(suggestedName),
                           QCoreApplication::translate("CsvExport", "CSV files (*.csv)"), QStringLiteral("csv"),
                           QStringLiteral("exportCsvDialog")};
}

QString writeCsvFile(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    // The tests run in order; a failure before commit drops the temporary file, and a short write
    // counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return file.errorString();
    return {};
}

QString exportCsvActionText() {
    return QCoreApplication::translate("CsvExport", "Export CSV…");
}
