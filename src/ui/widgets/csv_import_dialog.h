#pragma once

#include "domain/import/import_controller.h"
#include "domain/import/import_row.h"
#include "shared/utils/task_scope.h"
#include "ui/navigation/pane_questions.h"
#include "ui/widgets/record_table_model.h"

#include <QDialog>

class ApiService;
class PaneHost;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;

// The open dialog's wording for a CSV import, in the documents folder.
OpenFileRequest csvOpenRequest();
// "Heading: why", one line per invalid cell of a row.
QString problemsText(const QList<CellProblem>& problems);
QString actionText(ImportAction action);
QString outcomeText(const ImportRowResult& result);

// The import of one CSV file: the preview of every row (its action and
// each invalid cell named, the columns ignored), a choice for each zone or
// visit frequency no record has (a record, empty, or not chosen: those
// rows stay invalid), Import, which sends the
// valid rows with a progress bar and Cancel, then the result of each row
// sent with the server's answer to a failure. Escape or Cancel during the
// import stops it once the row in flight is written; the dialog closes
// only once nothing is in flight.
class CsvImportDialog : public QDialog {
    Q_OBJECT
public:
    CsvImportDialog(ApiService* api, ImportKind kind, const QString& path, QWidget* parent = nullptr);
    ~CsvImportDialog() override;

    ImportController* controller() const { return m_controller; }
    // Whether anything reached the server, so the list behind reloads.
    bool wroteAnything() const;

    void reject() override;

private:
    QCoro::Task<> prepare(QString path);
    QCoro::Task<> runImport();
    void redraw();
    void showPlan();
    void buildUnknownValues();
    QComboBox* unknownValueBox(const UnknownValue& value);
    void showProgress(int done, int total);

    ImportController* m_controller;
    QLabel* m_fileLabel = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_ignored = nullptr;
    QLabel* m_error = nullptr;
    QFrame* m_unknownSection = nullptr;
    QGridLayout* m_unknownGrid = nullptr;
    QStackedWidget* m_tables = nullptr;
    QTableView* m_preview = nullptr;
    QTableView* m_results = nullptr;
    RecordTableModel<ImportRow>* m_previewModel = nullptr;
    RecordTableModel<ImportRowResult>* m_resultModel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    TaskScope m_tasks; // last: cancelled first
};

// Asks for the file through the pane's host, then runs the dialog over
// `over`; true when anything reached the server, so the list reloads.
QCoro::Task<bool> runCsvImport(PaneHost& host, ApiService* api, ImportKind kind, QWidget* over);
