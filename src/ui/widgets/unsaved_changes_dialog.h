#pragma once

#include <QCoroTask>

class QWidget;

// Asked before leaving the attribution screen with unsaved changes:
// Cancel, Discard or Save (Save only when `canSave`: a past week, or a week
// that cannot be written now, offers none). Closing it any other way is Cancel.
// Screens ask through their host (PaneHost::askUnsaved), which tests script.
class UnsavedChangesDialog {
public:
    enum class Answer { cancel, discard, save };

    static QCoro::Task<Answer> ask(QWidget* parent, bool canSave = true);
};
