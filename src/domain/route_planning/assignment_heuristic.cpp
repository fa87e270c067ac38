/*
 * Finds an assignment by iterated local search: a greedy start and a band repair give a first
 * solution, moves and swaps lower it, and seeded kicks then try to leave the local optimum. The
 * phases share one state (assign, load, members, position), and they change an item's operator
 * only through place(), which keeps the four in step. Moves and swaps are judged by differences
 * against that state, while the full objective decides whether a kick is kept. greedy() has to run
 * first, because the later phases improve on an existing placement.
 */
#include "domain/route_planning/assignment_heuristic.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace {

// Swaps look at this many of an item's cheapest operators: far ones never pay.
constexpr int kSwapCandidates = 8;
// Rounds of moves and swaps; each one that changes nothing ends the search early.
constexpr int kMaxRounds = 40;
// Kicks out of a local optimum: this many at most, while the moves and swaps
// looked at stay under kWorkBudget. Counted, never timed, so that the same
// problem always gets the same answer.
constexpr int kMaxKicks = 300;
// Tested only between rounds and before a kick, so a pass that has begun runs to its end and the
// count can go past this figure.
constexpr long long kWorkBudget = 40'000'000;

class Search {
public:
    explicit Search(const AssignmentProblem& problem)
        : p(problem), n(int(problem.items.size())), k(problem.operatorCount()), assign(size_t(n), -1),
          load(size_t(k)), members(size_t(k)), position(size_t(n)), preferences(size_t(n)) {
        for (int o = 0; o < k; ++o)
            load[size_t(o)] = p.operators[size_t(o)].fixedMachines;
        for (int i = 0; i < n; ++i) {
            std::vector<int>& pref = preferences[size_t(i)];
            pref = p.candidatesOf(i);
            // Stable, so operators of equal cost stay in operator order and the ranking is the
            // same on each run.
            std::stable_sort(pref.begin(), pref.end(), [&](int a, int b) { return cost(i, a) < cost(i, b); });
        }
        // A gain has to beat epsilon, or rounding could make equal placements look better in turn
        // and keep the search going. It grows with the weight because the sums do: a weight of
        // 1000 gives 1e-6, a weight below 1 still gives 1e-9.
        const double scale = std::max(1.0, p.balanceWeight);
        epsilon = 1e-9 * scale;
    }

    Assignment run() {
        greedy();
        repair();
        descend();
        // Iterated local search: shake a few items onto other cheap
        // operators, descend again, keep the result only when it is better.
        Assignment best = assign;
        double bestValue = objectiveValue(p, assign);
        // The standard fixes this generator's sequence for a given seed. Indices are taken by
        // remainder because the results of the standard distributions may differ between
        // libraries.
        std::mt19937 rng(20270101u);
        // At least two items, and more from 120 on: 200 items give 5.
        const int shaken = std::max(2, n / 40);
        // The test on n also keeps the remainder below from dividing by zero when there are no
        // items.
        for (int kick = 0; kick < kMaxKicks && work < kWorkBudget && n > 1; ++kick) {
            // An item may be drawn twice or draw the operator it already has, so a kick can move
            // fewer items than this.
            for (int s = 0; s < shaken; ++s) {
                const int i = int(rng() % unsigned(n));
                const std::vector<int>& pref = preferences[size_t(i)];
                const int choices = std::min(int(pref.size()), 4);
                if (choices < 2)
                    continue;
                const int to = pref[size_t(rng() % unsigned(choices))];
                if (to != assign[size_t(i)])
                    place(i, to);
            }
            repair();
            descend();
            const double value = objectiveValue(p, assign);
            if (value < bestValue - epsilon) {
                best = assign;
                bestValue = value;
            } else {
                // Each kick starts from the best solution so far. After an improvement the state
                // already is that solution, so only a failed kick needs undoing.
                restore(best);
            }
        }
        return best;
    }

private:
    double cost(int item, int op) const { return p.items[size_t(item)].costs[size_t(op)]; }
    int machines(int item) const { return p.items[size_t(item)].machines; }
    int excess(int op, int withLoad) const { return bandExcess(p.operators[size_t(op)], withLoad); }

    // Moves an item in constant time by filling its gap with the last member: taking 4 out of [4,
    // 7, 9] leaves [9, 7] and sets position[9] to 0. The order of members therefore changes, so
    // callers finish looping over a list before they call this.
    void place(int item, int op) {
        const int from = assign[size_t(item)];
        if (from >= 0) {
            std::vector<int>& list = members[size_t(from)];
            const int at = position[size_t(item)];
            list[size_t(at)] = list.back();
            position[size_t(list[size_t(at)])] = at;
            list.pop_back();
            load[size_t(from)] -= machines(item);
        }
        assign[size_t(item)] = op;
        position[size_t(item)] = int(members[size_t(op)].size());
        members[size_t(op)].push_back(item);
        load[size_t(op)] += machines(item);
    }

    // Change of the band excess when `m` machines leave `from` for `to`.
    int excessChange(int from, int to, int m) const {
        // Both halves read the loads before the move, so from and to must differ. With bands of 8
        // to 10, moving 3 machines from a load of 12 to a load of 6 makes both 9: the excess falls
        // by 2 on each side, giving -4.
        return excess(from, load[size_t(from)] - m) - excess(from, load[size_t(from)]) +
               excess(to, load[size_t(to)] + m) - excess(to, load[size_t(to)]);
    }

    // Change of the objective if the item moved, so a negative result is an improvement. The item
    // must already have an operator.
    double moveGain(int item, int to) {
        ++work;
        const int from = assign[size_t(item)];
        return cost(item, to) - cost(item, from) + p.balanceWeight * excessChange(from, to, machines(item));
    }

    // Swaps follow moves because they reach what a single move cannot: two operators both at their
    // upper bound can still exchange items. A swap may open new moves, so the search ends only
    // when a round finds neither.
    void descend() {
        for (int round = 0; round < kMaxRounds && work < kWorkBudget; ++round) {
            const bool moved = moves();
            const bool swapped = swaps();
            if (!moved && !swapped)
                break;
        }
    }

    void restore(const Assignment& to) {
        for (int o = 0; o < k; ++o) {
            load[size_t(o)] = p.operators[size_t(o)].fixedMachines;
            members[size_t(o)].clear();
        }
        for (int i = 0; i < n; ++i) {
            // Must come before place(), which would otherwise try to take the item out of a list
            // that was just cleared.
            assign[size_t(i)] = -1;
            place(i, to[size_t(i)]);
        }
    }

    void greedy() {
        // Most to lose first: the gap between an item's two cheapest
        // operators, then the bigger item; an item with one choice goes first.
        std::vector<double> regret(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::vector<int>& pref = preferences[size_t(i)];
            // Costs of 3 and 10 give a regret of 7 and go before costs of 5 and 6, which give 1.
            // Two infinite regrets compare as equal, so the machine count decides between them.
            regret[size_t(i)] = pref.size() < 2 ? AssignmentProblem::notAllowed
                                                : cost(i, pref[1]) - cost(i, pref[0]);
        }
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (regret[size_t(a)] != regret[size_t(b)])
                return regret[size_t(a)] > regret[size_t(b)];
            return machines(a) > machines(b);
        });
        for (const int i : order) {
            const std::vector<int>& pref = preferences[size_t(i)];
            if (pref.empty())
                continue;
            int chosen = -1;
            for (const int o : pref) {
                const AssignmentProblem::Operator& op = p.operators[size_t(o)];
                // Only the upper bound counts here; operators left under their band are for
                // repair(). With an upper bound of 12 and a load of 9, an item of 3 machines still
                // fits and one of 4 tries the next operator.
                if (!op.balanced || load[size_t(o)] + machines(i) <= op.upper) {
                    chosen = o;
                    break;
                }
            }
            if (chosen < 0) {
                // No room anywhere: the least overflow, then the cheapest.
                double best = AssignmentProblem::notAllowed;
                for (const int o : pref) {
                    // The difference can be negative when the operator was under its band: with a
                    // band of 8 to 10 and a load of 5, adding 6 machines takes the excess from 3
                    // to 1.
                    const double value =
                        p.balanceWeight * (excess(o, load[size_t(o)] + machines(i)) - excess(o, load[size_t(o)])) +
                        cost(i, o);
                    if (value < best) {
                        best = value;
                        chosen = o;
                    }
                }
            }
            place(i, chosen);
        }
    }

    // While an operator is out of its band, the single move that helps most
    // for the least cost, looking only at moves that touch such an operator.
    void repair() {
        // Each step lowers the objective by more than epsilon. The cap bounds the time, since the
        // work budget is not tested in here, and a band that no single move improves is left as it
        // is.
        for (int step = 0; step < 4 * n + 16; ++step) {
            double best = -epsilon;
            int bestItem = -1;
            int bestTo = -1;
            for (int o = 0; o < k; ++o) {
                const AssignmentProblem::Operator& op = p.operators[size_t(o)];
                if (!op.balanced)
                    continue;
                if (load[size_t(o)] > op.upper) {
                    for (const int i : members[size_t(o)])
                        for (const int to : preferences[size_t(i)]) {
                            if (to == o)
                                continue;
                            const double gain = moveGain(i, to);
                            if (gain < best) {
                                best = gain;
                                bestItem = i;
                                bestTo = to;
                            }
                        }
                } else if (load[size_t(o)] < op.lower) {
                    // An operator short of machines has to pull items in, so this looks through
                    // the items of all the others that may come here.
                    for (int i = 0; i < n; ++i) {
                        if (assign[size_t(i)] == o || !std::isfinite(cost(i, o)))
                            continue;
                        const double gain = moveGain(i, o);
                        if (gain < best) {
                            best = gain;
                            bestItem = i;
                            bestTo = o;
                        }
                    }
                }
            }
            if (bestItem < 0)
                return;
            // Applied only after the whole scan, because place() reorders the member lists the
            // scan walks through.
            place(bestItem, bestTo);
        }
    }

    // Gives each item its best move at once, so the items after it are judged against the new
    // loads.
    bool moves() {
        bool changed = false;
        for (int i = 0; i < n; ++i) {
            double best = -epsilon;
            int bestTo = -1;
            for (const int to : preferences[size_t(i)]) {
                if (to == assign[size_t(i)])
                    continue;
                const double gain = moveGain(i, to);
                if (gain < best) {
                    best = gain;
                    bestTo = to;
                }
            }
            if (bestTo >= 0) {
                place(i, bestTo);
                changed = true;
            }
        }
        return changed;
    }

    // For each item, looks for the best partner among the members of its cheapest operators and
    // exchanges the two at once.
    bool swaps() {
        bool changed = false;
        for (int i = 0; i < n; ++i) {
            const int a = assign[size_t(i)];
            const int mi = machines(i);
            double best = -epsilon;
            int bestJ = -1;
            const std::vector<int>& pref = preferences[size_t(i)];
            const int looked = std::min(int(pref.size()), kSwapCandidates);
            for (int c = 0; c < looked; ++c) {
                const int b = pref[size_t(c)];
                if (b == a)
                    continue;
                const double leave = cost(i, b) - cost(i, a);
                // Partners are counted per list, including those skipped below, so that swaps use
                // up the same budget as moves.
                work += static_cast<long long>(members[size_t(b)].size());
                for (const int j : members[size_t(b)]) {
                    const double back = cost(j, a);
                    if (!std::isfinite(back))
                        continue;
                    // What a gains and b loses: if i has 2 machines and j has 5, a rises by 3 and
                    // b falls by 3. Equal sizes leave both loads alone, so the bands need no look.
                    const int delta = machines(j) - mi;
                    const int excessChangeAB =
                        delta == 0 ? 0
                                   : excess(a, load[size_t(a)] + delta) - excess(a, load[size_t(a)]) +
                                         excess(b, load[size_t(b)] - delta) - excess(b, load[size_t(b)]);
                    const double gain = leave + back - cost(j, b) + p.balanceWeight * excessChangeAB;
                    if (gain < best) {
                        best = gain;
                        bestJ = j;
                    }
                }
            }
            if (bestJ >= 0) {
                // The partner's operator is read before anything moves, and a was saved at the top
                // because place(i, b) overwrites assign[i].
                const int b = assign[size_t(bestJ)];
                place(i, b);
                place(bestJ, a);
                changed = true;
            }
        }
        return changed;
    }

    // Held by reference, so the problem must outlive the search. p, n and k have to stay declared
    // first: members are initialised in this order and the vectors below take their sizes from n
    // and k.
    const AssignmentProblem& p;
    int n;
    int k;
    // -1 while an item has no operator.
    Assignment assign;
    std::vector<int> load;
    std::vector<std::vector<int>> members;
    // Index of each item within its operator's members list, which spares place() a search.
    std::vector<int> position;
    std::vector<std::vector<int>> preferences;
    double epsilon = 1e-9;
    // Gains looked at so far.
    long long work = 0;
};

} // namespace

Assignment solveHeuristically(const AssignmentProblem& problem) {
    return Search(problem).run();
}
