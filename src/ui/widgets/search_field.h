#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The search field of a list: "Search..." as placeholder and as its name for
// screen readers, a search icon in front and a clear button, both buttons
// named too (a screen reader lists them as push buttons).
QLineEdit* makeSearchField(const QString& objectName, QWidget* parent);
