#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Saving an exported list through the platform's save dialog.
//
//     const QString path = chooseCsvPath(this, QStringLiteral("clients.csv"));
//     if (path.isEmpty()) return;                      // cancelled
//     const QString error = writeCsvFile(path, csvDocument(header, rows));
//
// Tests name the file instead of the user: CsvExport::setNextPath(path).
QString chooseCsvPath(QWidget* parent, const QString& suggestedName);

// Writes all of `data` or nothing (an existing file is replaced only once the
// new content is complete); answers the error text, empty on success.
QString writeCsvFile(const QString& path, const QByteArray& data);

// The menu text of the export actions: "Export CSV…".
QString exportCsvActionText();

class CsvExport {
public:
    // The next chooseCsvPath() answers `path` without showing a dialog; an
    // empty path answers as a cancelled dialog.
    static void setNextPath(const QString& path);
    static void clearScript();
};
