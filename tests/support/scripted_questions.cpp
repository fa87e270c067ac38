#include "scripted_questions.h"

#include "ui/navigation/service_registry.h"

// None of these is a coroutine: each passes its request on at once, or
// answers with a task already done. A coroutine that awaited the dialogs
// with the request as an argument would have it destroyed twice by g++ 12.
namespace {
template <typename T> QCoro::Task<T> answered(T value) {
    co_return value;
}
} // namespace

QCoro::Task<bool> ScriptedQuestions::confirm(QWidget* over, ConfirmRequest request) {
    ++m_asked;
    m_last = ConfirmRequest{request.title, request.message, request.confirmText, request.style, nullptr,
                            request.cancelIsDefault};
    if (m_answers.isEmpty())
        return m_dialogs.confirm(over, std::move(request));
    delete request.extraContent;
    return answered(m_answers.takeFirst());
}

QCoro::Task<UnsavedChangesDialog::Answer> ScriptedQuestions::askUnsaved(QWidget* over, bool canSave) {
    ++m_unsavedAsked;
    m_offeredSave = canSave;
    if (m_unsavedAnswers.isEmpty())
        return m_dialogs.askUnsaved(over, canSave);
    return answered(m_unsavedAnswers.takeFirst());
}

QCoro::Task<QString> ScriptedQuestions::chooseFileToSave(QWidget* over, SaveFileRequest request) {
    m_lastFile = request;
    if (m_paths.isEmpty())
        return m_dialogs.chooseFileToSave(over, std::move(request));
    return answered(m_paths.takeFirst());
}

QCoro::Task<QString> ScriptedQuestions::chooseFileToOpen(QWidget* over, OpenFileRequest request) {
    m_lastOpen = request;
    if (m_paths.isEmpty())
        return m_dialogs.chooseFileToOpen(over, std::move(request));
    return answered(m_paths.takeFirst());
}

ScriptedQuestions& scriptedQuestions() {
    ServiceRegistry& registry = ServiceRegistry::instance();
    // Tests that never clear the registry leave it holding the script at
    // exit: it goes then, before the registry itself (made first).
    struct RemovedAtExit {
        ~RemovedAtExit() { ServiceRegistry::instance().remove<PaneQuestions>(); }
    };
    static RemovedAtExit removedAtExit;
    if (auto* registered = dynamic_cast<ScriptedQuestions*>(registry.find<PaneQuestions>()))
        return *registered;
    return *static_cast<ScriptedQuestions*>(registry.put<PaneQuestions>(new ScriptedQuestions, true));
}
