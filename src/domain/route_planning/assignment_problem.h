#pragma once

#include <limits>
#include <vector>

// The planning assistant's question with the names taken out: clients to
// place (items), the operators they may go to, what each choice costs, and
// each operator's balance band. The exact solver and the heuristic both
// minimise objectiveValue() over it, which is what lets the benchmark
// compare them.
struct AssignmentProblem {
    static constexpr double notAllowed = std::numeric_limits<double>::infinity();

    struct Item {
        int machines = 0;
        // One cost per operator, notAllowed for an operator the item may not go to.
        std::vector<double> costs;
    };
    struct Operator {
        // Machines it serves whatever the items do.
        int fixedMachines = 0;
        // Whole numbers, lower <= upper.
        int lower = 0;
        int upper = 0;
        // Left out operators take no item and their band counts for nothing.
        bool balanced = true;
    };

    std::vector<Item> items;
    std::vector<Operator> operators;
    // The price of one machine outside a band. Set above every other cost of
    // the problem added up, so that no saving elsewhere buys a machine out of
    // its band: the bound holds wherever it can be met.
    double balanceWeight = 1;

    int operatorCount() const { return int(operators.size()); }
    // The operators item i may go to, in operator order.
    std::vector<int> candidatesOf(int item) const;
    // balanceWeight as its comment says, from the items' costs.
    double lexicographicBalanceWeight() const;
};

// An operator index per item.
using Assignment = std::vector<int>;

// Machines of each operator: its fixed ones plus the items given to it.
std::vector<int> operatorLoads(const AssignmentProblem& problem, const Assignment& assignment);
// Machines outside the band of one operator with that load (0 for a left out one).
int bandExcess(const AssignmentProblem::Operator& op, int load);
// Machines outside their bands over every operator.
int totalBandExcess(const AssignmentProblem& problem, const Assignment& assignment);
// Sum of the items' costs plus balanceWeight per machine outside a band.
// An item on an operator it may not go to makes it infinite.
double objectiveValue(const AssignmentProblem& problem, const Assignment& assignment);
