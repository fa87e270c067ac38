#include "scripted_questions.h"

#include "ui/navigation/service_registry.h"

QCoro::Task<bool> ScriptedQuestions::confirm(QWidget* over, ConfirmRequest request) {
    ++m_asked;
    m_last = ConfirmRequest{request.title, request.message, request.confirmText, request.style, nullptr,
                            request.cancelIsDefault};
    if (m_answers.isEmpty())
        co_return co_await m_dialogs.confirm(over, std::move(request));
    delete request.extraContent;
    co_return m_answers.takeFirst();
}

QCoro::Task<UnsavedChangesDialog::Answer> ScriptedQuestions::askUnsaved(QWidget* over, bool canSave) {
    ++m_unsavedAsked;
    m_offeredSave = canSave;
    if (m_unsavedAnswers.isEmpty())
        co_return co_await m_dialogs.askUnsaved(over, canSave);
    co_return m_unsavedAnswers.takeFirst();
}

QCoro::Task<QString> ScriptedQuestions::chooseFileToSave(QWidget* over, SaveFileRequest request) {
    m_lastFile = request;
    if (m_paths.isEmpty())
        co_return co_await m_dialogs.chooseFileToSave(over, std::move(request));
    co_return m_paths.takeFirst();
}

ScriptedQuestions& scriptedQuestions() {
    ServiceRegistry& registry = ServiceRegistry::instance();
    if (auto* registered = dynamic_cast<ScriptedQuestions*>(registry.find<PaneQuestions>()))
        return *registered;
    return *static_cast<ScriptedQuestions*>(registry.put<PaneQuestions>(new ScriptedQuestions, true));
}
