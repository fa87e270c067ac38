#pragma once

#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/unsaved_changes_dialog.h"

#include <QCoroTask>
#include <QString>

class QWidget;

// A file to write, as the save dialog offers it.
struct SaveFileRequest {
    QString title;
    // The folder and name proposed.
    QString suggestedPath;
    // "CSV files (*.csv)"
    QString filter;
    // Added to a name typed without it ("csv").
    QString defaultSuffix;
    // The dialog's object name, for tests that answer it as a user would.
    QString dialogName;
};

// A file to read, as the open dialog offers it.
struct OpenFileRequest {
    QString title;
    // The folder shown first.
    QString folder;
    // "CSV files (*.csv)"
    QString filter;
    // The dialog's object name, for tests that answer it as a user would.
    QString dialogName;
};

// What a screen asks its user: questions and the choice of a file. A pane
// gets them from its host (PaneHost::questions()), so tests answer them with
// a scripted implementation instead of the dialogs.
class PaneQuestions {
public:
    virtual ~PaneQuestions() = default;

    // A yes/no question over `over`; no when it goes first.
    virtual QCoro::Task<bool> confirm(QWidget* over, ConfirmRequest request) = 0;
    // Cancel, Discard or Save (Save only when `canSave`), before leaving unsaved changes.
    virtual QCoro::Task<UnsavedChangesDialog::Answer> askUnsaved(QWidget* over, bool canSave) = 0;
    // The path of the file to write; empty when the user cancelled.
    virtual QCoro::Task<QString> chooseFileToSave(QWidget* over, SaveFileRequest request) = 0;
    // The path of an existing file to read; empty when the user cancelled.
    virtual QCoro::Task<QString> chooseFileToOpen(QWidget* over, OpenFileRequest request) = 0;
};

// The questions as the user meets them: the application's dialogs, opened
// without a nested event loop.
class DialogQuestions : public PaneQuestions {
public:
    QCoro::Task<bool> confirm(QWidget* over, ConfirmRequest request) override;
    QCoro::Task<UnsavedChangesDialog::Answer> askUnsaved(QWidget* over, bool canSave) override;
    QCoro::Task<QString> chooseFileToSave(QWidget* over, SaveFileRequest request) override;
    QCoro::Task<QString> chooseFileToOpen(QWidget* over, OpenFileRequest request) override;
};

// The questions registered with the service registry (tests register
// scripted ones), otherwise the dialogs.
PaneQuestions& paneQuestions();
