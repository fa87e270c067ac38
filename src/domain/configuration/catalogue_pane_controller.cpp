/*
 * Runs the shared flow of a catalogue pane: load, select, add, save and delete, with the pane's
 * own steps supplied through virtual methods. Public actions either change the selection and form
 * at once and emit changed(), or start a coroutine in m_tasks. A confirmed save or delete first
 * updates the local state, then starts a reload to fetch the records again. The selected id and
 * the adding flag together decide whether the form creates, updates or is closed.
 */
#include "domain/configuration/catalogue_pane_controller.h"

#include "domain/l10n/app_localizations.h"
#include "domain/status/connection_error.h"

#include <stdexcept>

CataloguePaneController::CataloguePaneController(ApiService* api, QObject* parent)
    : QObject(parent), m_api(api) {
    // Forwards load state changes, so a view needs to listen to one signal only.
    connect(&m_loadState, &LoadState::changed, this, &CataloguePaneController::changed);
}

CataloguePaneController::~CataloguePaneController() {
    // Before the derived records go: nothing resumes into them.
    m_tasks.cancel();
}

void CataloguePaneController::load() {
    m_tasks.start(reload());
}

QCoro::Task<> CataloguePaneController::reload() {
    LoadState::Load load = m_loadState.startLoad();
    if (m_api == nullptr) {
        // The missing client is reported through the load state, like a failed request, and
        // fetch() is not reached.
        load.fail(std::make_exception_ptr(std::runtime_error("No API client")));
        co_return;
    }
    co_await fetch(load);
    Q_EMIT changed();
}

void CataloguePaneController::select(const QString& id) {
    if (m_selectedId == id) {
        deselect();
    } else {
        m_selectedId = id;
        // Selecting a record ends adding, since saveMode() tests the adding flag first and would
        // otherwise still create.
        m_adding = false;
        fillForm(id);
    }
    Q_EMIT changed();
}

void CataloguePaneController::deselect() {
    // Emits nothing itself; select() does so afterwards, for overrides as well.
    m_selectedId.reset();
}

void CataloguePaneController::add() {
    m_adding = true;
    m_selectedId.reset();
    resetForm();
    Q_EMIT changed();
}

void CataloguePaneController::close() {
    m_adding = false;
    m_selectedId.reset();
    resetForm();
    Q_EMIT changed();
}

CataloguePaneController::SaveMode CataloguePaneController::saveMode() const {
    if (m_adding)
        return SaveMode::create;
    return m_selectedId ? SaveMode::update : SaveMode::none;
}

void CataloguePaneController::save() {
    m_tasks.start(saveTask());
}

QCoro::Task<> CataloguePaneController::saveTask() {
    // Read once, before any wait: the notice and afterSaved() then match the request that was
    // sent, even if the form has moved on meanwhile.
    const SaveMode mode = saveMode();
    // An update names the record on screen; with none selected (a card
    // clicked closed while its rename form was open) there is nothing to save.
    if (mode == SaveMode::none || (mode == SaveMode::update && !m_selectedId))
        co_return;
    if (const std::optional<QString> problem = validate(mode)) {
        notify(*problem);
        co_return;
    }
    std::exception_ptr failure;
    try {
        if (m_api == nullptr)
            throw std::runtime_error("No API client");
        if (mode == SaveMode::create)
            co_await m_tasks.guard([&] { return sendCreate(); });
        else
            co_await m_tasks.guard([&] { return sendUpdate(*m_selectedId); });
    } catch (const TaskCancelled&) {
        // Cancellation is not a failure to report: rethrowing ends the task before it reaches a
        // notice or the pane's state.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Connection failures read the same as refusals here.
        notify(AppLocalizations::errorGeneric(failureText(failure)));
        co_return;
    }
    // Comes before afterSaved(), which by default empties the form, so savedNotice() can still
    // read its fields.
    notify(savedNotice(mode));
    afterSaved(mode);
    // Shows the result of afterSaved() without waiting for the reload.
    Q_EMIT changed();
    m_tasks.start(reload());
}

void CataloguePaneController::afterSaved(SaveMode) {
    resetForm();
    m_selectedId.reset();
    m_adding = false;
}

void CataloguePaneController::remove(const QString& id) {
    m_tasks.start(removeTask(id));
}

// Takes the id by value because it is used again after the confirmation and the request, when the
// caller's string may be gone.
QCoro::Task<> CataloguePaneController::removeTask(QString id) {
    if (!m_confirm)
        co_return;
    const DeleteQuestion question = deleteQuestion(id);
    const bool yes = co_await m_tasks.guard(m_confirm(question));
    if (!yes)
        co_return;
    std::exception_ptr failure;
    try {
        if (m_api == nullptr)
            throw std::runtime_error("No API client");
        co_await m_tasks.guard([&] { return sendDelete(id); });
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        notify(AppLocalizations::errorGeneric(failureText(failure)));
        co_return;
    }
    // Lets the pane react to the deleted id before the redraw and the reload.
    afterDeleted(id);
    Q_EMIT changed();
    m_tasks.start(reload());
    notify(deletedNotice());
}

void CataloguePaneController::afterDeleted(const QString&) {}
