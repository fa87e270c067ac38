// The map's clusters, labels and marks: what the markers become at the zoom
// shown, and what keyboard focus and assistive technology walk.
#include "ui/map/slippy_map.h"

#include <QAccessible>
#include <QtMath>
#include <algorithm>
#include <cmath>

// Cluster numbers belong to the layout of the current zoom, so the layout is brought up to date
// before the range check.
void SlippyMap::activateCluster(int cluster) {
    ensureLayout();
    if (cluster < 0 || cluster >= m_clusters.size())
        return;
    applyPendingFit();
    // A copy, because clusterOfMarker() below may lay the map out again, which clears m_clusters.
    const QList<int> members = m_clusters[cluster].markers;
    // The box starts inside out (south 90, north -90), so the first member sets all four sides.
    GeoBounds bounds{90, 180, -90, -180};
    for (int index : members) {
        const GeoCoordinate& at = m_markers[index].position;
        bounds.south = std::min(bounds.south, at.latitude);
        bounds.north = std::max(bounds.north, at.latitude);
        bounds.west = std::min(bounds.west, at.longitude);
        bounds.east = std::max(bounds.east, at.longitude);
    }
    const MapCamera fitted = WebMercator::fitBounds(bounds, size(), kDefaultFitMargin);
    // Always closer: a click on a cluster never leaves it as it was.
    moveCamera({fitted.center, std::max(fitted.zoom, std::floor(m_camera.zoom) + 1.0)});
    // The keyboard stays with the first of them, now drawn on its own or in a smaller cluster.
    if (m_focusedMarker >= int(m_markers.size()) && !members.isEmpty()) {
        const int inside = clusterOfMarker(members.first());
        m_focusedMarker = inside < 0 ? members.first() : int(m_markers.size()) + inside;
        notifyFocusedMarker();
    }
}

// Items number the markers first and the clusters after them: with 10 markers, item 9 is the last
// marker and item 12 is cluster 2. m_focusedMarker uses the same numbering.
void SlippyMap::activateItem(int item) {
    if (item < 0)
        return;
    if (item < m_markers.size())
        activateMarker(item);
    else
        activateCluster(item - int(m_markers.size()));
}

void SlippyMap::centreOnMarker(int index) {
    if (index < 0 || index >= m_markers.size())
        return;
    applyPendingFit();
    double zoom = m_camera.zoom;
    // Climbs one whole level at a time, such as 12.3, 13, 14, until the marker stands outside any
    // cluster. The loop ends at kNoClusterZoom at the latest, and each step clusters all markers
    // again without touching the current layout.
    while (zoom < kNoClusterZoom && clustersAtZoom(zoom).clusterOf.value(index, -1) >= 0)
        zoom = std::floor(zoom) + 1.0;
    // A fit still waiting for the map's size must not undo this.
    m_pendingFit.reset();
    moveCamera({m_markers[index].position, zoom});
}

// An empty function brings back the built-in wording of itemName().
void SlippyMap::setClusterNaming(std::function<QString(int)> naming) {
    m_clusterNaming = std::move(naming);
}

PointClusters SlippyMap::clustersAtZoom(double zoom) const {
    // One -1 for each marker, so callers can index clusterOf without treating this zoom apart.
    if (zoom >= kNoClusterZoom)
        return {{}, QList<int>(m_markers.size(), -1)};
    const double world = WebMercator::worldSize(zoom);
    QList<QPointF> pixels;
    QList<int> groups;
    QList<bool> pinned;
    pixels.reserve(m_markers.size());
    groups.reserve(m_markers.size());
    pinned.reserve(m_markers.size());
    for (int i = 0; i < m_markers.size(); ++i) {
        // Clustering works in pixels of the given zoom: two markers 0.01 of the world apart are 10
        // pixels apart in a world 1000 pixels wide and 20 in one of 2000, which is why clusters
        // split as the map comes closer.
        pixels.append(m_markerUnits[i] * world);
        groups.append(m_markers[i].group);
        pinned.append(m_markers[i].selected);
    }
    return clusterMarkers(pixels, groups, pinned, kClusterRadius);
}

// Measures a label once and remembers it twice: by marker index, and by text so that markers with
// equal labels share the work. The rectangle is relative to the marker's point. Neither key
// carries the font, so a size holds only for the font it was measured with.
QRectF SlippyMap::labelRectOf(int index) const {
    QRectF& rect = m_labelRects[index];
    if (rect.isNull()) {
        const MapMarker& marker = m_markers[index];
        // The prefix keeps both looks of a label apart: "Depot" is stored as "SDepot" when
        // selected and "sDepot" otherwise.
        const QString key = QLatin1Char(marker.selected ? 'S' : 's') + marker.label;
        auto known = m_labelSizes.constFind(key);
        if (known == m_labelSizes.cend())
            known = m_labelSizes.insert(key, markerLabelRect(marker, font()));
        rect = *known;
    }
    return rect;
}

// Rebuilds clusters and label placement on demand, from const getters too. Only the zoom is
// compared, so moving the map sideways keeps the layout; a change to the markers has to reset
// m_layoutValid.
void SlippyMap::ensureLayout() const {
    if (m_layoutValid && m_layoutZoom == m_camera.zoom)
        return;
    const bool reordered = m_layoutValid && QAccessible::isActive();
    // Marked valid before the work is done, so that a listener of the event below that asks for
    // clusters or items returns at once from here instead of starting over.
    m_layoutValid = true;
    m_layoutZoom = m_camera.zoom;
    const PointClusters found = clustersAtZoom(m_camera.zoom);
    m_clusterOf = found.clusterOf;
    m_clusters.clear();
    m_clusters.reserve(found.clusters.size());
    const double world = WebMercator::worldSize(m_camera.zoom);
    for (const MarkerCluster& cluster : found.clusters) {
        MapCluster shown;
        // Kept as a fraction of the world, like m_markerUnits, not as pixels of this zoom.
        shown.unit = cluster.pixel / world;
        shown.count = cluster.count;
        shown.markers = cluster.members;
        shown.color = dominantColor(cluster.members);
        m_clusters.append(shown);
    }

    // Labels: the selected markers' first, then in marker order.
    QList<QRectF> rects(m_markers.size());
    QList<int> order;
    QList<int> rest;
    m_groupsShown.clear();
    for (int i = 0; i < m_markers.size(); ++i) {
        if (m_clusterOf[i] >= 0)
            continue;
        if (m_markers[i].group >= 0)
            m_groupsShown.insert(m_markers[i].group);
        rects[i] = labelRectOf(i).translated(m_markerUnits[i] * world);
        (m_markers[i].selected ? order : rest).append(i);
    }
    // With four lone markers of which 2 is selected, the order becomes 2, 0, 1, 3. Clustered
    // markers are absent and keep a null rectangle.
    order += rest;
    m_labelShown = placeLabels(rects, order);
    m_markerSprites.fill(nullptr);
    if (reordered) {
        QAccessibleEvent event(const_cast<SlippyMap*>(this), QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

QColor SlippyMap::dominantColor(const QList<int>& markers) const {
    // The colour most of them have; the first met wins a tie.
    QHash<QRgb, int> votes;
    int best = 0;
    QColor color;
    for (int index : markers) {
        // The strict comparison below lets the colour that reaches the top count first keep it:
        // red, blue, blue, red gives blue. An empty list gives an invalid colour.
        const int votesFor = ++votes[m_markers[index].color.rgba()];
        if (votesFor > best) {
            best = votesFor;
            color = m_markers[index].color;
        }
    }
    return color;
}

const QList<MapCluster>& SlippyMap::clusters() const {
    ensureLayout();
    return m_clusters;
}

// Gives -1 for a marker drawn on its own and for an index out of range alike.
int SlippyMap::clusterOfMarker(int index) const {
    ensureLayout();
    return m_clusterOf.value(index, -1);
}

bool SlippyMap::isLabelShown(int index) const {
    ensureLayout();
    return m_labelShown.value(index, false);
}

// Changes with the zoom, since clusters count as items; an item number of a cluster must not be
// kept across a zoom change.
int SlippyMap::itemCount() const {
    ensureLayout();
    return int(m_markers.size() + m_clusters.size());
}

bool SlippyMap::isItemShown(int item) const {
    if (item < 0 || item >= itemCount())
        return false;
    // itemCount() has just refreshed the layout, so m_clusterOf matches the markers here. Clusters
    // are shown by definition, markers while they belong to none.
    return item >= m_markers.size() || m_clusterOf[item] < 0;
}

QString SlippyMap::itemName(int item) const {
    if (item < 0 || item >= itemCount())
        return {};
    if (item < m_markers.size()) {
        const MapMarker& marker = m_markers[item];
        return marker.accessibleName.isEmpty() ? marker.label : marker.accessibleName;
    }
    const int count = m_clusters[item - m_markers.size()].count;
    return m_clusterNaming ? m_clusterNaming(count) : tr("Cluster of %1 markers").arg(count);
}

QString SlippyMap::itemDescription(int item) const {
    // Needs no layout, as marker numbers do not depend on the zoom.
    return item >= 0 && item < m_markers.size() ? m_markers[item].label : QString();
}

QRectF SlippyMap::itemRect(int item) const {
    if (item < 0 || item >= itemCount())
        return {};
    return item < m_markers.size() ? markerRect(item) : clusterRect(item - int(m_markers.size()));
}

QStringList SlippyMap::markedIds() const {
    QStringList ids;
    for (int i = 0; i < m_markers.size(); ++i)
        if (m_marked.value(i))
            ids.append(m_markers[i].id);
    return ids;
}

bool SlippyMap::isMarked(int index) const {
    return m_marked.value(index, false);
}

// Ids that no marker has are dropped, so markedIds() may return fewer than were given, and in
// marker order.
void SlippyMap::setMarkedIds(const QStringList& ids) {
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QList<bool> marked(m_markers.size(), false);
    for (int i = 0; i < m_markers.size(); ++i)
        marked[i] = wanted.contains(m_markers[i].id);
    markIndexes(marked);
}

void SlippyMap::markIndexes(const QList<bool>& marked) {
    // Also ends the round trip when a listener of markedChanged() hands the same ids back.
    if (marked == m_marked)
        return;
    m_marked = marked;
    invalidateOverlays();
    Q_EMIT markedChanged(markedIds());
}
