#include "domain/route_planning/client_map_layout.h"

#include "domain/route_planning/effective_assignment.h"
#include "domain/route_planning/operator_colors.h"

#include <QHash>
#include <QPair>
#include <algorithm>
#include <cmath>
#include <numbers>

QList<Client> mapCandidates(const PlanningState& state, const PendingChanges& pending,
                            const QString& selectedOperatorId) {
    QList<Client> candidates;
    for (const Client& client : state.clients()) {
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
    // Clients are bucketed on a grid of the threshold's size, so only the
    // nine cells around an opening client are scanned; within them the
    // candidates are still taken in candidate order.
    const auto cellOf = [](double degrees) {
        return qint64(std::floor(degrees / kGroupThresholdDegrees));
    };
    QHash<QPair<qint64, qint64>, QList<qsizetype>> cells;
    for (qsizetype i = 0; i < candidates.size(); ++i)
        cells[{cellOf(*candidates[i].latitude), cellOf(*candidates[i].longitude)}].append(i);

    QList<QList<Client>> groups;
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
                const auto cell = cells.constFind({r, c});
                if (cell == cells.cend())
                    continue;
                for (qsizetype j : *cell) {
                    const Client& other = candidates[j];
                    if (!taken[j] && std::abs(*other.latitude - *opener.latitude) < kGroupThresholdDegrees &&
                        std::abs(*other.longitude - *opener.longitude) < kGroupThresholdDegrees)
                        members.append(j);
                }
            }
        }
        std::sort(members.begin(), members.end());
        QList<Client> group;
        for (qsizetype j : members) {
            taken[j] = true;
            group.append(candidates[j]);
        }
        groups.append(group);
    }
    return groups;
}

QList<GeoCoordinate> calculateCircularOffsets(const QList<Client>& group) {
    QList<GeoCoordinate> positions;
    const qsizetype n = group.size();
    for (qsizetype k = 0; k < n; ++k) {
        GeoCoordinate position{*group[k].latitude, *group[k].longitude};
        if (n >= 2) {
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

QColor clientMarkerColor(const PlanningState& state, const PendingChanges& pending, const Client& client,
                         const QString& selectedOperatorId) {
    QList<QString> operators;
    for (const QString& serial : state.machineSerialsOfClient(client.clientId)) {
        const std::optional<QString> op = getEffectiveOperator(state, pending, serial);
        if (op && !op->isEmpty())
            operators.append(*op);
    }
    if (operators.isEmpty())
        return unassignedMarkerColor();
    if (selectedOperatorId.isEmpty())
        return operatorColor(state.operators(), operators.first());
    return operators.contains(selectedOperatorId) ? assignedMarkerColor() : otherOperatorMarkerColor();
}

ClientMapLayout buildMarkersAndGroups(const PlanningState& state, const PendingChanges& pending,
                                      const QString& selectedClientId, const QString& selectedOperatorId) {
    ClientMapLayout layout;
    const QList<Client> candidates = mapCandidates(state, pending, selectedOperatorId);
    QHash<QString, GeoCoordinate> positions;
    for (const QList<Client>& group : groupClientsByLocation(candidates)) {
        const QList<GeoCoordinate> spread = calculateCircularOffsets(group);
        for (qsizetype k = 0; k < group.size(); ++k)
            positions.insert(group[k].clientId, spread[k]);
        if (group.size() >= 2) {
            ClientMapGroup circle;
            circle.center = calculateCenter(group);
            for (const Client& member : group)
                circle.clientIds.append(member.clientId);
            layout.groups.append(circle);
        }
    }
    for (const Client& client : candidates) {
        ClientMapMarker marker;
        marker.client = client;
        marker.position =
            positions.value(client.clientId, GeoCoordinate{*client.latitude, *client.longitude});
        marker.color = clientMarkerColor(state, pending, client, selectedOperatorId);
        marker.selected = !selectedClientId.isEmpty() && client.clientId == selectedClientId;
        marker.multiOperator = isClientMultiOperatorEffective(state, pending, client.clientId);
        marker.label =
            client.name + QStringLiteral(" (") + QString::number(client.machineCount) + QLatin1Char(')');
        layout.markers.append(marker);
    }
    return layout;
}
