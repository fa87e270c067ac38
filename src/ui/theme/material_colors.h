#pragma once

#include <QColor>

// The standard material colour palettes (the 2014 swatches), addressed by
// shade: grey(100), red(700) … The default shade is 500. Grey also has the
// intermediate shades 350 and 850.
namespace MaterialColors {

QColor grey(int shade = 500);
QColor red(int shade = 500);
QColor green(int shade = 500);
QColor orange(int shade = 500);
QColor blue(int shade = 500);
QColor amber(int shade = 500);

} // namespace MaterialColors
