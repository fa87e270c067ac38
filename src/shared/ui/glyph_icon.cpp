/*
 * Draws a ligature of the icon font, centred and in one colour, on a transparent square and
 * returns it as an icon.
 */
#include "shared/ui/glyph_icon.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

QIcon glyphIcon(const QString& name, const QColor& color, int size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is allocated in device pixels but painted in logical ones: size 24 at ratio 2
    // gives 48 by 48 pixels, while the drawing below still uses 24 by 24.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name);
    return QIcon(pixmap);
}
