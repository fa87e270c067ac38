/*
 * Looks up fixed palette colours by shade number. The public functions each hand their own table
 * and a printable name to one shared template, which scans the table for the shade and turns the
 * stored value into a QColor. A shade that is not in the table is logged and answered with shade
 * 500, so callers get a drawable colour for whatever number they pass. The tables are compile-time
 * constants and there is no other state, so calls may come in any order and before the theme is
 * applied.
 */
#include "ui/theme/material_colors.h"

#include <QDebug>
#include <array>
#include <utility>

namespace {

using Swatch = std::array<std::pair<int, QRgb>, 10>;

// Entries are 0xAARRGGBB with alpha FF, so these colours are opaque until a caller changes the
// alpha. Each table needs an entry for 500, because the lookup falls back to it.
constexpr Swatch kRed{{{50, 0xFFFFEBEE},
                       {100, 0xFFFFCDD2},
                       {200, 0xFFEF9A9A},
                       {300, 0xFFE57373},
                       {400, 0xFFEF5350},
                       {500, 0xFFF44336},
                       {600, 0xFFE53935},
                       {700, 0xFFD32F2F},
                       {800, 0xFFC62828},
                       {900, 0xFFB71C1C}}};
constexpr Swatch kGreen{{{50, 0xFFE8F5E9},
                         {100, 0xFFC8E6C9},
                         {200, 0xFFA5D6A7},
                         {300, 0xFF81C784},
                         {400, 0xFF66BB6A},
                         {500, 0xFF4CAF50},
                         {600, 0xFF43A047},
                         {700, 0xFF388E3C},
                         {800, 0xFF2E7D32},
                         {900, 0xFF1B5E20}}};
constexpr Swatch kOrange{{{50, 0xFFFFF3E0},
                          {100, 0xFFFFE0B2},
                          {200, 0xFFFFCC80},
                          {300, 0xFFFFB74D},
                          {400, 0xFFFFA726},
                          {500, 0xFFFF9800},
                          {600, 0xFFFB8C00},
                          {700, 0xFFF57C00},
                          {800, 0xFFEF6C00},
                          {900, 0xFFE65100}}};
constexpr Swatch kBlue{{{50, 0xFFE3F2FD},
                        {100, 0xFFBBDEFB},
                        {200, 0xFF90CAF9},
                        {300, 0xFF64B5F6},
                        {400, 0xFF42A5F5},
                        {500, 0xFF2196F3},
                        {600, 0xFF1E88E5},
                        {700, 0xFF1976D2},
                        {800, 0xFF1565C0},
                        {900, 0xFF0D47A1}}};
constexpr Swatch kAmber{{{50, 0xFFFFF8E1},
                         {100, 0xFFFFECB3},
                         {200, 0xFFFFE082},
                         {300, 0xFFFFD54F},
                         {400, 0xFFFFCA28},
                         {500, 0xFFFFC107},
                         {600, 0xFFFFB300},
                         {700, 0xFFFFA000},
                         {800, 0xFFFF8F00},
                         {900, 0xFFFF6F00}}};
// Twelve entries instead of ten, hence a type of its own and a lookup that is a template. 350 and
// 850 exist only here: red(350) logs a warning and returns red 500.
constexpr std::array<std::pair<int, QRgb>, 12> kGrey{{{50, 0xFFFAFAFA},
                                                      {100, 0xFFF5F5F5},
                                                      {200, 0xFFEEEEEE},
                                                      {300, 0xFFE0E0E0},
                                                      {350, 0xFFD6D6D6},
                                                      {400, 0xFFBDBDBD},
                                                      {500, 0xFF9E9E9E},
                                                      {600, 0xFF757575},
                                                      {700, 0xFF616161},
                                                      {800, 0xFF424242},
                                                      {850, 0xFF303030},
                                                      {900, 0xFF212121}}};

// Compares keys exactly, without rounding to a near shade: grey(350) finds 0xFFD6D6D6, while
// grey(360) drops out of the loop and ends up as 0xFF9E9E9E.
template <typename Table> QColor pick(const Table& table, int shade, const char* name) {
    for (const auto& [key, rgb] : table) {
        if (key == shade) {
            return QColor::fromRgba(rgb);
        }
    }
    // A wrong shade is a programming slip: keep drawing with the main shade.
    qWarning() << "[Theme] no shade" << shade << "in" << name;
    // The recursion goes one level deep as long as the table has a 500 entry. A table without one
    // would recurse without end.
    return pick(table, 500, name);
}

} // namespace

namespace MaterialColors {

QColor grey(int shade) {
    return pick(kGrey, shade, "grey");
}
QColor red(int shade) {
    return pick(kRed, shade, "red");
}
QColor green(int shade) {
    return pick(kGreen, shade, "green");
}
QColor orange(int shade) {
    return pick(kOrange, shade, "orange");
}
QColor blue(int shade) {
    return pick(kBlue, shade, "blue");
}
QColor amber(int shade) {
    return pick(kAmber, shade, "amber");
}

} // namespace MaterialColors
