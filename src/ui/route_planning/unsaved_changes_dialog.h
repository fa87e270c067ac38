#pragma once

#include <QCoroTask>

class QWidget;

// Asked before leaving the attribution screen with unsaved changes:
// Cancel, Discard or Save. Closing it any other way is Cancel. Tests queue
// the next answers instead of the user, as with ConfirmDialog.
class UnsavedChangesDialog {
public:
    enum class Answer { cancel, discard, save };

    static QCoro::Task<Answer> ask(QWidget* parent);

    // ---- For tests ----
    static void setNextAnswer(Answer answer);
    static void clearScript();
    static int askedCount();
};
