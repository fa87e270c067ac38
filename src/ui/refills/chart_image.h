#pragma once

#include <QString>

class QWidget;

// Writes what `chart` draws to `path`: SVG when the name ends in .svg, a PNG
// otherwise. All of it or nothing (an existing file is replaced only once the
// picture is complete); answers the error text, empty on success.
QString writeChartImage(QWidget* chart, const QString& path);
