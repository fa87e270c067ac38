#include "ui/navigation/pane_questions.h"

#include "ui/navigation/service_registry.h"
#include "ui/widgets/dialog_finished.h"

#include <QFileDialog>
#include <QPointer>

QCoro::Task<bool> DialogQuestions::confirm(QWidget* over, ConfirmRequest request) {
    return ConfirmDialog::ask(over, std::move(request));
}

QCoro::Task<UnsavedChangesDialog::Answer> DialogQuestions::askUnsaved(QWidget* over, bool canSave) {
    return UnsavedChangesDialog::ask(over, canSave);
}

namespace {

// Opens `dialog` and gives the path chosen, empty when cancelled or gone.
QCoro::Task<QString> chosenPath(QPointer<QFileDialog> dialog) {
    dialog->open();
    const int result = co_await awaitFinished(dialog);
    QString path;
    if (dialog) {
        if (result == QDialog::Accepted)
            path = dialog->selectedFiles().value(0);
        dialog->deleteLater();
    }
    co_return path;
}

QCoro::Task<QString> askForFile(QWidget* over, SaveFileRequest request) {
    QPointer<QFileDialog> dialog = new QFileDialog(over, request.title, request.suggestedPath, request.filter);
    dialog->setObjectName(request.dialogName);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(request.defaultSuffix);
    QCoro::Task<QString> chosen = chosenPath(dialog);
    co_return co_await std::move(chosen);
}

QCoro::Task<QString> askForExistingFile(QWidget* over, OpenFileRequest request) {
    QPointer<QFileDialog> dialog = new QFileDialog(over, request.title, request.folder, request.filter);
    dialog->setObjectName(request.dialogName);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QCoro::Task<QString> chosen = chosenPath(dialog);
    co_return co_await std::move(chosen);
}

} // namespace

// Not a coroutine: its request moves on at once. g++ 12 destroys the
// parameter of a coroutine called inside a co_await expression (a scripted
// host passing the question on) twice, which a moved-from one survives.
QCoro::Task<QString> DialogQuestions::chooseFileToSave(QWidget* over, SaveFileRequest request) {
    return askForFile(over, std::move(request));
}

// Not a coroutine, for the same reason.
QCoro::Task<QString> DialogQuestions::chooseFileToOpen(QWidget* over, OpenFileRequest request) {
    return askForExistingFile(over, std::move(request));
}

PaneQuestions& paneQuestions() {
    if (PaneQuestions* registered = ServiceRegistry::instance().find<PaneQuestions>())
        return *registered;
    static DialogQuestions dialogs;
    return dialogs;
}
