/*
 * Turns a week and its pending changes into proposed operator assignments, and measures how
 * balanced and compact a week is. The input becomes a solver problem, a heuristic answers it, an
 * exact solver may improve that answer within a time limit, and the outcome is turned back into
 * pending changes. Both measures then run on the same week with the old and the new pending
 * changes, so that the summary can compare them. The background variant runs the same computation
 * on a separate thread and hands back its result or its exception.
 */
#include "domain/route_planning/attribution_suggestion.h"

#include "domain/route_planning/assignment_exact.h"
#include "domain/route_planning/assignment_heuristic.h"
#include "domain/route_planning/effective_assignment.h"
#include "domain/route_planning/great_circle.h"
#include "domain/route_planning/operator_workload.h"
#include "domain/route_planning/suggestion_problem.h"

#include <QThread>
#include <qcoro/qcorothread.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// Time the exact solver may take on a week small enough for it.
constexpr double kExactSeconds = 2.0;

// Counts a client once, however many of its machines changed, and a move outweighs a gain: with
// one machine newly served and another taken from its operator, only clientsMoved goes up. Whether
// a machine was served is judged on the pending changes from before the suggestion.
void countChanges(const SuggestionInput& input, const PendingChanges& after, SuggestionSummary& summary) {
    const PlanningState& s = input.state;
    for (const Client& client : s.clients()) {
        bool changed = false;
        bool moved = false;
        for (const QString& serial : s.machineSerialsOfClient(client.clientId)) {
            if (input.pending.value(serial) == after.value(serial))
                continue;
            changed = true;
            if (getEffectiveOperator(s, input.pending, serial))
                moved = true;
        }
        if (moved)
            ++summary.clientsMoved;
        else if (changed)
            ++summary.clientsAssigned;
    }
}

} // namespace

AttributionSuggestion suggestAttribution(const SuggestionInput& input, SuggestionSolver solver) {
    const SuggestionProblem problem = buildSuggestionProblem(input);
    Assignment assignment = solveHeuristically(problem.problem);
    // With no items there is nothing to decide, so the answer counts as optimal without the exact
    // solver.
    bool exact = problem.problem.items.empty();
    if (solver == SuggestionSolver::automatic && !exact && exactAssignmentFits(problem.problem)) {
        const double heuristic = objectiveValue(problem.problem, assignment);
        if (const std::optional<ExactAssignment> best = solveExactly(problem.problem, kExactSeconds, &assignment)) {
            // The slack absorbs floating-point rounding: at a heuristic cost of 5000 the exact
            // answer may come out 0.000005 higher and still be taken. Beyond that the heuristic
            // answer stays.
            if (best->objective <= heuristic + 1e-9 * std::max(1.0, heuristic))
                assignment = best->assignment;
            exact = best->provenOptimal;
        }
    }

    AttributionSuggestion result;
    result.pending = suggestedPendingChanges(input, problem, assignment);
    result.unplaced = problem.unplaced;
    result.objective = objectiveValue(problem.problem, assignment);
    SuggestionSummary& summary = result.summary;
    summary.exact = exact;
    countChanges(input, result.pending, summary);
    summary.before = machineSpread(input.state, input.pending, input.options.leftOut);
    summary.after = machineSpread(input.state, result.pending, input.options.leftOut);
    summary.distanceBeforeKm = distanceProxyKm(input.state, input.pending);
    summary.distanceAfterKm = distanceProxyKm(input.state, result.pending);
    return result;
}

QCoro::Task<AttributionSuggestion> suggestAttributionInBackground(SuggestionInput input) {
    // The thread gets its own copy of the input: the records are shared, read only.
    auto result = std::make_shared<std::optional<AttributionSuggestion>>();
    // Shared pointers, because the thread may outlive this coroutine and must still have valid
    // storage to write to. An exception has to be carried across this way, as one leaving the
    // thread's function would end the program.
    auto failure = std::make_shared<std::exception_ptr>();
    QThread* thread = QThread::create([input = std::move(input), result, failure] {
        try {
            result->emplace(suggestAttribution(input));
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    // The thread ends on its own even when nobody waits any more.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    // Named: g++ 12 would destroy a temporary awaiter (it holds a QPointer) twice.
    auto waiter = qCoro(thread);
    QCoro::Task<bool> finished = waiter.waitForFinished();
    co_await std::move(finished);
    if (*failure)
        std::rethrow_exception(*failure);
    co_return std::move(**result);
}

double distanceProxyKm(const PlanningState& state, const PendingChanges& pending) {
    QHash<QString, int> index;
    for (const Operator& op : state.operators())
        index.insert(op.employeeId, int(index.size()));
    std::vector<std::vector<GeoPoint>> pointsOf(size_t(index.size()));
    for (const Client& client : state.clients()) {
        if (!client.hasCoordinates() || (state.isCreationMode() && client.isDeleted()))
            continue;
        // One flag per operator, so several machines of a client with the same operator add its
        // position once: two machines with A and one with B give one point to each. An operator
        // outside the week's list gets index -1 and is ignored.
        std::vector<bool> serving(pointsOf.size());
        for (const QString& serial : state.machineSerialsOfClient(client.clientId))
            if (const std::optional<QString> op = getEffectiveOperator(state, pending, serial))
                if (const int o = index.value(*op, -1); o >= 0)
                    serving[size_t(o)] = true;
        for (size_t o = 0; o < serving.size(); ++o)
            if (serving[o])
                pointsOf[o].push_back({*client.latitude, *client.longitude});
    }
    double total = 0;
    for (const std::vector<GeoPoint>& points : pointsOf)
        if (const std::optional<GeoPoint> centre = sphericalCentre(points))
            for (const GeoPoint& p : points)
                total += greatCircleKm(p, *centre);
    return total;
}

MachineSpread machineSpread(const PlanningState& state, const PendingChanges& pending,
                            const QSet<QString>& leftOut) {
    const QList<OperatorWorkload> workloads = computeEffectiveWorkloads(state, pending);
    QList<int> counts;
    for (const OperatorWorkload& w : workloads)
        if (!leftOut.contains(w.operatorId))
            counts.append(w.machineCount);
    if (counts.isEmpty())
        for (const OperatorWorkload& w : workloads)
            counts.append(w.machineCount);
    if (counts.isEmpty())
        return {};
    // The list is not empty here, which dereferencing both iterators needs; counts of 12, 9 and 15
    // give 9 and 15.
    const auto [fewest, most] = std::minmax_element(counts.cbegin(), counts.cend());
    return {*fewest, *most};
}
