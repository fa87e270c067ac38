/*
 * Draws map markers, cluster discs and selection rings into transparent pixmaps for a given device
 * pixel ratio. A marker is laid out around (0, 0), which stands for its position on the map, and
 * one helper computes that layout for both measuring and drawing, so the two cannot differ. The
 * marker's sprite carries the offset of its top left corner from that point, while cluster and
 * ring pixmaps are squares with the disc at their centre. No function keeps state, so reusing
 * sprites is up to the caller, with the key built here for markers.
 */
#include "ui/map/marker_sprite.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace {
// The widest a label may be, padding included: the text itself is cut at 200 - 2 * 4 = 192 pixels.
constexpr double kMarkerWidth = 200.0;
constexpr double kDisc = 28.0;
constexpr double kSelectedDisc = 36.0;
constexpr double kGap = 2.0;
constexpr double kLabelPadX = 4.0;
constexpr double kLabelPadY = 1.0;
constexpr double kGlow = 10.0; // blur 8 + spread 2
constexpr double kBadge = 14.0;

QFont labelFont(const QFont& base, bool selected) {
    QFont font(base);
    font.setPointSizeF(9.0);
    font.setBold(selected);
    return font;
}
} // namespace

// Markers with equal keys look the same. An opaque pure red, selected marker without a badge gives
// "ffff0000Sb", and with the label "Depot" drawn "ffff0000SbLDepot". Without a drawn label the
// text is left out, so such markers can share a sprite. Font and pixel ratio are not in the key,
// so sprites made for different ones must be kept apart.
QString markerSpriteKey(const MapMarker& marker, bool withLabel) {
    QString key = QString::number(marker.color.rgba(), 16) + QLatin1Char(marker.selected ? 'S' : 's') +
                  QLatin1Char(marker.badge ? 'B' : 'b');
    if (withLabel)
        key += QLatin1Char('L') + marker.label;
    return key;
}

namespace {
struct MarkerGeometry {
    QRectF discRect;
    QRectF labelRect;
    QString text;
};

// The disc and the label form a column centred on the position, whether
// the label is drawn or not, so a marker stays put when its label goes.
MarkerGeometry markerGeometry(const MapMarker& marker, const QFont& font) {
    // With a disc of 28 and a label 16 high, the column is 28 + 2 + 16 = 46 high and starts at
    // -23. The disc then spans -23 to 5 and the label 7 to 23. The height comes from the font and
    // not from the text, so an empty label leaves the disc in the same place.
    const double disc = marker.selected ? kSelectedDisc : kDisc;
    const QFontMetricsF metrics(font);
    MarkerGeometry geometry;
    geometry.text = metrics.elidedText(marker.label, Qt::ElideRight, kMarkerWidth - 2 * kLabelPadX);
    const double labelWidth = metrics.horizontalAdvance(geometry.text) + 2 * kLabelPadX;
    const double labelHeight = metrics.height() + 2 * kLabelPadY;
    const double columnHeight = disc + kGap + labelHeight;
    const double top = -columnHeight / 2.0;
    geometry.discRect = QRectF(-disc / 2.0, top, disc, disc);
    geometry.labelRect = QRectF(-labelWidth / 2.0, top + disc + kGap, labelWidth, labelHeight);
    return geometry;
}
} // namespace

// Takes the base font and applies the label's size and weight itself. The rectangle is relative to
// the marker's position and is given whether or not the label is drawn.
QRectF markerLabelRect(const MapMarker& marker, const QFont& font) {
    return markerGeometry(marker, labelFont(font, marker.selected)).labelRect;
}

MarkerSprite renderMarkerSprite(const MapMarker& marker, const QFont& baseFont, qreal devicePixelRatio,
                                bool withLabel) {
    const double disc = marker.selected ? kSelectedDisc : kDisc;
    const QFont font = labelFont(baseFont, marker.selected);
    const MarkerGeometry geometry = markerGeometry(marker, font);
    const QString& text = geometry.text;

    MarkerSprite sprite;
    sprite.discRect = geometry.discRect;
    if (withLabel)
        sprite.labelRect = geometry.labelRect;
    // Only the selected marker's glow reaches far; the others' shadow stays close.
    const double halo = marker.selected ? kGlow : 5.0;
    // The margin must hold what is drawn outside the disc. The glow reaches exactly kGlow beyond
    // it, and the badge stands out by 3 pixels, or 3.5 with its outline.
    QRectF bounds = sprite.discRect.adjusted(-halo, -halo, halo, halo);
    if (withLabel)
        bounds = bounds.united(sprite.labelRect.adjusted(-1, -1, 1, 1));
    // Grows to whole pixels, so the offset is whole too and the sprite need not be resampled when
    // placed on a whole pixel.
    bounds = bounds.toAlignedRect();
    sprite.offset = bounds.topLeft();

    // The pixmap is sized in device pixels, and the ratio set on it lets the painting below go on
    // in logical ones. It has to be filled, as a new pixmap's content is undefined.
    QPixmap pixmap((bounds.size() * devicePixelRatio).toSize());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-bounds.topLeft());

    const QPointF center = sprite.discRect.center();
    if (marker.selected) {
        // A glow of the marker colour at half strength.
        QRadialGradient glow(center, disc / 2.0 + kGlow);
        QColor inner = marker.color;
        inner.setAlphaF(0.5);
        QColor outer = marker.color;
        outer.setAlphaF(0.0);
        // The glow keeps its full strength up to 2 pixels outside the disc and then fades out. For
        // the selected disc of 36 that is (18 + 2) / (18 + 10), about 0.71 of the radius.
        const double start = (disc / 2.0 + 2.0) / (disc / 2.0 + kGlow);
        glow.setColorAt(0.0, inner);
        glow.setColorAt(start, inner);
        glow.setColorAt(1.0, outer);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(center, disc / 2.0 + kGlow, disc / 2.0 + kGlow);
    } else {
        // A soft dark shadow, a little below.
        const QPointF shadowCenter = center + QPointF(0, 2);
        QRadialGradient shadow(shadowCenter, disc / 2.0 + 4.0);
        shadow.setColorAt(0.0, QColor(0, 0, 0, 70));
        // This stop lies at the disc's radius: 28 / 36 equals 14 / 18, about 0.78. The fade to
        // nothing thus takes place in the last 4 pixels.
        shadow.setColorAt(disc / (disc + 8.0), QColor(0, 0, 0, 50));
        shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawEllipse(shadowCenter, disc / 2.0 + 4.0, disc / 2.0 + 4.0);
    }

    painter.setBrush(marker.color);
    if (marker.selected) {
        painter.setPen(QPen(Qt::white, 3.0));
        // A pen is centred on its path, so the path is moved in by half the pen's 3 pixels to keep
        // the white ring within the disc's rectangle.
        painter.drawEllipse(sprite.discRect.adjusted(1.5, 1.5, -1.5, -1.5));
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(sprite.discRect);
    }

    QFont iconFont(materialIconFamily());
    iconFont.setPixelSize(marker.selected ? 18 : 14);
    painter.setFont(iconFont);
    painter.setPen(Qt::white);
    painter.drawText(sprite.discRect, Qt::AlignCenter, materialGlyph(QStringLiteral("business")));

    if (marker.badge) {
        // Overlaps the upper right of the disc and stands out by 3 pixels on both sides. On a disc
        // of 28 it spans 3 to 17 across, where the disc ends at 14.
        const QRectF badge(sprite.discRect.right() - kBadge + 3.0, sprite.discRect.top() - 3.0, kBadge,
                           kBadge);
        painter.setPen(QPen(Qt::white, 1.0));
        painter.setBrush(Theme::multiOperatorMark());
        painter.drawEllipse(badge);
        iconFont.setPixelSize(10);
        painter.setFont(iconFont);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, materialGlyph(QStringLiteral("star")));
    }

    // Drawn last because the label starts only 2 pixels below the disc, inside the reach of the
    // glow or shadow, which would otherwise tint it.
    if (withLabel) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawRoundedRect(sprite.labelRect, 3.0, 3.0);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, 222));
        painter.drawText(sprite.labelRect, Qt::AlignCenter, text);
    }
    // Painting has to end before the pixmap is copied into the sprite.
    painter.end();

    sprite.pixmap = pixmap;
    return sprite;
}

// The disc grows with the number of digits: 9 gives 28, 10 gives 32, 100 gives 38, and from 1000
// on it stays at 42.
double clusterDiameter(int count) {
    if (count < 10)
        return 28.0;
    if (count < 100)
        return 32.0;
    if (count < 1000)
        return 38.0;
    return 42.0;
}

QPixmap renderClusterSprite(const QColor& color, int count, const QFont& baseFont, qreal devicePixelRatio) {
    const double disc = clusterDiameter(count);
    // A halo of the colour makes the disc read as a crowd, on light tiles as on dark.
    const double halo = 4.0;
    // Leaves room for the halo on both sides: a count of 12 has a disc of 32 and a square of 40,
    // which at a ratio of 1.5 is 60 device pixels wide.
    const double side = std::ceil(disc + 2 * halo);
    QPixmap pixmap(QSizeF(side, side).toSize() * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center(side / 2.0, side / 2.0);
    QColor outer = color;
    outer.setAlphaF(0.35);
    painter.setPen(Qt::NoPen);
    painter.setBrush(outer);
    painter.drawEllipse(center, disc / 2.0 + halo, disc / 2.0 + halo);
    painter.setBrush(color);
    painter.setPen(QPen(Qt::white, 2.0));
    // The radius is reduced by half the pen's width, so the white outline ends at the disc's
    // diameter instead of widening it.
    painter.drawEllipse(center, disc / 2.0 - 1.0, disc / 2.0 - 1.0);
    QFont font(baseFont);
    // From four digits on the text is slightly smaller, to fit the disc, which no longer grows.
    font.setPixelSize(count < 1000 ? 12 : 11);
    font.setBold(true);
    painter.setFont(font);
    // A dark outline under the white count keeps it readable on light colours (amber, lime).
    const QRectF box(center - QPointF(disc / 2.0, disc / 2.0), QSizeF(disc, disc));
    const QString text = QString::number(count);
    // The dark copy is drawn first and one pixel lower, so the white text covers all but its lower
    // edge.
    painter.setPen(QColor(0, 0, 0, 110));
    painter.drawText(box.translated(0, 1), Qt::AlignCenter, text);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.end();
    return pixmap;
}

// For a disc of 36 the radius is 22 and the side 50. The white pen of 5 spans 19.5 to 24.5, which
// leaves a gap of 1.5 around the disc and still fits within the half side of 25.
QPixmap renderSelectionRing(double discDiameter, qreal devicePixelRatio) {
    const double radius = discDiameter / 2.0 + 4.0;
    const double side = std::ceil(2 * radius + 6.0);
    QPixmap pixmap(QSizeF(side, side).toSize() * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center(side / 2.0, side / 2.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 5.0));
    painter.drawEllipse(center, radius, radius);
    // The narrower coloured ring lies on the middle of the white one and leaves a white rim of 1
    // pixel on either side, which sets it off from the map.
    painter.setPen(QPen(Theme::mapSelection(), 3.0));
    painter.drawEllipse(center, radius, radius);
    painter.end();
    return pixmap;
}
