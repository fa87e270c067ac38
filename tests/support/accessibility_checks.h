#pragma once

// What a screen reader meets on a screen, checked in-process through QAccessible.
#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader says for `widget`.
QString accessibleName(QWidget* widget);

// "ClassName "objectName"", for failure messages.
QString describe(const QWidget* widget);

// Every control under `root` that Tab can reach and that has no name, hidden
// ones included (each page of a stack is shown some time); and every table
// that does not expose its cells.
QStringList unnamedControls(QWidget* root);
