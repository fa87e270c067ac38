#pragma once

#include "ui/navigation/pane_questions.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the panes' questions and file choices instead of the user, and
// records what was asked. A question with no answer queued goes to the real
// dialog, as the user would see it.
class ScriptedQuestions : public PaneQuestions {
public:
    void answerNext(bool yes) { m_answers.append(yes); }
    void answerNextUnsaved(UnsavedChangesDialog::Answer answer) { m_unsavedAnswers.append(answer); }
    // An empty path answers as a cancelled dialog.
    void chooseNext(const QString& path) { m_paths.append(path); }
    void clear() { *this = ScriptedQuestions(); }

    // Title, message and confirming text of the last question (extraContent is null).
    ConfirmRequest lastRequest() const { return m_last; }
    // Questions asked since the last clear(), answered by script or not.
    int askedCount() const { return m_asked; }
    int unsavedAskedCount() const { return m_unsavedAsked; }
    // Whether the last unsaved-changes question offered Save.
    bool lastOfferedSave() const { return m_offeredSave; }
    SaveFileRequest lastFileRequest() const { return m_lastFile; }
    OpenFileRequest lastOpenRequest() const { return m_lastOpen; }

    QCoro::Task<bool> confirm(QWidget* over, ConfirmRequest request) override;
    QCoro::Task<UnsavedChangesDialog::Answer> askUnsaved(QWidget* over, bool canSave) override;
    QCoro::Task<QString> chooseFileToSave(QWidget* over, SaveFileRequest request) override;
    // Takes the next chooseNext() path too.
    QCoro::Task<QString> chooseFileToOpen(QWidget* over, OpenFileRequest request) override;

private:
    DialogQuestions m_dialogs;
    QList<bool> m_answers;
    QList<UnsavedChangesDialog::Answer> m_unsavedAnswers;
    QList<QString> m_paths;
    ConfirmRequest m_last;
    SaveFileRequest m_lastFile;
    OpenFileRequest m_lastOpen;
    int m_asked = 0;
    int m_unsavedAsked = 0;
    bool m_offeredSave = true;
};

// The scripted questions every pane host of the process asks through,
// registered (again, after a registry clear) on each call.
ScriptedQuestions& scriptedQuestions();

// The dialog of type T on screen, wherever it is parented; nullptr for none.
template <class T> T* shownDialog() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* dialog = qobject_cast<T*>(widget); dialog != nullptr && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Calls `act` with each dialog of type T once it is shown, from the event
// loop, for as long as the watcher lives: a test answers dialogs that a screen
// opens and awaits, as a user would.
template <class T> class DialogWatcher : public QObject {
public:
    explicit DialogWatcher(std::function<void(T*)> act) : m_act(std::move(act)) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<T*>(watched)) {
                QPointer<T> shown = dialog;
                QTimer::singleShot(0, this, [this, shown] {
                    if (shown)
                        m_act(shown);
                });
            }
        }
        return false;
    }

private:
    std::function<void(T*)> m_act;
};
