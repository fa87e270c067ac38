/*
 * Forwards what a pane asks for to shared services: routes to the window's Navigator, notices to
 * Notices, and questions to questions(), placed over the subclass's anchor().
 */
#include "ui/navigation/pane_host.h"

#include "ui/navigation/navigator.h"

#include <QDebug>
#include <QWidget>

void PaneHost::openRoute(const QString& route, const QVariant& argument) {
    // Null before a navigator exists and again once the latest one is destroyed; the request is
    // then logged and dropped.
    Navigator* navigator = Navigator::instance();
    if (navigator == nullptr) {
        qWarning().noquote() << QStringLiteral("[Navigator] no window to open %1 in").arg(route);
        return;
    }
    // An unknown route throws std::invalid_argument through to the caller.
    navigator->push(route, argument);
}

void PaneHost::showNotice(const QString& text, NoticeStyle style, int durationMs) {
    Notices::show(anchor(), text, style, durationMs);
}

// Not a coroutine: anchor() is read at the call, not when the task is awaited.
QCoro::Task<bool> PaneHost::confirm(ConfirmRequest request) {
    return questions().confirm(anchor(), std::move(request));
}

QCoro::Task<UnsavedChangesDialog::Answer> PaneHost::askUnsaved(bool canSave) {
    return questions().askUnsaved(anchor(), canSave);
}

// The request is copied into a by-value parameter, so the caller's reference isn't kept.
QCoro::Task<QString> PaneHost::chooseFileToSave(QWidget* over, const SaveFileRequest& request) {
    return questions().chooseFileToSave(over != nullptr ? over : anchor(), request);
}

QCoro::Task<QString> PaneHost::chooseFileToOpen(QWidget* over, const OpenFileRequest& request) {
    return questions().chooseFileToOpen(over != nullptr ? over : anchor(), request);
}
