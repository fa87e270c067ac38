/*
 * Asks the user what to do with unsaved changes and hands the answer back through a coroutine.
 * ask() first looks in the static Script shared by every call: a queued answer is returned at once
 * and no dialog is made. Otherwise it opens a window-modal dialog and suspends on DialogResult,
 * which resumes it when the dialog finishes or is destroyed. The result code is then turned into
 * an Answer, with cancel for every code but the discard and save ones.
 */
#include "ui/route_planning/unsaved_changes_dialog.h"

#include "shared/l10n/app_shared_localizations.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <coroutine>
#include <memory>

namespace {
struct Script {
    QList<UnsavedChangesDialog::Answer> answers;
    int asked = 0;
    bool offeredSave = true;
};

Script& script() {
    static Script s;
    return s;
}

// Resumes the caller once the dialog finishes or goes with its parent.
struct DialogResult {
    QPointer<QDialog> dialog;
    int result = 0;
    // A dialog that is already gone does not suspend the caller, and result stays 0, which ask()
    // reads as cancel.
    bool await_ready() const noexcept { return dialog.isNull(); }
    void await_suspend(std::coroutine_handle<> handle) {
        // Both signals can fire for one dialog: finished first, then destroyed after
        // deleteLater(). The flag is on the heap and shared by both handlers because the coroutine
        // frame, and this object in it, may be gone by the second one.
        auto resumed = std::make_shared<bool>(false);
        auto resumeOnce = [handle, resumed] {
            if (*resumed)
                return;
            *resumed = true;
            handle.resume();
        };
        QObject::connect(dialog, &QDialog::finished, dialog, [this, resumeOnce](int code) {
            result = code;
            resumeOnce();
        });
        QObject::connect(dialog, &QObject::destroyed, resumeOnce);
    }
    int await_resume() const noexcept { return result; }
};

// Kept clear of QDialog::Rejected (0) and QDialog::Accepted (1), so Escape or the window's close
// button, which give 0, cannot pass for a choice.
constexpr int discardCode = 2;
constexpr int saveCode = 3;
} // namespace

QCoro::Task<UnsavedChangesDialog::Answer> UnsavedChangesDialog::ask(QWidget* parent, bool canSave) {
    Script& s = script();
    // Counted and recorded before the queue is looked at, so askedCount() and lastOfferedSave()
    // cover scripted answers too.
    ++s.asked;
    s.offeredSave = canSave;
    if (!s.answers.isEmpty())
        co_return s.answers.takeFirst();

    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("unsavedChangesDialog"));
    dialog->setWindowTitle(QCoreApplication::translate("UnsavedChangesDialog", "Unsaved changes"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(380);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    auto* title = new QLabel(QCoreApplication::translate("UnsavedChangesDialog", "Unsaved changes"), dialog);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto* message =
        new QLabel(QCoreApplication::translate("UnsavedChangesDialog",
                                               "You have unsaved changes. What would you like to do?"),
                   dialog);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(AppSharedLocalizations::cancel(), dialog);
    cancel->setObjectName(QStringLiteral("unsavedCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* discard = new QPushButton(QCoreApplication::translate("UnsavedChangesDialog", "Discard"), dialog);
    discard->setObjectName(QStringLiteral("unsavedDiscard"));
    discard->setProperty("variant", QStringLiteral("danger"));
    auto* save = new QPushButton(QCoreApplication::translate("UnsavedChangesDialog", "Save"), dialog);
    save->setObjectName(QStringLiteral("unsavedSave"));
    save->setProperty("variant", QStringLiteral("filled"));
    save->setVisible(canSave);
    for (QPushButton* button : {cancel, discard, save}) {
        // Otherwise Enter could press a button as the dialog's default, such as Discard.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(discard, &QPushButton::clicked, dialog, [dialog] { dialog->done(discardCode); });
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog] { dialog->done(saveCode); });
    dialog->open();

    DialogResult result{dialog};
    const int code = co_await result;
    // Null here if the parent took the dialog with it. A live one is still emitting finished, so
    // it is deleted later and not on the spot.
    if (dialog)
        dialog->deleteLater();
    co_return code == discardCode ? Answer::discard : code == saveCode ? Answer::save : Answer::cancel;
}

void UnsavedChangesDialog::setNextAnswer(Answer answer) {
    script().answers.append(answer);
}

void UnsavedChangesDialog::clearScript() {
    script() = Script{};
}

bool UnsavedChangesDialog::lastOfferedSave() {
    return script().offeredSave;
}

int UnsavedChangesDialog::askedCount() {
    return script().asked;
}
