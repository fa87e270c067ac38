/*
 * Scores an assignment: the loads follow from the items' operators, the band excess from the
 * loads, and the objective adds the weighted excess to the costs. An item without an operator (-1)
 * adds no load but makes the objective infinite.
 */
#include "domain/route_planning/assignment_problem.h"

#include <algorithm>
#include <cmath>

std::vector<int> AssignmentProblem::candidatesOf(int item) const {
    std::vector<int> out;
    const std::vector<double>& costs = items[size_t(item)].costs;
    for (int o = 0; o < int(costs.size()); ++o)
        if (std::isfinite(costs[size_t(o)]))
            out.push_back(o);
    return out;
}

double AssignmentProblem::lexicographicBalanceWeight() const {
    // Any assignment's costs lie within the sum of each item's spread above
    // its cheapest choice: one machine more in a band must outweigh all of it.
    double spread = 0;
    for (const Item& item : items) {
        double low = notAllowed;
        double high = -notAllowed;
        for (const double cost : item.costs) {
            if (!std::isfinite(cost))
                continue;
            low = std::min(low, cost);
            high = std::max(high, cost);
        }
        // An item with no allowed operator still has its infinite starting values, which would
        // ruin the sum.
        if (std::isfinite(low))
            spread += high - low;
    }
    // Items costing 2 to 9 and 4 to 5 have a spread of 8, so the weight is 9 and one machine
    // outweighs any saving. The 1 keeps the weight positive when no costs differ.
    return 1 + spread;
}

std::vector<int> operatorLoads(const AssignmentProblem& problem, const Assignment& assignment) {
    std::vector<int> loads(problem.operators.size());
    for (size_t o = 0; o < problem.operators.size(); ++o)
        loads[o] = problem.operators[o].fixedMachines;
    for (size_t i = 0; i < assignment.size(); ++i)
        if (assignment[i] >= 0)
            loads[size_t(assignment[i])] += problem.items[i].machines;
    return loads;
}

// With a band of 8 to 10, a load of 12 gives 2, a load of 5 gives 3, and both bounds themselves
// give 0.
int bandExcess(const AssignmentProblem::Operator& op, int load) {
    if (!op.balanced)
        return 0;
    if (load > op.upper)
        return load - op.upper;
    if (load < op.lower)
        return op.lower - load;
    return 0;
}

int totalBandExcess(const AssignmentProblem& problem, const Assignment& assignment) {
    const std::vector<int> loads = operatorLoads(problem, assignment);
    int excess = 0;
    for (size_t o = 0; o < loads.size(); ++o)
        excess += bandExcess(problem.operators[o], loads[o]);
    return excess;
}

double objectiveValue(const AssignmentProblem& problem, const Assignment& assignment) {
    double value = 0;
    for (size_t i = 0; i < assignment.size(); ++i) {
        if (assignment[i] < 0)
            return AssignmentProblem::notAllowed;
        value += problem.items[i].costs[size_t(assignment[i])];
    }
    // Costs of 12 with two machines outside their bands at a weight of 9 come to 30.
    return value + problem.balanceWeight * totalBandExcess(problem, assignment);
}
