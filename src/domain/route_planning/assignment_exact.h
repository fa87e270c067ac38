#pragma once

#include "domain/route_planning/assignment_problem.h"

#include <optional>

// The assignment as a mixed-integer programme solved by COIN-OR CBC: one
// binary per allowed (item, operator), one equality per item, and per
// balanced operator two rows whose slack (machines over or under the band)
// costs balanceWeight each. Small weeks only: the caller decides what small
// is (exactAssignmentFits).
struct ExactAssignment {
    Assignment assignment;
    double objective = 0;
    // CBC proved that no assignment costs less; otherwise the time ran out
    // and this is the best it found (never worse than the start given).
    bool provenOptimal = false;
    // No assignment costs less than this (equal to objective when proven).
    double lowerBound = 0;
};

// Nothing when CBC found no assignment at all in the time (or the problem
// has an item without any allowed operator). `start`, when given, is handed
// to CBC as a first solution. `maxSeconds` is wall-clock time.
std::optional<ExactAssignment> solveExactly(const AssignmentProblem& problem, double maxSeconds,
                                            const Assignment* start = nullptr);

// Whether a problem is small enough for CBC to settle in about two seconds on
// an office machine: a bound on the binaries, measured on cuts of the large
// data set.
bool exactAssignmentFits(const AssignmentProblem& problem);
