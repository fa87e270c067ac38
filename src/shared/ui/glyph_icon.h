#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// An icon of the Material Icons font, drawn from its ligature name
// ("content_copy"). The shared library draws its few icons itself so that it
// needs nothing from the product's theme.
QIcon glyphIcon(const QString& name, const QColor& color, int size);
