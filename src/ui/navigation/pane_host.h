#pragma once

#include "domain/dashboard/pane.h"
#include "ui/navigation/pane_questions.h"
#include "ui/widgets/notices.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

class QWidget;

// What a pane talks to, wherever it is shown: the dashboard shell (its
// DashboardNavigation) or a route page of its own (the window's Navigator).
// A pane never asks which one it has.
//
//     services.host->navigateTo(Pane::clientForm, QVariant::fromValue(client));
//     services.host->goBack();
//     services.host->showNotice(tr("Saved"), NoticeStyle::success);
//     const bool yes = co_await services.host->confirm(request);
//
// Notices go through Notices, questions and file choices through the host's
// PaneQuestions, so tests script and read them.
class PaneHost {
public:
    virtual ~PaneHost() = default;

    // Opens `pane` with an argument, such as the record a form edits: the
    // shell switches to it, a route page pushes the pane's route.
    virtual void navigateTo(Pane pane, const QVariant& argument = {}) = 0;
    // The planning panes' moves between themselves (Pane::planning,
    // Pane::attribution, Pane::vanStock); the shell keeps the current argument.
    virtual void openPlanning(Pane pane) = 0;
    // Back where the user came from: the shell's previous pane, built afresh,
    // or the route below this one.
    virtual void goBack() = 0;
    // What the pane was opened with; invalid for nothing.
    virtual QVariant arguments() const = 0;

    // Pushes a named route on the window, whichever host the pane has.
    void openRoute(const QString& route, const QVariant& argument = {});
    // A transient notice at the bottom of the pane's window.
    void showNotice(const QString& text, NoticeStyle style = NoticeStyle::standard,
                    int durationMs = Notices::defaultDurationMs);
    // A modal question over the pane's window; no when the host goes first.
    QCoro::Task<bool> confirm(ConfirmRequest request);
    // Cancel, Discard or Save before leaving unsaved changes, over the pane's window.
    QCoro::Task<UnsavedChangesDialog::Answer> askUnsaved(bool canSave);
    // The file `over` writes to; empty when the user cancelled. By reference:
    // callers await it, and g++ 12 destroys a temporary argument of a
    // co_await expression twice.
    QCoro::Task<QString> chooseFileToSave(QWidget* over, const SaveFileRequest& request);
    // The existing file `over` reads; empty when the user cancelled. By reference, as above.
    QCoro::Task<QString> chooseFileToOpen(QWidget* over, const OpenFileRequest& request);

    // What the pane's questions and file choices go through: the registered
    // ones (scripted, in tests), otherwise the dialogs.
    virtual PaneQuestions& questions() const { return paneQuestions(); }

protected:
    // The widget notices and dialogs attach to (nullptr: only recorded).
    virtual QWidget* anchor() const = 0;
};
