#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <memory>

// co_await on an open dialog: resumes with its result code once it finishes,
// or with QDialog::Rejected when it goes with its parent first. Keep it in a
// named local: g++ 12 destroys a temporary awaiter twice across the
// suspension, and this one holds a QPointer.
struct DialogFinished {
    QPointer<QDialog> dialog;
    int result = QDialog::Rejected;

    bool await_ready() const noexcept { return dialog.isNull() || !dialog->isVisible(); }
    void await_suspend(std::coroutine_handle<> handle) {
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
    // The dialog's own result when it is still there: it may have finished before the wait.
    int await_resume() const noexcept { return dialog ? dialog->result() : result; }
};

// The one way to wait for an opened dialog (no nested event loop):
//
//     dialog->open();
//     const int result = co_await awaitFinished(dialog);
//
// Its result code, or QDialog::Rejected when it went with its parent.
QCoro::Task<int> awaitFinished(QDialog* dialog);
