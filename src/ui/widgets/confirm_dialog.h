#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// How the confirming button of a dialog is drawn.
enum class ConfirmStyle {
    raised,          // the usual filled button
    destructive,     // red filled button (Delete)
    destructiveText, // red text button
};

struct ConfirmRequest {
    QString title;
    QString message;
    QString confirmText;
    ConfirmStyle style = ConfirmStyle::raised;
    // Shown under the message (a warning box, say); the dialog takes it over.
    // Ignored, and deleted, when a scripted answer is used.
    QWidget* extraContent = nullptr;
    // Enter and the first focus go to Cancel: for questions whose "yes" writes
    // somewhere the user may not expect.
    bool cancelIsDefault = false;
};

// Modal yes/no questions, answered without a nested event loop: the caller
// co_awaits the answer, then checks that its widget still exists.
//
//     const bool yes = co_await ConfirmDialog::confirmDeletion(this, title, message);
//     if (!guard || !yes)
//         co_return;
//
// Cancel, Escape, closing the window or destroying the parent all answer no.
// Tests answer the next dialogs instead of the user and read what was asked:
//
//     ConfirmDialog::setNextAnswer(true);
//     ... click Delete ...
//     QCOMPARE(ConfirmDialog::lastRequest().title, QStringLiteral("Confirm deletion"));
class ConfirmDialog {
public:
    // The shared Cancel button and `request.confirmText`.
    static QCoro::Task<bool> ask(QWidget* parent, ConfirmRequest request);
    // "Cancel" and a red "Delete".
    static QCoro::Task<bool> confirmDeletion(QWidget* parent, QString title, QString message);

    // ---- For tests ----
    // Queues the answer of the next dialog, which then is never shown.
    static void setNextAnswer(bool answer);
    static void clearScript();
    // Title, message and confirming text of the last dialog asked (extraContent is null).
    static ConfirmRequest lastRequest();
    // Number of dialogs asked since the last clearScript().
    static int askedCount();
};
