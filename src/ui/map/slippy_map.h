#pragma once

#include "shared/map/marker_clusters.h"
#include "shared/map/web_mercator.h"
#include "ui/map/map_layers.h"
#include "ui/map/marker_sprite.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class TileLoader;

// A street map drawn on one widget: raster tiles, then circles, then
// clusters and markers. Drag, the wheel and a pinch move and zoom it; "+" and
// "−" zoom around the centre; arrow keys pan, + and − zoom, Tab walks the
// markers in their order and then the clusters, and Enter activates the
// focused one. Places where no tile is drawn yet stay light grey.
//
// Markers closer than kClusterRadius pixels at the zoom shown merge into a
// cluster (a disc with their count) that zooms in on them when clicked; a
// label is drawn only where it covers no other one (the selected marker's
// first), and shows as a tooltip otherwise. Shift and a drag draw a
// rectangle that marks the markers inside it.
class SlippyMap : public QWidget {
    Q_OBJECT

public:
    static constexpr double kDefaultFitMargin = 50.0;
    // Markers closer than this many pixels merge into a cluster.
    static constexpr double kClusterRadius = 40.0;
    // From this zoom on every marker is drawn on its own.
    static constexpr double kNoClusterZoom = 18.0;

    explicit SlippyMap(QWidget* parent = nullptr);
    ~SlippyMap() override;

    MapCamera camera() const;
    void setCamera(const MapCamera& camera);
    // Shows the bounds as large as they fit with `margin` pixels all round,
    // for the size the map has at its next frame (or when the camera is read
    // or moved before that).
    void fitBounds(const GeoBounds& bounds, double margin = kDefaultFitMargin);

    void setCircles(QList<MapCircle> circles);
    // Replaces the markers; the camera stays where it is.
    void setMarkers(QList<MapMarker> markers);
    const QList<MapMarker>& markers() const { return m_markers; }
    const QList<MapCircle>& circles() const { return m_circles; }

    // The clusters at the zoom shown, and the cluster a marker is in (-1
    // when it is drawn on its own).
    const QList<MapCluster>& clusters() const;
    int clusterOfMarker(int index) const;
    // Whether the marker's label is drawn (else it shows as a tooltip).
    bool isLabelShown(int index) const;
    // The name assistive technology reads for a cluster of `count` markers.
    void setClusterNaming(std::function<QString(int count)> naming);

    // What keyboard focus and assistive technology walk: the markers, in
    // their order, then the clusters. A marker inside a cluster is hidden.
    int itemCount() const;
    bool isItemShown(int item) const;
    QString itemName(int item) const;
    QString itemDescription(int item) const;
    QRectF itemRect(int item) const;
    void activateItem(int item);

    // The item keyboard focus is on, -1 for none.
    int focusedMarker() const { return m_focusedMarker; }
    void setFocusedMarker(int item);
    // Where the marker's disc and label are, in widget coordinates.
    QRectF markerRect(int index) const;
    QRectF clusterRect(int cluster) const;
    // The topmost marker drawn on its own under the point, -1 for none.
    int markerAt(const QPointF& point) const;
    int clusterAt(const QPointF& point) const;
    // Tells the listeners the marker was chosen, as a click or Enter does.
    void activateMarker(int index);
    // Zooms in on the cluster's markers, as a click or Enter does.
    void activateCluster(int cluster);
    // Zooms by whole steps around the centre, as the buttons do.
    void zoomBy(double delta);
    // Centres the marker, zoomed in until it is drawn on its own.
    void centreOnMarker(int index);

    // The markers marked by a Shift-drag (or Shift-click), by id, in marker order.
    QStringList markedIds() const;
    bool isMarked(int index) const;
    void setMarkedIds(const QStringList& ids);

    TileLoader* tileLoader() const { return m_tiles; }
    QToolButton* zoomInButton() const { return m_zoomIn; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }

Q_SIGNALS:
    void markerActivated(const QString& id);
    void cameraChanged();
    // The marked markers changed: a rectangle drawn, a Shift-click, or
    // cleared (Esc, a click on the empty map): empty then.
    void markedChanged(const QStringList& ids);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    struct PlacedSprite {
        const MarkerSprite* sprite;
        QPointF position;
    };

    void applyPendingFit();
    void moveCamera(const MapCamera& camera);
    void requestTiles();
    void placeOverlays();
    void retranslate();
    const MarkerSprite& spriteFor(int index) const;
    // Clusters and labels for the zoom shown, worked out again when it changed.
    void ensureLayout() const;
    PointClusters clustersAtZoom(double zoom) const;
    QRectF labelRectOf(int index) const;
    const QPixmap& clusterSprite(const MapCluster& cluster) const;
    QPointF unitScreenPosition(const QPointF& unit) const;
    void markIndexes(const QList<bool>& marked);
    QColor dominantColor(const QList<int>& markers) const;
    int nextShownItem(int from, int step) const;
    // The circle drawn once, with its stroke, in a square of twice its reach.
    const QPixmap& circleSprite(const MapCircle& circle) const;
    // The world pixel at the top left of a frame of this size centred on the camera.
    QPointF frameOrigin(const QSizeF& frame) const;
    // Where the marker's point falls in a frame whose top left is the world pixel `origin`.
    QPointF markerPosition(int index, const QPointF& origin, double frameWidth) const;
    QPointF markerScreenPosition(int index) const;
    // The tiles, then the circles and markers, of the frame whose top left is
    // `origin`, within `area`.
    void drawTiles(QPainter& painter, const QPointF& origin, const QSize& frame, const QRect& area);
    void drawOverlays(QPainter& painter, const QPointF& origin, const QSize& frame, const QRect& area);
    // Everything is drawn again.
    void invalidateScene();
    // Only circles and markers changed: the tiles as drawn stay.
    void invalidateOverlays();
    bool sceneCovers(const QPointF& viewOrigin) const;
    void updateScene(const QPointF& viewOrigin);
    void ensureMarkerVisible(int index);
    void notifyFocusedMarker();

    TileLoader* m_tiles;
    QToolButton* m_zoomIn;
    QToolButton* m_zoomOut;
    QLabel* m_attribution;
    MapCamera m_camera{{48.8566, 2.3522}, 10.0};
    std::optional<std::pair<GeoBounds, double>> m_pendingFit;
    QList<MapCircle> m_circles;
    QList<MapMarker> m_markers;
    // Each marker's place on the unit square, kept so a pan does no trigonometry.
    QList<QPointF> m_markerUnits;
    // Drawing order: selected markers last, on top.
    QList<int> m_paintOrder;
    QList<bool> m_marked;
    // The layout of the zoom shown.
    mutable bool m_layoutValid = false;
    mutable double m_layoutZoom = -1.0;
    mutable QList<MapCluster> m_clusters;
    mutable QList<int> m_clusterOf;
    mutable QList<bool> m_labelShown;
    mutable QSet<int> m_groupsShown;
    // Each marker's label box relative to its point, measured once per label.
    mutable QList<QRectF> m_labelRects;
    mutable QHash<QString, QRectF> m_labelSizes;
    mutable QHash<QString, QPixmap> m_clusterSprites;
    mutable QHash<int, QPixmap> m_ringSprites;
    std::function<QString(int)> m_clusterNaming;
    std::optional<QPointF> m_bandStart;
    QRectF m_band;
    // Shared pointers: a sprite stays where it is while the hash grows.
    mutable QHash<QString, std::shared_ptr<const MarkerSprite>> m_sprites;
    // Each marker's sprite once drawn, for the labels of the zoom shown.
    mutable QList<const MarkerSprite*> m_markerSprites;
    mutable QHash<QString, QPixmap> m_circleSprites;
    // Tiles, circles and markers as last drawn, beyond the view on every side.
    QPixmap m_scene;
    // The tiles alone, over the same area: new markers are drawn over them
    // without scaling the tiles again.
    QPixmap m_base;
    // The previous pictures' storage, reused by the next pan.
    QPixmap m_spareScene;
    QPixmap m_spareBase;
    QPointF m_sceneOrigin;
    double m_sceneZoom = -1.0;
    bool m_sceneValid = false;
    bool m_baseValid = false;
    int m_focusedMarker = -1;
    std::optional<QPointF> m_pressPosition;
    QPointF m_lastDragPosition;
    bool m_dragged = false;
};
