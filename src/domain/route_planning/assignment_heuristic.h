#pragma once

#include "domain/route_planning/assignment_problem.h"

// A good assignment fast, for weeks too big to solve exactly: a greedy start
// (the items with most to lose first, each on its cheapest operator with
// room), a repair that moves items into the bands, moves and swaps while any
// lowers the objective, then a few hundred kicks (a handful of items shaken
// onto other cheap operators, descending again, kept when better). Deterministic: the same problem always gives the
// same assignment (no clock, a fixed seed, no hash order). Every item
// needs at least one allowed operator.
Assignment solveHeuristically(const AssignmentProblem& problem);
