/*
 * Returns one fixed opaque colour, independent of the current theme.
 */
#include "ui/widgets/theme_bridge.h"

QColor ShellStyle::primary() {
    return QColor(0x7A, 0x4F, 0x47);
}
