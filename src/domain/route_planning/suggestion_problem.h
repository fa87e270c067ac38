#pragma once

#include "domain/route_planning/assignment_problem.h"
#include "domain/route_planning/attribution_suggestion.h"

#include <QList>
#include <QString>
#include <QStringList>

// The week turned into an AssignmentProblem (see attribution_suggestion.h
// for what each cost means), with what is decided before any solving.
struct SuggestionProblem {
    AssignmentProblem problem;
    // The client of each item, in client order.
    QStringList itemClients;
    // Operator ids by index: the state's operators, in order.
    QStringList operatorIds;
    // A client whose operator is decided without weighing (no coordinates, or
    // machines without an operator beside machines with one).
    struct Decided {
        QString clientId;
        QString operatorId;
        // Only its machines without an operator go there.
        bool onlyUnassigned = false;
    };
    QList<Decided> decided;
    QList<UnplacedClient> unplaced;
};

SuggestionProblem buildSuggestionProblem(const SuggestionInput& input);

// The input's pending changes plus, client by client in the state's order,
// each live machine sent to the operator decided or chosen for it (only
// those that would not already have it).
PendingChanges suggestedPendingChanges(const SuggestionInput& input, const SuggestionProblem& problem,
                                       const Assignment& assignment);
