#pragma once

#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"
#include "domain/routes/route_model.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The planning assistant: an operator proposed for clients of the week on
// screen, as ordinary pending changes that the planner reviews, undoes or
// saves. Pending changes already there are kept, and their clients left
// alone. A client's machines go to one operator; a client already split
// between operators keeps its split (its machines without an operator join
// the operator holding most of the others).
//
// What it minimises, in kilometres of great-circle distance:
//   compactness  perKm for each kilometre between a client and the centre of
//                its operator's clients. That centre is the mean position of
//                the located clients the operator holds in the reference plan
//                (each client on its reference operator, the clients left
//                alone on the operator holding most of their machines). An
//                operator holding none is centred on the located client
//                farthest from every other centre (one such operator after
//                the other), so a newcomer still gets a compact round.
//   stability    changeOfOperator for a client given another operator than
//                its reference one: the operator that served it in the
//                previous planned week, else the one serving it now. So a
//                client keeps its operator unless that saves 25 km, or the
//                balance needs it.
//   balance      each operator's machine count (kept plus given) within
//                ±balanceTolerance of its target: the whole numbers inside
//                that range, or the two around the target when none is.
//                Every machine outside costs more than all of the above
//                together, so the bound holds wherever it can be met. The
//                target is the operator's share of the shares of the
//                operators not left out, times the machines they will serve.
// Clients without coordinates are not weighed: they keep their reference
// operator, else go to the operator serving most clients of their zone, else
// stay unassigned with the reason listed.
struct SuggestionWeights {
    static constexpr double perKm = 1.0;
    static constexpr double changeOfOperator = 25.0;
    static constexpr double balanceTolerance = 0.10;
};

enum class SuggestionScope {
    // Only clients with machines nobody serves (the default).
    unassignedClients,
    // Every client of the week, except those split or already changed by hand.
    wholeWeek,
};

struct SuggestionOptions {
    SuggestionScope scope = SuggestionScope::unassignedClients;
    // Operators given nothing new; in the whole week they lose their clients.
    QSet<QString> leftOut;
    // Relative shares of the machines; an operator not listed has 1.
    QHash<QString, double> shares;

    double shareOf(const QString& operatorId) const { return shares.value(operatorId, 1.0); }
    // Neither left out nor given a share of zero.
    bool takesWork(const QString& operatorId) const {
        return !leftOut.contains(operatorId) && shareOf(operatorId) > 0;
    }
};

// Why a client was left without an operator.
enum class UnplacedReason {
    noCoordinatesNoZone,
    noCoordinatesZoneUnserved,
    // The operators already serving its other machines are left out.
    operatorLeftOut,
    // Every operator is left out.
    noOperatorAvailable,
};

struct UnplacedClient {
    QString clientId;
    UnplacedReason reason;
    bool operator==(const UnplacedClient&) const = default;
};

// Fewest and most machines of one operator, over the operators not left out.
struct MachineSpread {
    int fewest = 0;
    int most = 0;
    bool operator==(const MachineSpread&) const = default;
};

struct SuggestionSummary {
    // Clients whose machines only gained an operator.
    int clientsAssigned = 0;
    // Clients with a machine taken from one operator to another.
    int clientsMoved = 0;
    MachineSpread before;
    MachineSpread after;
    // distanceProxyKm of the week before and after.
    double distanceBeforeKm = 0;
    double distanceAfterKm = 0;
    // The solver proved that nothing costs less.
    bool exact = false;
};

struct SuggestionInput {
    PlanningState state;
    PendingChanges pending;
    // The routes of the previous planned week; empty when there is none.
    QList<RouteModel> previousWeek;
    SuggestionOptions options;
};

enum class SuggestionSolver {
    // Exact when the week is small enough, the heuristic otherwise.
    automatic,
    heuristic,
};

struct AttributionSuggestion {
    // The input's pending changes followed by the suggested ones, made on the
    // input's week.
    PendingChanges pending;
    QList<UnplacedClient> unplaced;
    SuggestionSummary summary;
    // The value minimised (see above), for comparing solvers.
    double objective = 0;
};

AttributionSuggestion suggestAttribution(const SuggestionInput& input,
                                         SuggestionSolver solver = SuggestionSolver::automatic);

// The same, worked out on a thread of its own so the window stays live; the
// result arrives on the calling thread.
QCoro::Task<AttributionSuggestion> suggestAttributionInBackground(SuggestionInput input);

// The compactness of a week: for each operator, the great-circle distances of
// its located clients (a client split between two counts for both) to their
// centre, added up over the operators.
double distanceProxyKm(const PlanningState& state, const PendingChanges& pending);

// Fewest and most machines per operator, over the operators not in `leftOut`
// (all of them when that leaves none).
MachineSpread machineSpread(const PlanningState& state, const PendingChanges& pending,
                            const QSet<QString>& leftOut);
