/*
 * Draws a pannable, zoomable tile map with circles, clusters and markers on top, and turns mouse,
 * wheel, touch and keyboard input into camera moves, activations and marks. Input handlers compute
 * a new camera and hand it to moveCamera, which clamps it, requests tiles and schedules a repaint.
 * Painting goes through two cached pictures larger than the view: m_base holds the tiles alone,
 * m_scene the same tiles with the overlays, so a change of markers leaves the tiles alone. A
 * requested fit waits in m_pendingFit until the widget has a size, so code that depends on the
 * camera calls applyPendingFit first. Items are numbered with the markers first and the clusters
 * after them.
 */
#include "ui/map/slippy_map.h"

#include "ui/map/slippy_map_accessible.h"
#include "ui/map/tile_loader.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <QtMath>
#include <cmath>

namespace {
constexpr int kButtonSize = 32;
constexpr int kButtonMargin = 10;
// Logical pixels that one press of an arrow key moves the map.
constexpr double kKeyPanPixels = 80.0;
// Zoom levels per wheel notch; one level doubles the map's scale, so two notches do.
constexpr double kWheelZoomPerNotch = 0.5;
// Pointer travel in pixels below which a press and release still counts as a click.
constexpr double kDragThreshold = 4.0;
// Parent levels searched for a stand-in while a tile is loading.
constexpr int kFallbackLevels = 3;
// The sprite limits are checked when new markers or circles are set, not on each insertion, so a
// cache can exceed its limit in between.
constexpr int kMaxSprites = 8000;
constexpr int kMaxCircleSprites = 32;
constexpr int kMaxClusterSprites = 512;
// How far beyond each edge the cached scene is drawn: a drag of up to this
// many pixels only moves the cached picture.
constexpr int kSceneMargin = 256;

// The button belongs to `parent`. It sets its own arrow cursor because a child widget otherwise
// shows its parent's, here the map's hand.
QToolButton* makeZoomButton(QWidget* parent, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(Theme::mapButtonStyle(kButtonSize / 2));
    return button;
}
} // namespace

SlippyMap::SlippyMap(QWidget* parent)
    : QWidget(parent), m_tiles(new TileLoader(this)),
      m_zoomIn(makeZoomButton(this, QStringLiteral("mapZoomIn"))),
      m_zoomOut(makeZoomButton(this, QStringLiteral("mapZoomOut"))), m_attribution(new QLabel(this)) {
    installSlippyMapAccessibility();
    setObjectName(QStringLiteral("slippyMap"));
    // Strong focus takes both Tab and clicks; the walk through the markers in focusNextPrevChild
    // needs the widget to be reachable by Tab.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setCursor(Qt::OpenHandCursor);
    setMinimumSize(120, 120);
    // Without this grab no pinch would reach event() as a QEvent::Gesture.
    grabGesture(Qt::PinchGesture);
    // paintEvent covers the whole widget with m_scene, whose tiles lie on a filled backdrop, so Qt
    // need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_zoomIn->setText(QStringLiteral("+"));
    m_zoomOut->setText(QStringLiteral("\u2212"));
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { zoomBy(1.0); });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { zoomBy(-1.0); });

    m_attribution->setObjectName(QStringLiteral("mapAttribution"));
    m_attribution->setTextFormat(Qt::PlainText);
    m_attribution->setStyleSheet(Theme::mapAttributionStyle());
    // Also sets the first texts and places the overlays, so it has to come after the buttons and
    // the label exist.
    retranslate();

    // A tile that arrives may replace the backdrop or an enlarged coarser tile in m_base, so the
    // tiles are redrawn as well as the overlays. Several arrivals before the next frame share one
    // repaint.
    connect(m_tiles, &TileLoader::tileReady, this, [this] { invalidateScene(); });
}

SlippyMap::~SlippyMap() = default;

// Sets every text again in the current language. The attribution is resized before placeOverlays,
// which puts it at the bottom edge by its height.
void SlippyMap::retranslate() {
    m_zoomIn->setToolTip(tr("Zoom in"));
    m_zoomIn->setAccessibleName(tr("Zoom in"));
    m_zoomOut->setToolTip(tr("Zoom out"));
    m_zoomOut->setAccessibleName(tr("Zoom out"));
    m_attribution->setText(tr("© OpenStreetMap contributors"));
    m_attribution->adjustSize();
    setAccessibleName(tr("Map"));
    placeOverlays();
}

void SlippyMap::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // Whatever was drawn or measured with the old font goes: marker and cluster sprites, label
    // sizes and the layout built on them. Circles and rings carry no text and stay.
    if (event->type() == QEvent::FontChange) {
        m_sprites.clear();
        // These pointers lead into m_sprites, so they must be forgotten whenever it is cleared.
        m_markerSprites.fill(nullptr);
        m_clusterSprites.clear();
        m_labelSizes.clear();
        m_labelRects.fill(QRectF());
        m_layoutValid = false;
        invalidateOverlays();
    }
    QWidget::changeEvent(event);
}

// Reading the camera may move it: a waiting fit is applied first, which emits cameraChanged. While
// the widget has no size the fit keeps waiting and the present camera is returned.
MapCamera SlippyMap::camera() const {
    const_cast<SlippyMap*>(this)->applyPendingFit();
    return m_camera;
}

void SlippyMap::setCamera(const MapCamera& camera) {
    // An explicit camera replaces a waiting fit, which would otherwise override it at the next
    // frame.
    m_pendingFit.reset();
    moveCamera(camera);
}

// Only remembers the request; a second call before it is applied replaces the first.
void SlippyMap::fitBounds(const GeoBounds& bounds, double margin) {
    m_pendingFit = std::make_pair(bounds, margin);
    // Not at once: a map that was just shown again (another view mode) gets
    // its new size from its layout before its next frame, and the fit is for
    // that size. Reading the camera, a gesture or that frame apply it.
    update();
}

void SlippyMap::applyPendingFit() {
    if (!m_pendingFit || width() <= 0 || height() <= 0)
        return;
    // Copied out, because the reset below destroys the stored pair.
    const auto [bounds, margin] = *m_pendingFit;
    // Reset before the move: moveCamera emits cameraChanged, and a receiver that reads camera()
    // comes back here. With the fit still waiting, that would recurse.
    m_pendingFit.reset();
    moveCamera(WebMercator::fitBounds(bounds, size(), margin));
}

// Gestures, keys and setters here move the camera through this method, so zoom and latitude stay
// in range. The cached pictures are not marked invalid: paintEvent finds out from the zoom and the
// origin whether they still serve. cameraChanged is emitted even when the camera ends up where it
// was.
void SlippyMap::moveCamera(const MapCamera& camera) {
    m_camera = camera;
    m_camera.zoom = std::clamp(camera.zoom, WebMercator::kMinZoom, WebMercator::kMaxZoom);
    m_camera.center.latitude =
        std::clamp(m_camera.center.latitude, -WebMercator::kMaxLatitude, WebMercator::kMaxLatitude);
    requestTiles();
    update();
    Q_EMIT cameraChanged();
}

void SlippyMap::zoomBy(double delta) {
    // The step has to start from the fitted camera, not from the one the fit is about to replace.
    applyPendingFit();
    moveCamera({m_camera.center, m_camera.zoom + delta});
}

// Makes the marker the focused item too, so the keyboard carries on from the one clicked. An index
// out of range is ignored.
void SlippyMap::activateMarker(int index) {
    if (index < 0 || index >= m_markers.size())
        return;
    m_focusedMarker = index;
    update();
    Q_EMIT markerActivated(m_markers[index].id);
}

void SlippyMap::requestTiles() {
    // A hidden or sizeless map asks for nothing; showEvent and resizeEvent ask again. The request
    // covers the view itself, not the margin the cached scene has around it.
    if (!isVisible() || width() <= 0 || height() <= 0)
        return;
    QList<TileId> wanted;
    for (const WebMercator::TilePlacement& placement : WebMercator::visibleTiles(m_camera, size()))
        wanted.append(placement.tile);
    m_tiles->request(wanted);
}

void SlippyMap::setCircles(QList<MapCircle> circles) {
    m_circles = std::move(circles);
    // Circles share a few looks; the pictures of past ones go.
    if (m_circleSprites.size() > kMaxCircleSprites)
        m_circleSprites.clear();
    invalidateOverlays();
}

// Replaces the markers while carrying over, by id, the focus and the marks, and by index the
// clusters and label places if nothing moved. The old list is still needed for all of that, so it
// is read before the new one is moved in.
void SlippyMap::setMarkers(QList<MapMarker> markers) {
    // A focused cluster has an index past the markers, so it yields an empty id and its focus is
    // dropped below.
    QString focusedId = m_focusedMarker >= 0 && m_focusedMarker < m_markers.size()
                            ? m_markers[m_focusedMarker].id
                            : QString();
    const QStringList marked = markedIds();
    // A save mostly recolours: where nothing moved, the clusters and labels stay.
    bool sameGeometry = m_layoutValid && markers.size() == m_markers.size();
    // Compared position by position, because the layout refers to markers by index: the same
    // markers in another order need a new layout. Colour is left out since it moves nothing.
    for (qsizetype i = 0; sameGeometry && i < markers.size(); ++i) {
        const MapMarker& was = m_markers[i];
        const MapMarker& now = markers[i];
        sameGeometry = was.id == now.id && was.position == now.position && was.group == now.group &&
                       was.selected == now.selected && was.label == now.label;
    }
    m_markers = std::move(markers);
    m_markerUnits.clear();
    m_markerUnits.reserve(m_markers.size());
    QList<int> selected;
    m_paintOrder.clear();
    for (int i = 0; i < m_markers.size(); ++i) {
        m_markerUnits.append(WebMercator::toUnit(m_markers[i].position));
        (m_markers[i].selected ? selected : m_paintOrder).append(i);
    }
    // Selected markers are painted last and so lie on top. With marker 1 of four selected the
    // order is 0, 2, 3, 1, and markerAt, which walks it backwards, tries 1 first.
    m_paintOrder += selected;
    if (m_sprites.size() > kMaxSprites)
        m_sprites.clear();
    // A recoloured marker needs another sprite even in an unchanged layout, so each one looks up
    // its key again. This also drops the pointers into m_sprites, which may just have been
    // cleared.
    m_markerSprites = QList<const MarkerSprite*>(m_markers.size(), nullptr);
    if (sameGeometry) {
        // The clusters keep their members and places, but a member's new colour can change the
        // dominant one.
        for (MapCluster& cluster : m_clusters)
            cluster.color = dominantColor(cluster.markers);
    } else {
        m_labelRects = QList<QRectF>(m_markers.size());
        m_layoutValid = false;
    }
    // The marks follow the markers by id; those whose marker went are dropped.
    m_marked = QList<bool>(m_markers.size(), false);
    if (!marked.isEmpty()) {
        const QSet<QString> kept(marked.cbegin(), marked.cend());
        for (int i = 0; i < m_markers.size(); ++i)
            m_marked[i] = kept.contains(m_markers[i].id);
        // Receivers hear of it only if the number of marks changed.
        if (markedIds().size() != marked.size())
            Q_EMIT markedChanged(markedIds());
    }
    m_focusedMarker = -1;
    for (int i = 0; i < m_markers.size() && !focusedId.isEmpty(); ++i)
        if (m_markers[i].id == focusedId)
            m_focusedMarker = i;
    // Children are numbered by item index, so a screen reader has to learn that the numbering may
    // have changed.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
    invalidateOverlays();
}

// Finds a sprite in two steps: by index through a plain pointer, then by look through m_sprites,
// so that markers that look alike share one picture. ensureLayout comes first because it decides
// whether the label is shown, and that is part of the key.
const MarkerSprite& SlippyMap::spriteFor(int index) const {
    ensureLayout();
    if (const MarkerSprite* known = m_markerSprites[index])
        return *known;
    const bool withLabel = m_labelShown.value(index, false);
    const QString key = markerSpriteKey(m_markers[index], withLabel);
    // The shared pointer keeps the sprite itself at one address even if the container moves its
    // entries, so the raw pointer stored below stays good until the sprite is dropped.
    std::shared_ptr<const MarkerSprite>& sprite = m_sprites[key];
    if (!sprite)
        sprite = std::make_shared<const MarkerSprite>(
            renderMarkerSprite(m_markers[index], font(), devicePixelRatioF(), withLabel));
    // Only setMarkers, a new layout and a font change drop sprites, and all forget these pointers.
    m_markerSprites[index] = sprite.get();
    return *sprite;
}

// The top-left corner of a frame centred on the camera, in world pixels at the current zoom. With
// the centre at (5000, 3000) a frame of 800 by 600 starts at (4600, 2700).
QPointF SlippyMap::frameOrigin(const QSizeF& frame) const {
    return WebMercator::project(m_camera.center, m_camera.zoom) -
           QPointF(frame.width() / 2.0, frame.height() / 2.0);
}

QPointF SlippyMap::markerPosition(int index, const QPointF& origin, double frameWidth) const {
    // Example of the wrap below: in a world 1024 wide and a frame 800 wide, x = -600 is left of
    // -512 and becomes 424, and x = 1400 is right of 1312 and becomes 376.
    const double world = WebMercator::worldSize(m_camera.zoom);
    QPointF position = m_markerUnits[index] * world - origin;
    // Markers are drawn on the copy of the world nearest to the view.
    if (position.x() < -world / 2.0)
        position.rx() += world;
    else if (position.x() > frameWidth + world / 2.0)
        position.rx() -= world;
    return position;
}

QPointF SlippyMap::markerScreenPosition(int index) const {
    return markerPosition(index, frameOrigin(size()), width());
}

// The same wrap as markerPosition, for a point that is no marker, such as a cluster's centre.
QPointF SlippyMap::unitScreenPosition(const QPointF& unit) const {
    const double world = WebMercator::worldSize(m_camera.zoom);
    QPointF position = unit * world - frameOrigin(size());
    if (position.x() < -world / 2.0)
        position.rx() += world;
    else if (position.x() > width() + world / 2.0)
        position.rx() -= world;
    return position;
}

QRectF SlippyMap::clusterRect(int cluster) const {
    // Before the range check, since the layout is what fills m_clusters.
    ensureLayout();
    if (cluster < 0 || cluster >= m_clusters.size())
        return {};
    const_cast<SlippyMap*>(this)->applyPendingFit();
    const double side = clusterDiameter(m_clusters[cluster].count);
    return QRectF(unitScreenPosition(m_clusters[cluster].unit) - QPointF(side / 2.0, side / 2.0),
                  QSizeF(side, side));
}

int SlippyMap::clusterAt(const QPointF& point) const {
    ensureLayout();
    // Backwards, because drawOverlays paints clusters forwards: where two overlap, the one on top
    // is hit.
    for (int c = int(m_clusters.size()) - 1; c >= 0; --c) {
        const QRectF rect = clusterRect(c);
        const QPointF fromCenter = point - rect.center();
        // Squared distance against the squared radius. With a side of 40, a point 12 across and 16
        // down gives 144 + 256 = 400, equal to 1600 / 4, and still hits.
        if (QPointF::dotProduct(fromCenter, fromCenter) <= rect.width() * rect.width() / 4.0)
            return c;
    }
    return -1;
}

QRectF SlippyMap::markerRect(int index) const {
    if (index < 0 || index >= m_markers.size())
        return {};
    const_cast<SlippyMap*>(this)->applyPendingFit();
    const MarkerSprite& sprite = spriteFor(index);
    return sprite.discRect.united(sprite.labelRect).translated(markerScreenPosition(index));
}

// Returns the topmost marker under the point, or -1. Markers inside a cluster are passed over,
// since clusterAt answers for them. The disc is tested as a circle, the label as a rectangle, both
// relative to the marker's position.
int SlippyMap::markerAt(const QPointF& point) const {
    ensureLayout();
    for (auto it = m_paintOrder.crbegin(); it != m_paintOrder.crend(); ++it) {
        if (m_clusterOf[*it] >= 0)
            continue;
        const MarkerSprite& sprite = spriteFor(*it);
        const QPointF local = point - markerScreenPosition(*it);
        const QPointF fromCenter = local - sprite.discRect.center();
        const double radius = sprite.discRect.width() / 2.0;
        if (QPointF::dotProduct(fromCenter, fromCenter) <= radius * radius ||
            sprite.labelRect.contains(local))
            return *it;
    }
    return -1;
}

namespace {
// The camera of a view of the frame's size whose top left is `origin`.
MapCamera frameCamera(const QPointF& origin, const QSize& frame, double zoom) {
    // The reverse of frameOrigin: half a frame from the corner lies the centre, which is turned
    // back into a geographic position.
    return {WebMercator::unproject(origin + QPointF(frame.width() / 2.0, frame.height() / 2.0), zoom), zoom};
}
} // namespace

// Draws the tiles of a frame that need not be the view, so its camera comes from `origin` rather
// than m_camera. `area` only chooses which tiles are drawn; a tile across its edge is drawn whole
// unless the caller has set a clip.
void SlippyMap::drawTiles(QPainter& painter, const QPointF& origin, const QSize& frame, const QRect& area) {
    const MapCamera camera = frameCamera(origin, frame, m_camera.zoom);
    const QRectF areaF(area);
    painter.fillRect(area, Theme::mapBackdrop());
    // Smoothing is needed only between tile levels, where tiles are drawn larger or smaller than
    // they are. The tolerance absorbs rounding left by fractional zoom steps.
    const bool scaled = std::abs(m_camera.zoom - WebMercator::tileZoom(m_camera.zoom)) > 1e-6;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    for (const WebMercator::TilePlacement& placement : WebMercator::visibleTiles(camera, frame)) {
        if (!placement.rect.intersects(areaF))
            continue;
        const QImage image = m_tiles->tile(placement.tile);
        if (!image.isNull()) {
            painter.drawImage(placement.rect, image);
            continue;
        }
        // A coarser tile already in memory stands in, enlarged.
        for (int up = 1; up <= kFallbackLevels && placement.tile.z - up >= 0; ++up) {
            // Each level up halves x and y. Tile 10/517/3 has the parent 8/129/0 two levels up.
            const TileId parent{placement.tile.z - up, placement.tile.x >> up, placement.tile.y >> up};
            const QImage coarse = m_tiles->tile(parent);
            if (coarse.isNull())
                continue;
            // The side of the parent's part that covers this tile. With 256-pixel tiles and two
            // levels up it is 64, and for 10/517/3 the part starts at ((517 - 516) * 64, 3 * 64) =
            // (64, 192).
            const int part = WebMercator::kTileSize >> up;
            const QRect source((placement.tile.x - (parent.x << up)) * part,
                               (placement.tile.y - (parent.y << up)) * part, part, part);
            painter.drawImage(placement.rect, coarse, source);
            // The nearest level that is in memory is the sharpest, so the search ends here.
            break;
        }
    }
}

const QPixmap& SlippyMap::circleSprite(const MapCircle& circle) const {
    const qreal ratio = devicePixelRatioF();
    // Everything that changes the look is in the key, including the pixel ratio, so a screen of
    // another density gets its own picture.
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(circle.radiusPixels)
                            .arg(circle.strokeWidth)
                            .arg(circle.fill.rgba(), 0, 16)
                            .arg(circle.stroke.rgba(), 0, 16)
                            .arg(ratio);
    QPixmap& sprite = m_circleSprites[key];
    if (sprite.isNull()) {
        // The pen straddles the outline, so only half its width lies outside the radius and the
        // rest is room for soft edges. Radius 10 and stroke 1.5 give a reach of 11.5 and a side of
        // 23. drawOverlays subtracts the same reach, so the two must agree.
        const double reach = circle.radiusPixels + circle.strokeWidth;
        const QSize size(qCeil(2 * reach), qCeil(2 * reach));
        sprite = QPixmap(size * ratio);
        // Set before painting, so that the painter works in logical pixels on a pixmap sized in
        // device pixels.
        sprite.setDevicePixelRatio(ratio);
        sprite.fill(Qt::transparent);
        QPainter painter(&sprite);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(circle.strokeWidth > 0 ? QPen(circle.stroke, circle.strokeWidth) : QPen(Qt::NoPen));
        painter.setBrush(circle.fill);
        painter.drawEllipse(QPointF(reach, reach), circle.radiusPixels, circle.radiusPixels);
    }
    return sprite;
}

// Paints circles, then clusters, then markers, so each kind covers the one before. As in
// drawTiles, `area` selects what is drawn and the caller's clip cuts it.
void SlippyMap::drawOverlays(QPainter& painter, const QPointF& origin, const QSize& frame,
                             const QRect& area) {
    // The loops below index by what the layout fills in: the groups shown, the clusters and each
    // marker's cluster.
    ensureLayout();
    const MapCamera camera = frameCamera(origin, frame, m_camera.zoom);
    const QRectF areaF(area);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const MapCircle& circle : std::as_const(m_circles)) {
        // A building inside a cluster has no circle of its own.
        if (circle.group >= 0 && !m_groupsShown.contains(circle.group))
            continue;
        const QPointF center = WebMercator::toScreen(camera, frame, circle.center);
        const double reach = circle.radiusPixels + circle.strokeWidth;
        if (!QRectF(center - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).intersects(areaF))
            continue;
        // One picture per look: hundreds of antialiased ellipses cost
        // several frames, their copies a fraction of one.
        painter.drawPixmap(center - QPointF(reach, reach), circleSprite(circle));
    }

    // A marker's disc and label reach at most this far from its point.
    const QRectF near = areaF.adjusted(-120, -60, 120, 60);
    const double world = WebMercator::worldSize(m_camera.zoom);
    for (const MapCluster& cluster : std::as_const(m_clusters)) {
        // Wrapped as in markerPosition, but against the width of the larger frame being drawn, not
        // that of the view.
        QPointF position = cluster.unit * world - origin;
        if (position.x() < -world / 2.0)
            position.rx() += world;
        else if (position.x() > frame.width() + world / 2.0)
            position.rx() -= world;
        // Tested with the widened area, because a picture whose point lies outside a narrow strip
        // can still reach into it.
        if (!near.contains(position))
            continue;
        const QPixmap& sprite = clusterSprite(cluster);
        painter.drawPixmap(position - QPointF(sprite.deviceIndependentSize().width(),
                                              sprite.deviceIndependentSize().height()) /
                                          2.0,
                           sprite);
        // Marked clients inside a cluster mark the cluster.
        if (std::any_of(cluster.markers.cbegin(), cluster.markers.cend(),
                        [this](int i) { return m_marked[i]; })) {
            // Rings are cached by diameter in whole pixels, so clusters and markers with discs of
            // about the same size share one.
            const int disc = qRound(clusterDiameter(cluster.count));
            QPixmap& ring = m_ringSprites[disc];
            if (ring.isNull())
                ring = renderSelectionRing(disc, devicePixelRatioF());
            const QSizeF side = ring.deviceIndependentSize();
            painter.drawPixmap(position - QPointF(side.width() / 2.0, side.height() / 2.0), ring);
        }
    }
    for (int index : std::as_const(m_paintOrder)) {
        if (m_clusterOf[index] >= 0)
            continue;
        const QPointF position = markerPosition(index, origin, frame.width());
        if (!near.contains(position))
            continue;
        const MarkerSprite& sprite = spriteFor(index);
        painter.drawPixmap(position + sprite.offset, sprite.pixmap);
        if (m_marked[index]) {
            const int disc = qRound(sprite.discRect.width());
            QPixmap& ring = m_ringSprites[disc];
            if (ring.isNull())
                ring = renderSelectionRing(disc, devicePixelRatioF());
            const QSizeF side = ring.deviceIndependentSize();
            // Centred on the disc rather than on the marker's position, as the disc may sit beside
            // that point.
            painter.drawPixmap(
                position + sprite.discRect.center() - QPointF(side.width() / 2.0, side.height() / 2.0), ring);
        }
    }
}

const QPixmap& SlippyMap::clusterSprite(const MapCluster& cluster) const {
    // A cluster's look is its colour with alpha and its count, for example "ff336699/12".
    const QString key =
        QString::number(cluster.color.rgba(), 16) + QLatin1Char('/') + QString::number(cluster.count);
    QPixmap& sprite = m_clusterSprites[key];
    if (sprite.isNull())
        sprite = renderClusterSprite(cluster.color, cluster.count, font(), devicePixelRatioF());
    return sprite;
}

// For changes that affect the tiles too. When only circles, markers or marks change,
// invalidateOverlays is enough and m_base is reused.
void SlippyMap::invalidateScene() {
    m_baseValid = false;
    invalidateOverlays();
}

void SlippyMap::invalidateOverlays() {
    m_sceneValid = false;
    update();
}

// Tells whether the view can be copied out of m_scene as it is. The zooms are compared exactly,
// since m_sceneZoom is a plain copy of the camera's.
bool SlippyMap::sceneCovers(const QPointF& viewOrigin) const {
    return m_sceneValid && m_sceneZoom == m_camera.zoom &&
           m_scene.devicePixelRatio() == devicePixelRatioF() &&
           QRectF(m_sceneOrigin, m_scene.deviceIndependentSize())
               .contains(QRectF(viewOrigin, QSizeF(size())));
}

// Brings the cached pictures up to date in one of three ways. Another zoom or size, or invalid
// tiles, redraws everything; a view that has left the pictures shifts them and draws the uncovered
// edges; otherwise only the overlays are redrawn over the tiles kept in m_base.
void SlippyMap::updateScene(const QPointF& viewOrigin) {
    const QSize frame = size() + QSize(2 * kSceneMargin, 2 * kSceneMargin);
    const QRect whole(QPoint(), frame);
    const qreal ratio = devicePixelRatioF();
    const QPointF wanted = viewOrigin - QPointF(kSceneMargin, kSceneMargin);
    const auto fits = [&](const QPixmap& picture) {
        return picture.devicePixelRatio() == ratio && picture.deviceIndependentSize() == QSizeF(frame);
    };
    const auto fresh = [&] {
        QPixmap picture(frame * ratio);
        picture.setDevicePixelRatio(ratio);
        return picture;
    };
    if (!m_baseValid || m_sceneZoom != m_camera.zoom || !fits(m_base)) {
        // Both pictures get their size together here; the shifting branch relies on m_scene
        // fitting whenever m_base does.
        if (!fits(m_base))
            m_base = fresh();
        if (!fits(m_scene))
            m_scene = fresh();
        m_sceneOrigin = wanted;
        QPainter painter(&m_base);
        drawTiles(painter, m_sceneOrigin, frame, whole);
        // Leaves the overlays to the last block, which paints them over the new tiles.
        m_sceneValid = false;
    } else if (!QRectF(m_sceneOrigin, frame).contains(QRectF(viewOrigin, QSizeF(size())))) {
        // The pictures move by whole pixels, so what is drawn afresh along
        // the uncovered edges lines up exactly with what is kept.
        const QPoint shift = (m_sceneOrigin - wanted).toPoint();
        const QPointF origin = m_sceneOrigin - QPointF(shift);
        const QRegion uncovered = QRegion(whole) - QRegion(QRect(shift, frame));
        // The shifted copy goes into a second picture, as a pixmap should not be drawn onto
        // itself. The two then swap roles, so later shifts need no new memory.
        if (!fits(m_spareBase))
            m_spareBase = fresh();
        QPainter tiles(&m_spareBase);
        tiles.drawPixmap(shift, m_base);
        // After a diagonal move the uncovered region is L-shaped and its bounding rectangle takes
        // in kept parts. The clip stops drawTiles from painting over them.
        tiles.setClipRegion(uncovered);
        drawTiles(tiles, origin, frame, uncovered.boundingRect());
        // Painting has to end before the swap, because m_base is then read as a source.
        tiles.end();
        std::swap(m_base, m_spareBase);
        // Overlays already out of date are not worth shifting; the last block redraws them all at
        // the new origin.
        if (m_sceneValid) {
            if (!fits(m_spareScene))
                m_spareScene = fresh();
            QPainter painter(&m_spareScene);
            painter.drawPixmap(shift, m_scene);
            painter.setClipRegion(uncovered);
            // Puts the fresh tiles under the overlays in the strip, where the reused picture still
            // shows old content.
            painter.drawPixmap(0, 0, m_base);
            drawOverlays(painter, origin, frame, uncovered.boundingRect());
            painter.end();
            std::swap(m_scene, m_spareScene);
        }
        m_sceneOrigin = origin;
    }
    if (!m_sceneValid) {
        QPainter painter(&m_scene);
        // m_base itself never receives overlays, which is what lets them change without redrawing
        // tiles.
        painter.drawPixmap(0, 0, m_base);
        drawOverlays(painter, m_sceneOrigin, frame, whole);
    }
    m_sceneZoom = m_camera.zoom;
    m_sceneValid = true;
    m_baseValid = true;
}

void SlippyMap::paintEvent(QPaintEvent*) {
    applyPendingFit();
    // Tiles, circles and markers are drawn into a picture larger than the
    // view; a pan at the same zoom shifts that picture and draws only the
    // strip it uncovers.
    const QPointF viewOrigin = frameOrigin(size());
    if (!sceneCovers(viewOrigin))
        updateScene(viewOrigin);
    QPainter painter(this);
    // Rounded to whole pixels, so the scene is copied without being resampled.
    painter.drawPixmap((m_sceneOrigin - viewOrigin).toPoint(), m_scene);
    // The focus frame and the selection band are drawn on the widget, not into the scene, so
    // moving them costs no scene redraw.
    if (hasFocus() && isItemShown(m_focusedMarker)) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::mapFocus(), 2.0, Qt::SolidLine));
        painter.drawRoundedRect(itemRect(m_focusedMarker).adjusted(-3, -3, 3, 3), 6, 6);
    }
    if (m_bandStart) {
        painter.setBrush(Theme::tint(Theme::mapFocus(), 0.15));
        painter.setPen(QPen(Theme::mapSelection(), 1.5, Qt::DashLine));
        painter.drawRect(m_band);
    }
}

void SlippyMap::placeOverlays() {
    m_zoomOut->move(width() - kButtonMargin - kButtonSize, height() - kButtonMargin - kButtonSize);
    // Six pixels above the other button: this one ends 48 pixels from the bottom edge and the
    // other begins at 42.
    m_zoomIn->move(width() - kButtonMargin - kButtonSize, height() - kButtonMargin - 2 * kButtonSize - 6);
    m_attribution->move(0, height() - m_attribution->height());
}

void SlippyMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The camera holds the centre, so a new size moves the top-left corner and changes the frame
    // the pictures must fill.
    m_sceneValid = false;
    m_baseValid = false;
    placeOverlays();
    // A hidden map keeps its fit waiting, as its size may still change before it is shown.
    if (isVisible())
        applyPendingFit();
    requestTiles();
}

void SlippyMap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyPendingFit();
    // Requests made while the map was hidden returned at once, so the tiles are asked for now.
    requestTiles();
}

bool SlippyMap::event(QEvent* event) {
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            // The factor is relative to the previous step of the pinch, and its logarithm is the
            // change in zoom: 2 gives +1 and 0.5 gives -1. Zero has no logarithm, hence the check.
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged && pinch->scaleFactor() > 0) {
                applyPendingFit();
                moveCamera(WebMercator::zoomAround(m_camera, size(), mapFromGlobal(pinch->centerPoint()),
                                                   std::log2(pinch->scaleFactor())));
            }
            gestures->accept(pinch);
            return true;
        }
    } else if (event->type() == QEvent::ToolTip) {
        // A label left out for want of room, or a cluster's name, under the pointer.
        auto* help = static_cast<QHelpEvent*>(event);
        // Markers are painted over clusters, so a marker under the pointer takes precedence.
        const int marker = markerAt(help->pos());
        const int cluster = marker < 0 ? clusterAt(help->pos()) : -1;
        QString text;
        if (marker >= 0 && !isLabelShown(marker))
            text = m_markers[marker].label;
        else if (cluster >= 0)
            text = itemName(int(m_markers.size()) + cluster);
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    } else if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            applyPendingFit();
            // The value is the relative change in scale: 0.1 means 1.1 times as large, about 0.14
            // of a zoom level.
            moveCamera(WebMercator::zoomAround(m_camera, size(), gesture->position(),
                                               std::log2(1.0 + gesture->value())));
            return true;
        }
    }
    return QWidget::event(event);
}

// Only records the press; whether it becomes a click, a pan or a band is settled by later
// movement. Shift counts at the press, so letting go of it midway does not end the band.
void SlippyMap::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    applyPendingFit();
    m_pressPosition = event->position();
    m_lastDragPosition = event->position();
    m_dragged = false;
    if (event->modifiers() & Qt::ShiftModifier) {
        m_bandStart = event->position();
        m_band = QRectF(event->position(), QSizeF());
        setCursor(Qt::CrossCursor);
    } else {
        setCursor(Qt::ClosedHandCursor);
    }
}

void SlippyMap::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressPosition || !(event->buttons() & Qt::LeftButton))
        return;
    // Once past the threshold every movement counts, even back near the start. The first pan
    // covers the whole way from the press, because m_lastDragPosition has not moved yet.
    if (!m_dragged && QLineF(*m_pressPosition, event->position()).length() < kDragThreshold)
        return;
    m_dragged = true;
    if (m_bandStart) {
        // Normalized, so a band drawn up or to the left still has a positive size for the
        // containment test on release.
        m_band = QRectF(*m_bandStart, event->position()).normalized();
        update();
        return;
    }
    moveCamera(WebMercator::panBy(m_camera, size(), event->position() - m_lastDragPosition));
    m_lastDragPosition = event->position();
}

void SlippyMap::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressPosition)
        return;
    setCursor(Qt::OpenHandCursor);
    const bool tap = !m_dragged;
    const bool band = m_bandStart.has_value();
    // The gesture's state is cleared before anything is activated, since receivers of those
    // signals may call back into the map.
    m_pressPosition.reset();
    m_bandStart.reset();
    if (band) {
        update();
        QList<bool> marked = m_marked;
        if (tap) {
            // Shift and a click add the marker to the marks, or take it out.
            const int index = markerAt(event->position());
            if (index >= 0)
                marked[index] = !marked[index];
        } else {
            // Every marker inside, drawn on its own or inside a cluster.
            const QRectF area = m_band;
            // A band replaces the marks rather than adding to them. A marker counts if its
            // position is inside; its disc or label reaching in is not enough.
            marked.fill(false);
            for (int i = 0; i < m_markers.size(); ++i)
                marked[i] = area.contains(markerScreenPosition(i));
        }
        markIndexes(marked);
        return;
    }
    if (!tap)
        return;
    const int marker = markerAt(event->position());
    if (marker >= 0) {
        activateMarker(marker);
        return;
    }
    const int cluster = clusterAt(event->position());
    if (cluster >= 0) {
        activateCluster(cluster);
        return;
    }
    // A click on the empty map lets the marks go.
    markIndexes(QList<bool>(m_markers.size(), false));
}

void SlippyMap::wheelEvent(QWheelEvent* event) {
    // A standard notch is 120 units, so 240 gives two notches and one zoom level; finer devices
    // give fractions. Purely horizontal scrolling ends up at zero and is left alone.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0)
        return;
    applyPendingFit();
    moveCamera(WebMercator::zoomAround(m_camera, size(), event->position(), notches * kWheelZoomPerNotch));
    event->accept();
}

void SlippyMap::keyPressEvent(QKeyEvent* event) {
    applyPendingFit();
    switch (event->key()) {
    case Qt::Key_Left:
        // panBy moves the picture, so looking further left means pushing it to the right.
        moveCamera(WebMercator::panBy(m_camera, size(), {kKeyPanPixels, 0}));
        return;
    case Qt::Key_Right:
        moveCamera(WebMercator::panBy(m_camera, size(), {-kKeyPanPixels, 0}));
        return;
    case Qt::Key_Up:
        moveCamera(WebMercator::panBy(m_camera, size(), {0, kKeyPanPixels}));
        return;
    case Qt::Key_Down:
        moveCamera(WebMercator::panBy(m_camera, size(), {0, -kKeyPanPixels}));
        return;
    case Qt::Key_Plus:
    // On common layouts this is the plus key without Shift, and the underscore below is the minus
    // key with it.
    case Qt::Key_Equal:
        zoomBy(1.0);
        return;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        zoomBy(-1.0);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (isItemShown(m_focusedMarker)) {
            activateItem(m_focusedMarker);
            return;
        }
        break;
    case Qt::Key_Escape:
        // Escape is used up only if there are marks to clear; otherwise it goes on to the base
        // class and can still reach a parent such as a dialog.
        if (m_marked.contains(true)) {
            markIndexes(QList<bool>(m_markers.size(), false));
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// Searches from the neighbour of `from`, never `from` itself, so -1 and itemCount() serve as
// starting points before the first and past the last item. Returns -1 when nothing shown is left
// in that direction.
int SlippyMap::nextShownItem(int from, int step) const {
    const int count = itemCount();
    for (int item = from + step; item >= 0 && item < count; item += step)
        if (isItemShown(item))
            return item;
    return -1;
}

void SlippyMap::focusInEvent(QFocusEvent* event) {
    if (!m_markers.isEmpty()) {
        // Tab enters at the first shown item and Shift+Tab at the last. Focus gained another way,
        // such as by a click, leaves the focused item as it was.
        if (event->reason() == Qt::TabFocusReason)
            setFocusedMarker(nextShownItem(-1, 1));
        else if (event->reason() == Qt::BacktabFocusReason)
            setFocusedMarker(nextShownItem(itemCount(), -1));
    }
    QWidget::focusInEvent(event);
    update();
}

bool SlippyMap::focusNextPrevChild(bool next) {
    // Tab walks the markers first; past the last one it leaves the map.
    if (hasFocus() && !m_markers.isEmpty()) {
        // With no item focused, forward starts at item 0, while backward finds nothing and leaves
        // the map.
        const int target = nextShownItem(m_focusedMarker, next ? 1 : -1);
        if (target >= 0) {
            setFocusedMarker(target);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

// Takes an item number, cluster or marker; -1 clears the focus. The item is brought into view
// before the screen reader is told, so its place is already the final one.
void SlippyMap::setFocusedMarker(int index) {
    if (index < -1 || index >= itemCount())
        return;
    m_focusedMarker = index;
    if (index >= 0)
        ensureMarkerVisible(index);
    notifyFocusedMarker();
    update();
}

void SlippyMap::ensureMarkerVisible(int index) {
    applyPendingFit();
    // An item counts as visible only if its centre point is at least 20 pixels inside the edges.
    // Otherwise the camera centres on it at the same zoom.
    const QRectF area = QRectF(rect()).adjusted(20, 20, -20, -20);
    if (index >= m_markers.size()) {
        const QPointF unit = m_clusters[index - m_markers.size()].unit;
        if (!area.contains(unitScreenPosition(unit)))
            moveCamera({WebMercator::fromUnit(unit), m_camera.zoom});
        return;
    }
    if (!area.contains(markerScreenPosition(index)))
        moveCamera({m_markers[index].position, m_camera.zoom});
}

void SlippyMap::notifyFocusedMarker() {
    // Needs an active screen reader, a focused item and the keyboard focus on the map; otherwise
    // it would announce a focus the user does not have.
    if (!QAccessible::isActive() || m_focusedMarker < 0 || !hasFocus())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(m_focusedMarker);
    QAccessible::updateAccessibility(&event);
}
