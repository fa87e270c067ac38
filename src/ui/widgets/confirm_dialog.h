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
    // A scripted answer deletes it unseen.
    QWidget* extraContent = nullptr;
    // Enter and the first focus go to Cancel: for questions whose "yes" writes
    // somewhere the user may not expect.
    bool cancelIsDefault = false;
};

// Modal yes/no questions, answered without a nested event loop. Screens ask
// through their host (PaneHost::confirm), which tests script; this is the
// dialog the user sees.
//
// Cancel, Escape, closing the window or destroying the parent all answer no.
class ConfirmDialog {
public:
    // The shared Cancel button and `request.confirmText`.
    static QCoro::Task<bool> ask(QWidget* parent, ConfirmRequest request);
    // "Cancel" and a red "Delete".
    static QCoro::Task<bool> confirmDeletion(QWidget* parent, QString title, QString message);
};
