#pragma once

#include "domain/import/client_import_plan.h"
#include "domain/import/csv_reader.h"
#include "domain/import/import_row.h"
#include "domain/import/unknown_values.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ApiService;

// Which file an import reads.
enum class ImportKind { clients, machines };

// How one row of the file ended.
struct ImportRowResult {
    enum class Outcome {
        written,
        // Its first write was refused or failed: nothing of it is stored.
        failed,
        // Its record is stored but not all that hangs on it (a client
        // without some of its locations): cancelled, or a later write failed.
        partlyWritten,
        notSent,
    };
    int rowNumber = 0;
    QString label;
    Outcome outcome = Outcome::notSent;
    // The server's answer to the write that failed; empty otherwise.
    QString answer;
    // What of the row was not written, as the writes are named.
    QStringList missing;
};

// The import of one CSV file, without a widget: reads the file and what the
// server holds into a preview (the plan), then sends the rows that are
// valid and not identical, one write at a time, in the file's order, and
// tells how each row ended. Cancel stops once the row in flight is
// written; a row a failure cuts short is reported with what was not written. A write that
// cannot reach the server stops the import there: the rest is not sent.
class ImportController : public QObject {
    Q_OBJECT
public:
    enum class Stage { empty, preparing, preview, running, finished };

    ImportController(ApiService* api, ImportKind kind, QObject* parent = nullptr);

    ImportKind kind() const { return m_kind; }
    Stage stage() const { return m_stage; }
    // Why the last prepare() gave no preview (the file or the server); empty otherwise.
    const QString& error() const { return m_error; }
    const ImportPlan& plan() const { return m_plan; }
    // The zones and visit frequencies of a clients preview, as the server
    // gave them: what an unknown value can be mapped to.
    const QList<Zone>& zones() const { return m_clientContext.zones; }
    const QList<VisitDefinition>& visits() const { return m_clientContext.visits; }
    const UnknownValueChoices& choices() const { return m_choices; }
    // Rows ended (sent or not) out of the rows to send.
    int done() const { return m_done; }
    int total() const { return m_total; }
    bool isCancelling() const { return m_cancelling; }
    bool wasCancelled() const { return m_cancelled; }
    bool stoppedUnreachable() const { return m_unreachable; }
    const QList<ImportRowResult>& results() const { return m_results; }
    int resultsWith(ImportRowResult::Outcome outcome) const;

    // The file's content against the server's records as they are now.
    // `content` is read at once; it need not outlive the call.
    QCoro::Task<> prepare(const QByteArray& content);
    // Reads the file first; a file that cannot be read is the error. By
    // reference (read before the first suspension): g++ 12 destroys a
    // by-value argument built inside a co_await expression twice.
    QCoro::Task<> prepareFile(const QString& path);
    // An answer for an unknown value (`recordId` empty: leave the cells
    // empty), or none; the preview is planned again at once against what
    // the server gave, every row holding the value changing with it. Only
    // in the preview.
    void choose(const UnknownValue& value, const QString& recordId);
    void forget(const UnknownValue& value);
    // Sends the plan's rows that send something; once only.
    QCoro::Task<> run();
    void cancel();

Q_SIGNALS:
    void changed();
    // After each row, sent or not.
    void progressed(int done, int total);
    void finished();

private:
    QCoro::Task<ImportPlan> planAgainstServer(const CsvTable& table);
    void setStage(Stage stage);
    void replan();

    ApiService* m_api;
    ImportKind m_kind;
    Stage m_stage = Stage::empty;
    QString m_error;
    ImportPlan m_plan;
    // What the preview was planned from, kept to plan it again on an answer.
    CsvTable m_table;
    ClientImportContext m_clientContext;
    UnknownValueChoices m_choices;
    QList<ImportRowResult> m_results;
    int m_done = 0;
    int m_total = 0;
    bool m_cancelling = false;
    bool m_cancelled = false;
    bool m_unreachable = false;
    TaskScope m_tasks; // last: cancelled first
};
