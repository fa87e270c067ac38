#pragma once

#include "shared/ui/glyph_icon.h"

#include <QColor>
#include <QIcon>

// Colours and icons the shell and the status views draw with.
namespace ShellStyle {
// Material grey shades.
inline const QColor grey400{0xBD, 0xBD, 0xBD};
inline const QColor grey500{0x9E, 0x9E, 0x9E};
inline const QColor grey600{0x75, 0x75, 0x75};
inline const QColor grey700{0x61, 0x61, 0x61};

inline QIcon icon(const QString& name, const QColor& color, int size) {
    return glyphIcon(name, color, size);
}
QColor primary();
} // namespace ShellStyle
