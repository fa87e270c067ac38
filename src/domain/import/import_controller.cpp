/*
 * Takes one import from bytes to a preview, then to writes on the server, with m_stage deciding
 * which calls are accepted. prepare() parses the file, fetches the server's lists and plans;
 * choose() and forget() plan again from the kept table and lists; run() sends the plan's writes
 * one at a time and records how each row ended. The work is done in coroutines, so other calls can
 * arrive while one is suspended, and the stage checks at the top of the methods keep them from
 * changing a plan in use.
 */
#include "domain/import/import_controller.h"

#include "domain/api/api_service.h"
#include "domain/import/client_import_plan.h"
#include "domain/import/csv_reader.h"
#include "domain/import/import_texts.h"
#include "domain/import/machine_import_plan.h"
#include "domain/status/connection_error.h"

#include <QFile>
#include <algorithm>

namespace {

// A file well beyond any register a company keeps: refused before it fills memory.
constexpr qint64 largestFile = 64 * 1024 * 1024;

} // namespace

ImportController::ImportController(ApiService* api, ImportKind kind, QObject* parent)
    : QObject(parent), m_api(api), m_kind(kind) {}

// Listeners are told at once, so callers set the error, plan and counters before they call this.
void ImportController::setStage(Stage stage) {
    m_stage = stage;
    Q_EMIT changed();
}

int ImportController::resultsWith(ImportRowResult::Outcome outcome) const {
    return int(std::count_if(m_results.cbegin(), m_results.cend(),
                             [outcome](const ImportRowResult& result) { return result.outcome == outcome; }));
}

QCoro::Task<> ImportController::prepareFile(const QString& path) {
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (!opened || file.size() > largestFile) {
        m_error = ImportTexts::unreadableFile(opened ? ImportTexts::tooLarge() : file.errorString());
        setStage(Stage::empty);
        co_return;
    }
    const QByteArray content = file.readAll();
    file.close();
    co_await prepare(content);
}

QCoro::Task<ImportPlan> ImportController::planAgainstServer(const CsvTable& table) {
    // A table with an error needs no request: its error travels in the plan, and prepare() shows
    // it.
    if (!table.error.isEmpty()) {
        ImportPlan plan;
        plan.fileError = table.error;
        co_return plan;
    }
    if (m_kind == ImportKind::clients) {
        ClientImportContext context;
        context.clients = co_await m_tasks.guard([&] { return m_api->getClients(); });
        context.zones = co_await m_tasks.guard([&] { return m_api->getZones(); });
        context.visits = co_await m_tasks.guard([&] { return m_api->getVisitDefinitions(); });
        // Kept for replan() and for the lists that zones() and visits() offer; a machines import
        // keeps none.
        m_clientContext = context;
        co_return planClientImport(table, context, m_choices);
    }
    MachineImportContext context;
    context.machines = co_await m_tasks.guard([&] { return m_api->getMachines(); });
    context.machineTypes = co_await m_tasks.guard([&] { return m_api->getMachineTypes(); });
    context.clients = co_await m_tasks.guard([&] { return m_api->getClients(); });
    co_return planMachineImport(table, context);
}

QCoro::Task<> ImportController::prepare(const QByteArray& content) {
    if (m_stage == Stage::preparing || m_stage == Stage::running || m_api == nullptr)
        co_return;
    // Read before the first suspension: the caller's bytes need not outlive it.
    const CsvTable table = readCsv(content);
    // Everything from an earlier import is cleared before the stage changes, so a listener never
    // sees old results or choices beside the new file.
    m_error.clear();
    m_plan = ImportPlan{};
    m_table = table;
    m_clientContext = ClientImportContext{};
    m_choices = UnknownValueChoices{};
    m_results.clear();
    m_done = m_total = 0;
    m_cancelling = m_cancelled = m_unreachable = false;
    setStage(Stage::preparing);
    try {
        ImportPlan plan = co_await planAgainstServer(table);
        // Assigned only once planning has succeeded; a failed request leaves the empty plan set
        // above.
        m_plan = std::move(plan);
        if (!m_plan.fileError.isEmpty())
            m_error = m_plan.fileError;
    } catch (const TaskCancelled&) {
        // Caught ahead of the catch-all so that a cancelled task is not shown as an error, and no
        // member is touched after it.
        throw;
    } catch (...) {
        m_error = failedActionNotice(std::current_exception());
    }
    m_total = m_plan.sendingRows();
    setStage(m_error.isEmpty() ? Stage::preview : Stage::empty);
}

void ImportController::choose(const UnknownValue& value, const QString& recordId) {
    if (m_stage != Stage::preview || m_kind != ImportKind::clients)
        return;
    m_choices.choose(value, recordId);
    replan();
}

void ImportController::forget(const UnknownValue& value) {
    if (m_stage != Stage::preview || m_kind != ImportKind::clients)
        return;
    m_choices.forget(value);
    replan();
}

void ImportController::replan() {
    // Needs no request and does not suspend, so the new preview is in place when choose() or
    // forget() returns. The total is counted again because an answer can make an invalid row ready
    // to send.
    m_plan = planClientImport(m_table, m_clientContext, m_choices);
    m_total = m_plan.sendingRows();
    Q_EMIT changed();
}

void ImportController::cancel() {
    if (m_stage != Stage::running || m_cancelling)
        return;
    // Only a request: run() reads the flag before each row it would send, and the stage stays
    // running until its loop ends.
    m_cancelling = true;
    Q_EMIT changed();
}

QCoro::Task<> ImportController::run() {
    // The stage never returns to preview by itself, so a second call does nothing until another
    // prepare().
    if (m_stage != Stage::preview || m_api == nullptr)
        co_return;
    setStage(Stage::running);
    bool stop = false;
    // The loop holds references into m_plan across suspensions, so the plan must not be replaced
    // while the stage is running.
    for (const ImportRow& row : m_plan.rows) {
        if (!sendsWrites(row.action))
            continue;
        ImportRowResult result{row.rowNumber, row.label, ImportRowResult::Outcome::notSent, {}, {}};
        // Cancel takes effect between rows: a client's locations follow it
        // even after Cancel, so no record is left half made by the user's
        // choice (a failure may still leave one, and is reported).
        stop = stop || m_cancelling;
        qsizetype sent = 0;
        // Once stop is set, the remaining rows still pass through here without sending, so each
        // gets a result and counts as done.
        while (!stop && sent < row.writes.size()) {
            const ImportWrite& write = row.writes.at(sent);
            try {
                co_await m_tasks.guard([&] { return write.send(*m_api); });
                ++sent;
            } catch (const TaskCancelled&) {
                throw;
            } catch (const std::exception& failure) {
                result.answer = QString::fromUtf8(failure.what());
                m_unreachable = isConnectionError(failure);
                // A refusal by the server ends this row only and the next one is tried; a
                // connection error ends the sending for all that follow.
                stop = m_unreachable;
                break;
            }
        }
        // For a row of three writes: all three sent is written; a failure on the second leaves
        // sent at 1, so the row is partly written and the second and third are listed as missing;
        // a failure on the first is failed, with nothing listed.
        if (sent == row.writes.size())
            result.outcome = ImportRowResult::Outcome::written;
        else if (sent > 0)
            result.outcome = ImportRowResult::Outcome::partlyWritten;
        else if (!result.answer.isEmpty())
            result.outcome = ImportRowResult::Outcome::failed;
        for (qsizetype i = sent; i < row.writes.size() && sent > 0; ++i)
            result.missing.append(row.writes.at(i).what);
        m_results.append(result);
        ++m_done;
        Q_EMIT progressed(m_done, m_total);
    }
    // Moved over before the stage changes, so listeners told of the finished stage already see
    // wasCancelled() set and isCancelling() cleared.
    m_cancelled = m_cancelling;
    m_cancelling = false;
    setStage(Stage::finished);
    Q_EMIT finished();
}
