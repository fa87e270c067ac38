/*
 * Solves the assignment of items to operators as a mixed-integer program with CBC. Each possible
 * item and operator pair becomes a 0/1 column, and each balanced operator gets a row that keeps
 * its machines within a band, with two slack columns that make leaving the band possible at a
 * price. exactAssignmentFits tells beforehand whether the model is small enough; solveExactly
 * builds it column by column, runs it under a time limit and reads the chosen pairs back.
 */
#include "domain/route_planning/assignment_exact.h"

#include <Cbc_C_Interface.h>

#include <cmath>
#include <memory>

namespace {

// Binaries CBC settles well within two seconds on cuts of the large data
// set (400 clients × 12 operators, 4,500 binaries: about half a second;
// 300 × 40, 11,000 binaries: two seconds); see
// bench/bench_attribution_suggestion.cpp. The time limit stops it anyway.
constexpr int kExactBinaries = 5000;

struct ModelDeleter {
    void operator()(Cbc_Model* model) const { Cbc_deleteModel(model); }
};

} // namespace

// Counts just the finite costs, as only those become columns in solveExactly. With all costs
// finite, 400 items and 12 operators give 4,800 and fit; 500 items give 6,000 and do not.
bool exactAssignmentFits(const AssignmentProblem& problem) {
    int binaries = 0;
    for (const AssignmentProblem::Item& item : problem.items)
        for (const double cost : item.costs)
            if (std::isfinite(cost))
                ++binaries;
    return binaries <= kExactBinaries;
}

std::optional<ExactAssignment> solveExactly(const AssignmentProblem& problem, double maxSeconds,
                                            const Assignment* start) {
    const int n = int(problem.items.size());
    // Holds the row of each operator's band, or -1 for one that is not balanced. With 3 items and
    // 2 operators, only the second balanced, it is {-1, 3} and there are 4 rows.
    const int k = problem.operatorCount();
    // Rows: one per item, then one per balanced operator.
    std::vector<int> bandRow(size_t(k), -1);
    int rows = n;
    for (int o = 0; o < k; ++o)
        if (problem.operators[size_t(o)].balanced)
            bandRow[size_t(o)] = rows++;

    // The matrix is stored by column: the entries of column c are those from columnStart[c] up to,
    // but not including, columnStart[c + 1] in rowIndex and value.
    std::vector<CoinBigIndex> columnStart;
    std::vector<int> rowIndex;
    std::vector<double> value;
    std::vector<double> columnLower;
    std::vector<double> columnUpper;
    std::vector<double> objective;
    // The (item, operator) of each binary column.
    std::vector<std::pair<int, int>> binaries;
    for (int i = 0; i < n; ++i) {
        bool any = false;
        for (int o = 0; o < k; ++o) {
            const double cost = problem.items[size_t(i)].costs[size_t(o)];
            if (!std::isfinite(cost))
                continue;
            any = true;
            columnStart.push_back(CoinBigIndex(rowIndex.size()));
            rowIndex.push_back(i);
            value.push_back(1);
            if (bandRow[size_t(o)] >= 0) {
                rowIndex.push_back(bandRow[size_t(o)]);
                value.push_back(problem.items[size_t(i)].machines);
            }
            columnLower.push_back(0);
            columnUpper.push_back(1);
            objective.push_back(cost);
            binaries.emplace_back(i, o);
        }
        // The item's row demands exactly one operator, so an item without a finite cost makes the
        // whole problem unsolvable.
        if (!any)
            return std::nullopt;
    }
    // The binaries are the first columns, in the order of the binaries list, so one index c serves
    // both below. The slack columns must come after them.
    const int binaryCount = int(binaries.size());
    // Machines over and under each band, at balanceWeight each.
    for (int o = 0; o < k; ++o) {
        if (bandRow[size_t(o)] < 0)
            continue;
        // The -1 column takes off machines above the band, the +1 column fills up those missing
        // below it. With a row range of 8 to 10 and 13 machines assigned, the first becomes 3 and
        // costs 3 × balanceWeight.
        for (const double sign : {-1.0, 1.0}) {
            columnStart.push_back(CoinBigIndex(rowIndex.size()));
            rowIndex.push_back(bandRow[size_t(o)]);
            value.push_back(sign);
            columnLower.push_back(0);
            columnUpper.push_back(1e9);
            objective.push_back(problem.balanceWeight);
        }
    }
    // One closing entry, so that the last column has an end as well.
    columnStart.push_back(CoinBigIndex(rowIndex.size()));

    std::vector<double> rowLower(static_cast<size_t>(rows));
    std::vector<double> rowUpper(static_cast<size_t>(rows));
    for (int i = 0; i < n; ++i)
        rowLower[size_t(i)] = rowUpper[size_t(i)] = 1;
    for (int o = 0; o < k; ++o) {
        const int row = bandRow[size_t(o)];
        if (row < 0)
            continue;
        const AssignmentProblem::Operator& op = problem.operators[size_t(o)];
        // Fixed machines have no column, so they are taken off the bounds instead: a band of 10 to
        // 12 with 2 fixed leaves 8 to 10 to assign.
        rowLower[size_t(row)] = op.lower - op.fixedMachines;
        rowUpper[size_t(row)] = op.upper - op.fixedMachines;
    }

    std::unique_ptr<Cbc_Model, ModelDeleter> model(Cbc_newModel());
    Cbc_loadProblem(model.get(), int(objective.size()), rows, columnStart.data(), rowIndex.data(), value.data(),
                    columnLower.data(), columnUpper.data(), objective.data(), rowLower.data(), rowUpper.data());
    for (int c = 0; c < binaryCount; ++c)
        Cbc_setInteger(model.get(), c);
    Cbc_setObjSense(model.get(), 1);
    Cbc_setLogLevel(model.get(), 0);
    Cbc_setParameter(model.get(), "log", "0");
    Cbc_setParameter(model.get(), "slog", "0");
    Cbc_setParameter(model.get(), "timeMode", "elapsed");
    Cbc_setMaximumSeconds(model.get(), maxSeconds);
    // A start of another length is ignored. An item whose starting operator has no finite cost
    // matches no column, which leaves the start incomplete for that item.
    if (start && int(start->size()) == n) {
        std::vector<int> chosen;
        std::vector<double> ones;
        for (int c = 0; c < binaryCount; ++c)
            if ((*start)[size_t(binaries[size_t(c)].first)] == binaries[size_t(c)].second) {
                chosen.push_back(c);
                ones.push_back(1);
            }
        Cbc_setMIPStartI(model.get(), int(chosen.size()), chosen.data(), ones.data());
    }
    Cbc_solve(model.get());

    // Null when the solver ended without a solution, for instance because time ran out first.
    const double* solution = Cbc_bestSolution(model.get());
    if (!solution)
        return std::nullopt;
    ExactAssignment result;
    result.assignment.assign(size_t(n), -1);
    // The solver works in floating point, so a chosen column may read 0.9999999; 0.5 separates the
    // two cases.
    for (int c = 0; c < binaryCount; ++c)
        if (solution[c] > 0.5)
            result.assignment[size_t(binaries[size_t(c)].first)] = binaries[size_t(c)].second;
    for (const int op : result.assignment)
        if (op < 0)
            return std::nullopt;
    result.objective = objectiveValue(problem, result.assignment);
    result.provenOptimal = Cbc_isProvenOptimal(model.get()) != 0;
    // When time ran out, this is the bound CBC had reached, and its distance from objective shows
    // how much could still be gained at most.
    result.lowerBound = result.provenOptimal ? result.objective : Cbc_getBestPossibleObjValue(model.get());
    return result;
}
