/*
 * Paints an antialiased 10-pixel circle on a transparent 12-pixel square; the free pixel around it
 * leaves room for the smoothed edge.
 */
#include "ui/route_planning/operator_disc.h"

#include <QPainter>

QPixmap operatorDisc(const QColor& color) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return pixmap;
}
