#pragma once

#include <QCoroTask>

class QWidget;

// Asked before leaving the attribution screen with unsaved changes:
// Cancel, Discard or Save (Save only when `canSave`: a past week, or a week
// that cannot be written now, offers none). Closing it any other way is Cancel. Tests queue
// the next answers instead of the user, as with ConfirmDialog.
class UnsavedChangesDialog {
public:
    enum class Answer { cancel, discard, save };

    static QCoro::Task<Answer> ask(QWidget* parent, bool canSave = true);
    // Whether the last dialog asked offered Save.
    static bool lastOfferedSave();

    // ---- For tests ----
    static void setNextAnswer(Answer answer);
    static void clearScript();
    static int askedCount();
};
