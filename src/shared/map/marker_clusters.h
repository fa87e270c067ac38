#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// Thinning a crowded map, on positions already projected to pixels at one
// zoom: points too close to tell apart merge into clusters, and labels that
// would cover one another are left out. Deterministic and linear in the
// number of points (a grid of the merging distance), so a map of ten
// thousand markers can redo it at every zoom step.

// A spot to cluster: `weight` markers stand there; a pinned spot stays on its own.
struct ClusterPoint {
    QPointF pixel;
    int weight = 1;
    bool pinned = false;
};

struct MarkerCluster {
    // Weighted mean of the members' positions.
    QPointF pixel;
    // Markers inside, the weights summed.
    int count = 0;
    // Indexes of the points merged, in point order.
    QList<int> members;
};

struct PointClusters {
    // Clusters of two points or more, in the order of their first point.
    QList<MarkerCluster> clusters;
    // For each point, its cluster's index; -1 for a point shown on its own.
    QList<int> clusterOf;
};

// Walks the points in order; each point not yet taken and not pinned takes
// every later or earlier free point closer than `radius` to it (compared with
// that first point only). A point that took none stays on its own.
PointClusters clusterByScreenDistance(const QList<ClusterPoint>& points, double radius);

// Markers that belong together (the clients of one building, drawn spread
// around it) count as one spot at their mean position: they are clustered
// with their neighbours together or not at all. `groups[i]` is marker i's
// group, -1 for none; a pinned marker pins its group. Clusters that end up
// closer than the radius to another spot merge again, until none does.
// Returns per marker its cluster (-1 when shown), with the clusters' members
// given as marker indexes, the clusters in the order of their first marker.
PointClusters clusterMarkers(const QList<QPointF>& pixels, const QList<int>& groups,
                             const QList<bool>& pinned, double radius);

// Which labels are drawn: taken greedily in `order` (indexes into `rects`),
// a label is drawn when it overlaps no label drawn before it. The first of
// `order` is always drawn; indexes not in `order` and empty rects are not.
QList<bool> placeLabels(const QList<QRectF>& rects, const QList<int>& order);
