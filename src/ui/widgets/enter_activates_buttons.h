#pragma once

#include <QObject>

// Lets Enter press the focused push or tool button, as Space does, outside
// dialogs. Qt gives Enter to a push button only inside a dialog, where it
// presses the default button: dialogs are left as Qt makes them.
//
// Installed once on the application.
class EnterActivatesButtons : public QObject {
    Q_OBJECT
public:
    explicit EnterActivatesButtons(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
