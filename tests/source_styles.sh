#!/bin/sh
# The look lives in src/ui/theme: no screen picks a material swatch, a hex
# colour or a style sheet of its own. A screen's setStyleSheet takes what a
# theme function built (a sheet around a colour that is data). The pick list
# is a printed page, black on white whatever the screen's theme.
cd "$(dirname "$0")/.." || exit 2
status=0
report() {
    if [ -n "$2" ]; then
        echo "$1"
        echo "$2"
        status=1
    fi
}
outside_theme() {
    grep -rnE --include='*.h' --include='*.cpp' "$1" src/ui | grep -v '^src/ui/theme/'
}
report "outside src/ui/theme, material swatches:" "$(outside_theme 'MaterialColors::|ui/theme/material_colors\.h')"
report "outside src/ui/theme, a style sheet not built by the theme:" \
    "$(outside_theme 'setStyleSheet\(' | grep -v 'setStyleSheet(Theme::')"
report "outside src/ui/theme, colour literals:" \
    "$(outside_theme '"[^"]*(#[0-9A-Fa-f]{6}|rgba?\()|QColor\(0x' | grep -v '^src/ui/van_stock/picklist_renderer.cpp:')"
exit $status
