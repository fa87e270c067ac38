/*
 * Asks what to do with unsaved changes in a window-modal dialog and hands the answer to the
 * awaiting coroutine. Each button ends the dialog with its own result code. The coroutine,
 * suspended meanwhile, then disposes of the dialog and maps the code to an Answer, with cancel for
 * any code it does not know.
 */
#include "ui/widgets/unsaved_changes_dialog.h"

#include "shared/l10n/app_shared_localizations.h"
#include "ui/widgets/dialog_finished.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// These start above QDialog's own Rejected (0) and Accepted (1), so a plain close cannot be taken
// for Discard or Save.
constexpr int discardCode = 2;
constexpr int saveCode = 3;
} // namespace

QCoro::Task<UnsavedChangesDialog::Answer> UnsavedChangesDialog::ask(QWidget* parent, bool canSave) {
    // The parent may be destroyed while the coroutine is suspended and take the dialog with it;
    // the guarded pointer then reads null.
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
        // Push buttons in a dialog are auto-default unless told otherwise, which would let Enter
        // press one the user had not picked.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(discard, &QPushButton::clicked, dialog, [dialog] { dialog->done(discardCode); });
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog] { dialog->done(saveCode); });
    // open returns at once, so the wait happens in the co_await and not in a nested event loop.
    dialog->open();

    const int code = co_await awaitFinished(dialog);
    if (dialog)
        dialog->deleteLater();
    // Save ends with 3 and gives Answer::save; Cancel and Escape reject with 0 and fall through to
    // Answer::cancel.
    co_return code == discardCode ? Answer::discard : code == saveCode ? Answer::save : Answer::cancel;
}
