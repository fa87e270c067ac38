/*
 * Builds a window-modal question with Cancel and one confirming button and answers it through a
 * coroutine. ask opens the dialog, suspends until it finishes, then frees it and turns the result
 * into yes or no; the buttons only call accept or reject. confirmDeletion is ask with the deletion
 * wording and look filled in.
 */
#include "ui/widgets/confirm_dialog.h"

#include "domain/l10n/app_localizations.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/widgets/dialog_finished.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The confirming button's look: a style hook of the theme.
QString confirmButtonVariant(ConfirmStyle style) {
    switch (style) {
    case ConfirmStyle::destructive:
        return QStringLiteral("destructive");
    case ConfirmStyle::destructiveText:
        return QStringLiteral("destructiveText");
    case ConfirmStyle::raised:
        // No variant: the caller then leaves the property unset and the button keeps its usual
        // look.
        break;
    }
    return {};
}

QDialog* buildDialog(QWidget* parent, const ConfirmRequest& request) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->setWindowTitle(request.title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(360);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);

    auto* title = new QLabel(request.title, dialog);
    title->setObjectName(QStringLiteral("confirmTitle"));
    // Titles may name a record, typed by someone else.
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    // Relative to the base font: 10 points give 14.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto* message = new QLabel(request.message, dialog);
    message->setObjectName(QStringLiteral("confirmMessage"));
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    layout->addWidget(message);

    // Adding it to the layout makes the dialog its parent, so it is destroyed with the dialog.
    if (request.extraContent != nullptr)
        layout->addWidget(request.extraContent);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(AppSharedLocalizations::cancel(), dialog);
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    cancel->setFlat(true);
    cancel->setProperty("variant", QStringLiteral("text"));
    // Buttons in a dialog take Enter by default. With this off on both, neither answers Enter
    // unless cancelIsDefault makes Cancel the default below.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);

    auto* confirm = new QPushButton(request.confirmText, dialog);
    confirm->setObjectName(QStringLiteral("confirmAccept"));
    confirm->setAutoDefault(false);
    if (const QString variant = confirmButtonVariant(request.style); !variant.isEmpty())
        confirm->setProperty("variant", variant);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    if (request.cancelIsDefault) {
        cancel->setDefault(true);
        cancel->setFocus();
    }
    return dialog;
}

} // namespace

QCoro::Task<bool> ConfirmDialog::ask(QWidget* parent, ConfirmRequest request) {
    // A parent may be destroyed during the wait and take the dialog with it; the pointer then
    // turns null and the deletion below is skipped.
    QPointer<QDialog> dialog = buildDialog(parent, request);
    dialog->open();
    const int result = co_await awaitFinished(dialog);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

QCoro::Task<bool> ConfirmDialog::confirmDeletion(QWidget* parent, QString title, QString message) {
    // cancelIsDefault stays false, so Enter does not pick Cancel here.
    return ask(parent, ConfirmRequest{std::move(title), std::move(message), AppLocalizations::deleteLabel(),
                                      ConfirmStyle::destructive, nullptr});
}
