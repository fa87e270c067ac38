/*
 * Draws a chart widget into an in-memory buffer as SVG or PNG, then writes those bytes to the
 * path.
 */
#include "ui/refills/chart_image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

namespace {
QByteArray svgOf(QWidget* chart) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(chart->size());
    svg.setViewBox(QRect(QPoint(0, 0), chart->size()));
    svg.setTitle(chart->accessibleName());
    {
        // The inner scope ends the painter before the buffer is read: QSvgGenerator completes the
        // document when painting ends.
        QPainter painter(&svg);
        chart->render(&painter);
    }
    return buffer.data();
}

QByteArray pngOf(QWidget* chart) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    chart->grab().save(&buffer, "PNG");
    return buffer.data();
}
} // namespace

QString writeChartImage(QWidget* chart, const QString& path) {
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const QByteArray data = svg ? svgOf(chart) : pngOf(chart);
    if (data.isEmpty())
        return QCoreApplication::translate("ChartImage", "The chart could not be drawn");
    // QSaveFile writes to a temporary file until commit() renames it, so an early return after a
    // short write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return file.errorString();
    return {};
}
