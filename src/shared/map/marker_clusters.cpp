#include "shared/map/marker_clusters.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Cell = QPair<qint64, qint64>;

Cell cellOf(const QPointF& pixel, double size) {
    return {qint64(std::floor(pixel.x() / size)), qint64(std::floor(pixel.y() / size))};
}

} // namespace

PointClusters clusterByScreenDistance(const QList<ClusterPoint>& points, double radius) {
    PointClusters result;
    result.clusterOf = QList<int>(points.size(), -1);
    if (radius <= 0)
        return result;
    // Cells as wide as the radius: a point's neighbours closer than it lie in
    // the nine cells around its own.
    QHash<Cell, QList<int>> cells;
    cells.reserve(points.size());
    for (int i = 0; i < points.size(); ++i)
        if (!points[i].pinned)
            cells[cellOf(points[i].pixel, radius)].append(i);

    QList<bool> taken(points.size(), false);
    const double radiusSquared = radius * radius;
    for (int i = 0; i < points.size(); ++i) {
        if (taken[i] || points[i].pinned)
            continue;
        taken[i] = true;
        const QPointF origin = points[i].pixel;
        const Cell home = cellOf(origin, radius);
        QList<int> members{i};
        for (qint64 x = home.first - 1; x <= home.first + 1; ++x) {
            for (qint64 y = home.second - 1; y <= home.second + 1; ++y) {
                const auto cell = cells.constFind({x, y});
                if (cell == cells.cend())
                    continue;
                for (int j : *cell) {
                    if (taken[j])
                        continue;
                    const QPointF d = points[j].pixel - origin;
                    if (QPointF::dotProduct(d, d) < radiusSquared) {
                        taken[j] = true;
                        members.append(j);
                    }
                }
            }
        }
        if (members.size() < 2)
            continue;
        std::sort(members.begin(), members.end());
        MarkerCluster cluster;
        QPointF sum;
        for (int j : std::as_const(members)) {
            sum += points[j].pixel * points[j].weight;
            cluster.count += points[j].weight;
            result.clusterOf[j] = int(result.clusters.size());
        }
        cluster.pixel = cluster.count > 0 ? sum / cluster.count : origin;
        cluster.members = members;
        result.clusters.append(cluster);
    }
    return result;
}

PointClusters clusterMarkers(const QList<QPointF>& pixels, const QList<int>& groups,
                             const QList<bool>& pinned, double radius) {
    // One spot per group (in the order of its first marker) and per lone marker.
    QList<ClusterPoint> spots;
    QList<QList<int>> spotMarkers;
    QHash<int, int> spotOfGroup;
    for (int i = 0; i < pixels.size(); ++i) {
        const int group = i < groups.size() ? groups[i] : -1;
        const bool pin = i < pinned.size() && pinned[i];
        int spot = -1;
        if (group >= 0) {
            const auto known = spotOfGroup.constFind(group);
            if (known != spotOfGroup.cend())
                spot = *known;
            else
                spotOfGroup.insert(group, spot = int(spots.size()));
        }
        if (spot < 0 || spot == spots.size()) {
            spot = int(spots.size());
            spots.append({pixels[i], 0, false});
            spotMarkers.append(QList<int>());
        }
        ClusterPoint& point = spots[spot];
        // The running mean of the group's markers.
        point.pixel = (point.pixel * point.weight + pixels[i]) / (point.weight + 1);
        point.weight += 1;
        point.pinned = point.pinned || pin;
        spotMarkers[spot].append(i);
    }

    // Clusters whose discs still crowd each other merge again, as spots of
    // their own weight, until no two spots are closer than the radius. Each
    // round leaves fewer spots, so it ends; spots keep the order of their
    // first marker, so it stays deterministic.
    for (;;) {
        const PointClusters round = clusterByScreenDistance(spots, radius);
        if (round.clusters.isEmpty())
            break;
        QList<ClusterPoint> merged;
        QList<QList<int>> mergedMarkers;
        QList<int> placed(round.clusters.size(), -1);
        for (int spot = 0; spot < spots.size(); ++spot) {
            const int cluster = round.clusterOf[spot];
            if (cluster < 0) {
                merged.append(spots[spot]);
                mergedMarkers.append(spotMarkers[spot]);
                continue;
            }
            if (placed[cluster] < 0) {
                placed[cluster] = int(merged.size());
                merged.append({round.clusters[cluster].pixel, round.clusters[cluster].count, false});
                mergedMarkers.append(QList<int>());
            }
            mergedMarkers[placed[cluster]] += spotMarkers[spot];
        }
        spots = merged;
        spotMarkers = mergedMarkers;
    }

    PointClusters result;
    result.clusterOf = QList<int>(pixels.size(), -1);
    for (int spot = 0; spot < spots.size(); ++spot) {
        // A spot of several markers is a cluster, unless it is one building never merged.
        QList<int> members = spotMarkers[spot];
        if (members.size() < 2)
            continue;
        const int group = members.first() < groups.size() ? groups[members.first()] : -1;
        bool oneBuilding = group >= 0;
        for (int marker : std::as_const(members))
            oneBuilding = oneBuilding && marker < groups.size() && groups[marker] == group;
        if (oneBuilding)
            continue;
        std::sort(members.begin(), members.end());
        MarkerCluster cluster;
        cluster.pixel = spots[spot].pixel;
        cluster.count = spots[spot].weight;
        cluster.members = members;
        for (int marker : std::as_const(members))
            result.clusterOf[marker] = int(result.clusters.size());
        result.clusters.append(cluster);
    }
    return result;
}

QList<bool> placeLabels(const QList<QRectF>& rects, const QList<int>& order) {
    QList<bool> shown(rects.size(), false);
    // Cells about a label's size: a label is checked only against those drawn
    // in the cells it covers. Each cell holds a chain through `entries`, so
    // ten thousand labels cost no allocation per cell.
    constexpr double kCellWidth = 128.0;
    constexpr double kCellHeight = 32.0;
    const auto key = [](qint64 x, qint64 y) {
        return (x << 32) ^ (y & 0xFFFFFFFF);
    };
    struct Entry {
        int label;
        int next;
    };
    QHash<qint64, int> heads;
    heads.reserve(order.size() * 2);
    std::vector<Entry> entries;
    entries.reserve(std::size_t(order.size()) * 4);
    bool first = true;
    for (int index : order) {
        if (index < 0 || index >= rects.size() || rects[index].isEmpty() || shown[index])
            continue;
        const QRectF& rect = rects[index];
        const qint64 left = qint64(std::floor(rect.left() / kCellWidth));
        const qint64 right = qint64(std::floor(rect.right() / kCellWidth));
        const qint64 top = qint64(std::floor(rect.top() / kCellHeight));
        const qint64 bottom = qint64(std::floor(rect.bottom() / kCellHeight));
        bool free = true;
        for (qint64 x = left; x <= right && free && !first; ++x)
            for (qint64 y = top; y <= bottom && free; ++y)
                for (int e = heads.value(key(x, y)) - 1; e >= 0 && free; e = entries[std::size_t(e)].next)
                    free = !rects[entries[std::size_t(e)].label].intersects(rect);
        first = false;
        if (!free)
            continue;
        shown[index] = true;
        for (qint64 x = left; x <= right; ++x)
            for (qint64 y = top; y <= bottom; ++y) {
                // Heads are kept one above the entry's index: 0 is an empty cell.
                int& head = heads[key(x, y)];
                entries.push_back({index, head - 1});
                head = int(entries.size());
            }
    }
    return shown;
}
