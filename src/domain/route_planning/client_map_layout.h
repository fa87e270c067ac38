#pragma once

#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"
#include "shared/map/web_mercator.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

// Where the client map puts the week's clients and how it colours them. The
// map widget only draws what these functions give.

// Clients closer than this on both axes to a group's first client join it.
inline constexpr double kGroupThresholdDegrees = 0.0005;
// How far the members of a group are moved apart around their spot.
inline constexpr double kSpreadRadiusDegrees = 0.0003;
// Radius of a group's circle, in screen pixels whatever the zoom.
inline constexpr double kGroupCircleRadiusPixels = 45.0;
// Where the camera looks when no client has coordinates (Paris).
inline constexpr GeoCoordinate kDefaultMapCenter{48.8566, 2.3522};

// The clients with coordinates, in client order; with an operator filter
// ("" for none) only those that operator effectively serves.
QList<Client> mapCandidates(const PlanningState& state, const PendingChanges& pending,
                            const QString& selectedOperatorId);

// Groups in candidate order: each client not yet taken opens a group and
// takes every later-or-earlier client not yet taken within the threshold of
// it on both axes (compared with the opening client only).
QList<QList<Client>> groupClientsByLocation(const QList<Client>& candidates);
// The same groups as indexes into the candidates.
QList<QList<qsizetype>> groupIndexesByLocation(const QList<Client>& candidates);

// Where each member of a group is drawn, in group order: a single client at
// its own place, n ≥ 2 members on a circle of kSpreadRadiusDegrees around
// their own places, the first one straight south.
QList<GeoCoordinate> calculateCircularOffsets(const QList<Client>& group);

// Mean position of the clients with coordinates; kDefaultMapCenter without any.
GeoCoordinate calculateCenter(const QList<Client>& clients);

// Smallest box holding the clients, widened on each side by the larger of
// 10 % of its span and 0.005 degrees, axis by axis.
GeoBounds calculateBounds(const QList<Client>& clients);

// Red when none of the client's machines has an effective operator; without a
// filter the colour of the first machine's operator (grey for an unknown
// one); with a filter green when the filtered operator serves one of them,
// orange otherwise.
QColor clientMarkerColor(const PlanningState& state, const PendingChanges& pending, const Client& client,
                         const QString& selectedOperatorId);

// Legend colours.
QColor assignedMarkerColor();
QColor otherOperatorMarkerColor();
QColor unassignedMarkerColor();

struct ClientMapMarker {
    Client client;
    // Where it is drawn (spread when in a group).
    GeoCoordinate position;
    QColor color;
    bool selected = false;
    bool multiOperator = false;
    // "{name} ({machine count})".
    QString label;
};

struct ClientMapGroup {
    // Mean of the members' own positions.
    GeoCoordinate center;
    QList<QString> clientIds;
};

struct ClientMapLayout {
    // In candidate (client) order.
    QList<ClientMapMarker> markers;
    // Groups of two or more clients.
    QList<ClientMapGroup> groups;
    // The index in `markers` of each client shown.
    QHash<QString, qsizetype> markerOfClient;
};

// The markers and group circles of one drawing.
ClientMapLayout buildMarkersAndGroups(const PlanningState& state, const PendingChanges& pending,
                                      const QString& selectedClientId, const QString& selectedOperatorId);

// What a drawing was built from, so that the next one can tell whether only
// the markers' looks changed.
struct ClientMapInputs {
    PlanningState state;
    PendingChanges pending;
    QString selectedClientId;
    QString selectedOperatorId;
};

// Whether a layout built from `was` keeps its places, groups and labels for
// `now`: the same operator filter, and the same clients in the same order
// (identifier, coordinates, name and machine count; another snapshot with
// equal clients, as a reload after a save gives, keeps them too). Under a
// filter, which picks the clients by their effective operator, only the
// same snapshot with the same pending changes does.
bool keepsPlaces(const ClientMapInputs& was, const ClientMapInputs& now);

// Brings a layout built from `was` to what buildMarkersAndGroups gives for
// `now`, when keepsPlaces holds. On the same snapshot only the clients whose
// effective operators or selection may differ are looked at again (those of
// every machine whose pending change differs, and the clients selected
// before and now); on another snapshot every marker is. Gives the indexes of
// the markers it restyled, in marker order.
QList<qsizetype> restyleMarkers(ClientMapLayout& layout, const ClientMapInputs& was, const ClientMapInputs& now);
