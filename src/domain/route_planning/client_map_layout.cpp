/*
 * Picks the clients to show on the map, gathers those lying almost on the same spot, moves them
 * apart and gives each marker its colour, label and flags. A drawing goes from candidates to
 * groups to positions to markers, tied together by the candidate index. Operators are read from
 * the snapshot's index unless a pending change touches the client, in which case its machines are
 * looked at singly. For a later drawing, call keepsPlaces first: only when it holds may
 * restyleMarkers update the existing layout in place, otherwise the layout has to be built anew.
 */
#include "domain/route_planning/client_map_layout.h"

#include "domain/route_planning/effective_assignment.h"
#include "domain/route_planning/operator_colors.h"

#include <QHash>
#include <QSet>
#include <QPair>
#include <algorithm>
#include <cmath>
#include <numbers>

QList<Client> mapCandidates(const PlanningState& state, const PendingChanges& pending,
                            const QString& selectedOperatorId) {
    QList<Client> candidates;
    for (const Client& client : state.clients()) {
        // Grouping and placing read the candidates' latitude and longitude unchecked, so a client
        // without coordinates must not get past here.
        if (!client.hasCoordinates())
            continue;
        if (!selectedOperatorId.isEmpty() &&
            getEffectiveMachineCount(state, pending, client.clientId, selectedOperatorId) <= 0)
            continue;
        candidates.append(client);
    }
    return candidates;
}

QList<QList<Client>> groupClientsByLocation(const QList<Client>& candidates) {
    QList<QList<Client>> groups;
    for (const QList<qsizetype>& members : groupIndexesByLocation(candidates)) {
        QList<Client> group;
        group.reserve(members.size());
        for (qsizetype j : members)
            group.append(candidates[j]);
        groups.append(group);
    }
    return groups;
}

QList<QList<qsizetype>> groupIndexesByLocation(const QList<Client>& candidates) {
    // Clients are bucketed on a grid of the threshold's size, so only the
    // nine cells around an opening client are scanned; within them the
    // candidates are still taken in candidate order.
    const auto cellOf = [](double degrees) {
        // Floor keeps the cells equally wide across zero: -0.0001 falls in cell -1 and 0.0001 in
        // cell 0, where truncation would put both in 0. Latitude 48.8566 gives 97713.
        return qint64(std::floor(degrees / kGroupThresholdDegrees));
    };
    // Each cell is a chain through `previous`, its head kept one above the
    // index (0: empty): no list per cell for ten thousand clients.
    QHash<QPair<qint64, qint64>, qsizetype> heads;
    heads.reserve(candidates.size());
    QList<qsizetype> previous(candidates.size(), -1);
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        // A new key starts at 0, so the first client of a cell gets -1 as its predecessor, which
        // ends the chain. If clients 0 and 2 share a cell, head goes 0, 1, 3 and the chain reads
        // 2, then 0.
        qsizetype& head = heads[{cellOf(*candidates[i].latitude), cellOf(*candidates[i].longitude)}];
        previous[i] = head - 1;
        head = i + 1;
    }

    QList<QList<qsizetype>> groups;
    QList<bool> taken(candidates.size(), false);
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (taken[i])
            continue;
        const Client& opener = candidates[i];
        const qint64 row = cellOf(*opener.latitude);
        const qint64 column = cellOf(*opener.longitude);
        QList<qsizetype> members;
        for (qint64 r = row - 1; r <= row + 1; ++r) {
            for (qint64 c = column - 1; c <= column + 1; ++c) {
                for (qsizetype j = heads.value({r, c}) - 1; j >= 0; j = previous[j]) {
                    const Client& other = candidates[j];
                    // The nine cells also hold clients beyond the threshold, so the distance
                    // itself is checked on each axis. With latitudes 0, 0.0004 and 0.0008 on one
                    // meridian, the second joins the first but the third opens its own group,
                    // since it is measured against the opener.
                    if (!taken[j] && std::abs(*other.latitude - *opener.latitude) < kGroupThresholdDegrees &&
                        std::abs(*other.longitude - *opener.longitude) < kGroupThresholdDegrees)
                        members.append(j);
                }
            }
        }
        // Cells are visited by row and column and chains run backwards, so sorting is what
        // restores candidate order. The opener then comes first, as the candidates before it are
        // already taken.
        std::sort(members.begin(), members.end());
        for (qsizetype j : members)
            taken[j] = true;
        groups.append(members);
    }
    return groups;
}

// Needs coordinates on each client of the group, as they are read unchecked.
QList<GeoCoordinate> calculateCircularOffsets(const QList<Client>& group) {
    QList<GeoCoordinate> positions;
    const qsizetype n = group.size();
    for (qsizetype k = 0; k < n; ++k) {
        GeoCoordinate position{*group[k].latitude, *group[k].longitude};
        if (n >= 2) {
            // Starts at -90 degrees and goes round in equal steps: with two members, one moves
            // 0.0003 degrees south and the other 0.0003 north; with four, the second goes straight
            // east.
            const double theta = 2.0 * std::numbers::pi * double(k) / double(n) - std::numbers::pi / 2.0;
            position.longitude += kSpreadRadiusDegrees * std::cos(theta);
            position.latitude += kSpreadRadiusDegrees * std::sin(theta);
        }
        positions.append(position);
    }
    return positions;
}

GeoCoordinate calculateCenter(const QList<Client>& clients) {
    double latitude = 0.0;
    double longitude = 0.0;
    int count = 0;
    for (const Client& client : clients) {
        if (!client.hasCoordinates())
            continue;
        latitude += *client.latitude;
        longitude += *client.longitude;
        ++count;
    }
    if (count == 0)
        return kDefaultMapCenter;
    return {latitude / count, longitude / count};
}

GeoBounds calculateBounds(const QList<Client>& clients) {
    bool any = false;
    GeoBounds bounds;
    for (const Client& client : clients) {
        if (!client.hasCoordinates())
            continue;
        // The first located client sets all four edges; otherwise the values of the default box
        // would take part in the minimum and maximum.
        if (!any) {
            bounds = {*client.latitude, *client.longitude, *client.latitude, *client.longitude};
            any = true;
            continue;
        }
        bounds.south = std::min(bounds.south, *client.latitude);
        bounds.north = std::max(bounds.north, *client.latitude);
        bounds.west = std::min(bounds.west, *client.longitude);
        bounds.east = std::max(bounds.east, *client.longitude);
    }
    if (!any) {
        bounds = {kDefaultMapCenter.latitude, kDefaultMapCenter.longitude, kDefaultMapCenter.latitude,
                  kDefaultMapCenter.longitude};
    }
    // The lower limit keeps the box from shrinking to a point: a single client gets 0.01 degrees
    // on each axis. A span of 0.2 is widened by 0.02 per side, a span of 0.01 by 0.005 rather than
    // 0.001.
    const double padLatitude = std::max((bounds.north - bounds.south) * 0.1, 0.005);
    const double padLongitude = std::max((bounds.east - bounds.west) * 0.1, 0.005);
    return {bounds.south - padLatitude, bounds.west - padLongitude, bounds.north + padLatitude,
            bounds.east + padLongitude};
}

QColor assignedMarkerColor() {
    return QColor(0x4C, 0xAF, 0x50);
}

QColor otherOperatorMarkerColor() {
    return QColor(0xFF, 0x98, 0x00);
}

QColor unassignedMarkerColor() {
    return QColor(0xF4, 0x43, 0x36);
}

namespace {

// The effective operators of the client's machines, in machine order, machines without one left out.
QList<QString> effectiveOperatorsOf(const PlanningState& state, const PendingChanges& pending,
                                    const Client& client) {
    // One entry per machine, so an operator serving three machines appears three times. Repeats do
    // no harm: the list is used for its first entry, for membership and for whether entries
    // differ.
    QList<QString> operators;
    for (const QString& serial : state.machineSerialsOfClient(client.clientId)) {
        const std::optional<QString> op = getEffectiveOperator(state, pending, serial);
        if (op && !op->isEmpty())
            operators.append(*op);
    }
    return operators;
}

QColor markerColorOf(const QList<Operator>& operatorList, const QHash<QString, QColor>& colors,
                     const QList<QString>& operators, const QString& selectedOperatorId) {
    // Has to come before the calls to first(), which need a non-empty list.
    if (operators.isEmpty())
        return unassignedMarkerColor();
    // With an empty table, as clientMarkerColor passes, the colour is worked out directly from the
    // operator list.
    if (selectedOperatorId.isEmpty())
        return colors.isEmpty()
                   ? operatorColor(operatorList, operators.first())
                   : colors.value(operators.first(), operatorColor(operatorList, operators.first()));
    return operators.contains(selectedOperatorId) ? assignedMarkerColor() : otherOperatorMarkerColor();
}

QHash<QString, QColor> operatorColorTable(const PlanningState& state) {
    QHash<QString, QColor> colors;
    for (const Operator& op : state.operators())
        if (!colors.contains(op.employeeId))
            colors.insert(op.employeeId, operatorColor(state.operators(), op.employeeId));
    return colors;
}

// Colour, badge and selection of one marker; `touched`: a pending change may
// move one of the client's machines, so the snapshot's index cannot answer.
void styleMarker(ClientMapMarker& marker, const PlanningState& state, const PendingChanges& pending,
                 bool touched, const QHash<QString, QColor>& colors, const QString& selectedClientId,
                 const QString& selectedOperatorId) {
    const QList<QString> operators = touched ? effectiveOperatorsOf(state, pending, marker.client)
                                             : state.routeOperatorsOfClient(marker.client.clientId);
    marker.color = markerColorOf(state.operators(), colors, operators, selectedOperatorId);
    marker.selected = !selectedClientId.isEmpty() && marker.client.clientId == selectedClientId;
    // True as soon as one entry differs from the first: A, A, B counts as several operators, A, A
    // does not. On an empty list the lambda is not called, so first() is not reached.
    marker.multiOperator = std::any_of(operators.cbegin(), operators.cend(),
                                       [&](const QString& op) { return op != operators.first(); });
}

// The clients of the machines a pending change touches.
QSet<QString> clientsTouchedBy(const PlanningState& state, const PendingChanges& pending) {
    QSet<QString> touched;
    for (const QString& serial : pending.serialNumbers())
        for (const QString& clientId : state.clientsOfMachine(serial))
            touched.insert(clientId);
    return touched;
}

} // namespace

QColor clientMarkerColor(const PlanningState& state, const PendingChanges& pending, const Client& client,
                         const QString& selectedOperatorId) {
    return markerColorOf(state.operators(), {}, effectiveOperatorsOf(state, pending, client),
                         selectedOperatorId);
}

ClientMapLayout buildMarkersAndGroups(const PlanningState& state, const PendingChanges& pending,
                                      const QString& selectedClientId, const QString& selectedOperatorId) {
    // Ten thousand clients are laid out at every save: positions go by
    // candidate index and each client's machines are looked up once.
    ClientMapLayout layout;
    const QList<Client> candidates = mapCandidates(state, pending, selectedOperatorId);
    // Only the clients a pending change touches need their machines looked
    // at one by one; the others take the operators the snapshot indexed.
    const QSet<QString> touched = clientsTouchedBy(state, pending);
    QList<GeoCoordinate> positions;
    positions.reserve(candidates.size());
    for (const Client& client : candidates)
        positions.append({*client.latitude, *client.longitude});
    for (const QList<qsizetype>& members : groupIndexesByLocation(candidates)) {
        if (members.size() < 2)
            continue;
        QList<Client> group;
        for (qsizetype j : members)
            group.append(candidates[j]);
        const QList<GeoCoordinate> spread = calculateCircularOffsets(group);
        // Offsets come back in member order, so spread[k] belongs to candidate members[k]. Clients
        // alone on their spot keep the position set above.
        for (qsizetype k = 0; k < members.size(); ++k)
            positions[members[k]] = spread[k];
        ClientMapGroup circle;
        circle.center = calculateCenter(group);
        for (const Client& member : std::as_const(group))
            circle.clientIds.append(member.clientId);
        layout.groups.append(circle);
    }
    const QHash<QString, QColor> colors = operatorColorTable(state);
    layout.markers.reserve(candidates.size());
    layout.markerOfClient.reserve(candidates.size());
    // Markers are appended in candidate order without gaps, so i is valid for candidates,
    // positions and markers alike; markerOfClient stores it and restyleMarkers depends on it.
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const Client& client = candidates[i];
        ClientMapMarker& marker = layout.markers.emplace_back();
        marker.client = client;
        marker.position = positions[i];
        marker.label =
            client.name + QStringLiteral(" (") + QString::number(client.machineCount) + QLatin1Char(')');
        styleMarker(marker, state, pending, touched.contains(client.clientId), colors, selectedClientId,
                    selectedOperatorId);
        layout.markerOfClient.insert(client.clientId, i);
    }
    return layout;
}

bool keepsPlaces(const ClientMapInputs& was, const ClientMapInputs& now) {
    if (was.selectedOperatorId != now.selectedOperatorId)
        return false;
    // Under a filter, a pending change can bring a client in or take it out, which changes the
    // places. Without one, pending changes alter only looks and need no comparison.
    if (!now.selectedOperatorId.isEmpty())
        return was.state.isSameSnapshot(now.state) && was.pending == now.pending;
    if (was.state.isSameSnapshot(now.state))
        return true;
    // A save reloads the week: new records, mostly the same clients. What
    // places and labels a client reads must be equal, in the same order.
    const QList<Client>& before = was.state.clients();
    const QList<Client>& after = now.state.clients();
    if (before.size() != after.size())
        return false;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const Client& a = before[i];
        const Client& b = after[i];
        // Name and machine count matter because they make up the label, which restyling leaves as
        // it is. A mere reordering fails here too, since markers are tied to their index.
        if (a.clientId != b.clientId || a.latitude != b.latitude || a.longitude != b.longitude ||
            a.name != b.name || a.machineCount != b.machineCount)
            return false;
    }
    return true;
}

QList<qsizetype> restyleMarkers(ClientMapLayout& layout, const ClientMapInputs& was, const ClientMapInputs& now) {
    const PlanningState& state = now.state;
    const QSet<QString> touched = clientsTouchedBy(state, now.pending);
    const QHash<QString, QColor> colors = operatorColorTable(state);
    QList<qsizetype> restyled;
    if (!was.state.isSameSnapshot(now.state)) {
        // Another snapshot: every marker takes its client's new record and routes.
        const QList<Client> candidates = mapCandidates(state, now.pending, now.selectedOperatorId);
        // Pairs markers with the new candidates by index, which is right only because keepsPlaces
        // found the same clients in the same order.
        for (qsizetype i = 0; i < layout.markers.size() && i < candidates.size(); ++i) {
            ClientMapMarker& marker = layout.markers[i];
            marker.client = candidates[i];
            styleMarker(marker, state, now.pending, touched.contains(marker.client.clientId), colors,
                        now.selectedClientId, now.selectedOperatorId);
            restyled.append(i);
        }
        return restyled;
    }
    QSet<QString> changed;
    const auto differs = [&](const QString& serial) {
        if (was.pending.value(serial) != now.pending.value(serial))
            for (const QString& clientId : state.clientsOfMachine(serial))
                changed.insert(clientId);
    };
    // Both lists are walked, since an undone change is found only in the old one and a new change
    // only in the new one. A change with the same value in both adds nothing.
    for (const QString& serial : was.pending.serialNumbers())
        differs(serial);
    for (const QString& serial : now.pending.serialNumbers())
        differs(serial);
    // Both selections go in so that the old marker loses its flag and the new one gains it. An
    // identifier without a marker, such as that of a client without coordinates, is skipped below.
    changed.insert(was.selectedClientId);
    changed.insert(now.selectedClientId);
    for (const QString& clientId : std::as_const(changed)) {
        const auto at = layout.markerOfClient.constFind(clientId);
        if (at == layout.markerOfClient.cend())
            continue;
        styleMarker(layout.markers[*at], state, now.pending, touched.contains(clientId), colors,
                    now.selectedClientId, now.selectedOperatorId);
        restyled.append(*at);
    }
    // The set yields clients in no fixed order, so the indexes are sorted to come out in marker
    // order.
    std::sort(restyled.begin(), restyled.end());
    return restyled;
}
