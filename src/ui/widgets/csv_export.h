#pragma once

#include "ui/navigation/pane_questions.h"

#include <QByteArray>
#include <QString>

class QWidget;

// Saving an exported list, the file chosen through the pane's host.
//
//     const QString path = co_await m_host->chooseFileToSave(this, csvSaveRequest("clients.csv"));
//     if (path.isEmpty()) co_return;                   // cancelled
//     const QString error = writeCsvFile(path, csvDocument(header, rows));
//
// The save dialog's wording, in the documents folder.
SaveFileRequest csvSaveRequest(const QString& suggestedName);

// Writes all of `data` or nothing (an existing file is replaced only once the
// new content is complete); answers the error text, empty on success.
QString writeCsvFile(const QString& path, const QByteArray& data);

// The menu text of the export actions: "Export CSV…".
QString exportCsvActionText();
