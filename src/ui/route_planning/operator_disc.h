#pragma once

#include <QColor>
#include <QPixmap>

// The small disc of an operator's colour that lists, menus and checkboxes
// put before its name.
QPixmap operatorDisc(const QColor& color);
