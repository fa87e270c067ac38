/*
 * Turns a planning week into an assignment problem, and the solved assignment back into pending
 * changes. Builder's constructor numbers the operators and reads the earlier week; build() then
 * gives each client with live machines a role, settles the weighed clients that have no
 * coordinates, and computes costs and machine bounds. That order matters: buildItems() reads the
 * coordinates of weighed clients without testing them, which placeUnlocated() makes valid.
 * Operators are handled as indices into operatorIds, with -1 for none. suggestedPendingChanges()
 * must get the same input the problem was built from, because it looks the ids up in that state
 * again.
 */
#include "domain/route_planning/suggestion_problem.h"

#include "domain/route_planning/effective_assignment.h"
#include "domain/route_planning/great_circle.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// How a client takes part in the suggestion.
enum class Role { leftAlone, weighed, decided, unplaced };

// decidedOperator is a valid index whenever the role is decided, and buildItems() indexes with it
// unchecked. `reason` means something only for an unplaced client.
struct ClientFacts {
    const Client* client = nullptr;
    QList<QString> machines; // live ones
    Role role = Role::leftAlone;
    int reference = -1;      // reference operator, an index
    int planned = -1;        // operator in the reference plan
    int decidedOperator = -1;
    // Decided for its machines without an operator only (split or partly served).
    bool onlyUnassigned = false;
    UnplacedReason reason = UnplacedReason::noCoordinatesNoZone;
};

// The index with the highest count; the lowest index on a tie; -1 for none.
int mostCounted(const std::vector<int>& counts) {
    int best = -1;
    // The strict comparison keeps the first of equals: {0, 3, 3} gives 1, and {0, 0} gives -1
    // because a zero count never qualifies.
    for (int o = 0; o < int(counts.size()); ++o)
        if (counts[size_t(o)] > 0 && (best < 0 || counts[size_t(o)] > counts[size_t(best)]))
            best = o;
    return best;
}

class Builder {
public:
    explicit Builder(const SuggestionInput& input) : in(input), s(input.state) {
        for (const Operator& op : s.operators()) {
            out.operatorIds.append(op.employeeId);
            // The size before the insertion is the position just appended to operatorIds, so the
            // two stay aligned as long as employee ids are distinct.
            index.insert(op.employeeId, int(index.size()));
        }
        k = int(out.operatorIds.size());
        for (int o = 0; o < k; ++o)
            if (in.options.takesWork(out.operatorIds[o]))
                working.push_back(o);
        readPreviousWeek();
    }

    SuggestionProblem build() {
        classify();
        placeUnlocated();
        buildItems();
        return std::move(out);
    }

private:
    int indexOf(const std::optional<QString>& id) const { return id ? index.value(*id, -1) : -1; }
    bool takesWork(int o) const { return o >= 0 && in.options.takesWork(out.operatorIds[o]); }

    void readPreviousWeek() {
        // The first route to name a serial or a client wins. Routes of operators who are not in
        // the current state are skipped entirely, so a later route of a known operator can still
        // claim the same machine.
        for (const RouteModel& route : in.previousWeek) {
            const int o = indexOf(route.employeeId);
            if (o < 0)
                continue;
            for (const QString& serial : route.machineIds)
                if (!previousBySerial.contains(serial))
                    previousBySerial.insert(serial, o);
            for (const QString& clientId : route.clientIds)
                if (!previousByClient.contains(clientId))
                    previousByClient.insert(clientId, o);
        }
    }

    // The operator of most of the client's machines last planned week; the
    // first route listing the client when none of its machines was routed.
    int previousOperator(const ClientFacts& f) const {
        // Three machines routed last time to o1, o1 and o0 give o1. The route's client list is
        // consulted only when no machine gives an answer.
        std::vector<int> counts(static_cast<size_t>(k));
        for (const QString& serial : f.machines)
            if (const int o = previousBySerial.value(serial, -1); o >= 0)
                ++counts[size_t(o)];
        const int most = mostCounted(counts);
        return most >= 0 ? most : previousByClient.value(f.client->clientId, -1);
    }

    void classify() {
        const bool wholeWeek = in.options.scope == SuggestionScope::wholeWeek;
        for (const Client& client : s.clients()) {
            if (client.isDeleted())
                continue;
            ClientFacts f;
            f.client = &client;
            for (const QString& serial : s.machineSerialsOfClient(client.clientId))
                if (!s.isMachineDeleted(serial))
                    f.machines.append(serial);
            if (f.machines.isEmpty())
                continue;
            std::vector<int> counts(static_cast<size_t>(k));
            bool touched = false;
            bool unknownOperator = false;
            int unassigned = 0;
            for (const QString& serial : f.machines) {
                touched = touched || in.pending.contains(serial);
                const std::optional<QString> op = getEffectiveOperator(s, in.pending, serial);
                if (!op)
                    ++unassigned;
                else if (const int o = index.value(*op, -1); o >= 0)
                    ++counts[size_t(o)];
                else
                    unknownOperator = true;
            }
            // Machines held by operators missing from the list count together as one more
            // operator. One machine with o0 and one with an unlisted operator therefore make a
            // split client; with the unlisted operator alone, the count is 1 but `major` stays -1.
            int operatorsServing = unknownOperator ? 1 : 0;
            for (const int c : counts)
                operatorsServing += c > 0 ? 1 : 0;
            const int major = mostCounted(counts);
            const int previous = previousOperator(f);
            // History comes before the present: the earlier week's operator if there is one, else
            // the operator now serving the client alone. A client split today and without history
            // has no reference.
            f.reference = previous >= 0 ? previous : (operatorsServing == 1 ? major : -1);

            // One machine with a pending change is enough to keep the whole client out, so the
            // suggestion never mixes with what is already pending for it.
            if (touched) {
                f.role = Role::leftAlone;
            } else if (operatorsServing >= 2 || (!wholeWeek && operatorsServing == 1)) {
                // Split, or (only the unassigned wanted) partly served: the
                // machines without an operator join the main one.
                if (unassigned == 0) {
                    f.role = Role::leftAlone;
                } else if (takesWork(major)) {
                    f.role = Role::decided;
                    // For machines held by o0, o0, o1 and nobody, only the last one is decided,
                    // and it goes to o0; the one with o1 stays there.
                    f.decidedOperator = major;
                    f.onlyUnassigned = true;
                } else {
                    f.role = Role::unplaced;
                    f.reason = UnplacedReason::operatorLeftOut;
                }
            } else if (!wholeWeek && unassigned == 0) {
                f.role = Role::leftAlone;
            } else if (working.empty()) {
                f.role = Role::unplaced;
                f.reason = UnplacedReason::noOperatorAvailable;
            } else {
                f.role = Role::weighed;
            }
            // The operator whose zone count and centre this client feeds. A weighed client stands
            // with its reference operator here, although the solver may still move it.
            f.planned = f.role == Role::leftAlone ? major
                        : f.role == Role::decided ? f.decidedOperator
                        : f.role == Role::weighed ? f.reference
                                                  : -1;
            facts.append(f);
        }
    }

    // Clients to weigh that have no coordinates: their reference operator,
    // else the zone's, else nobody.
    void placeUnlocated() {
        // Counts clients, not machines, and only for operators who take work. The counts are
        // complete before the second loop and are not updated by it, so the outcome does not
        // depend on client order. If a zone has two clients planned with o1 and one with o0, its
        // unlocated clients without a working reference go to o1.
        QHash<QString, std::vector<int>> zoneCounts;
        for (const ClientFacts& f : std::as_const(facts)) {
            const QString zone = f.client->zoneId.value_or(QString());
            if (!zone.isEmpty() && takesWork(f.planned)) {
                std::vector<int>& counts = zoneCounts[zone];
                counts.resize(size_t(k));
                ++counts[size_t(f.planned)];
            }
        }
        for (ClientFacts& f : facts) {
            if (f.role != Role::weighed || f.client->hasCoordinates())
                continue;
            const QString zone = f.client->zoneId.value_or(QString());
            if (takesWork(f.reference)) {
                f.role = Role::decided;
                f.decidedOperator = f.reference;
            } else if (zone.isEmpty()) {
                f.role = Role::unplaced;
                f.reason = UnplacedReason::noCoordinatesNoZone;
            } else if (const int o = mostCounted(zoneCounts.value(zone)); o >= 0) {
                f.role = Role::decided;
                f.decidedOperator = o;
            } else {
                f.role = Role::unplaced;
                f.reason = UnplacedReason::noCoordinatesZoneUnserved;
            }
        }
    }

    void buildItems() {
        // Centres of the reference plan; the located clients.
        std::vector<std::vector<GeoPoint>> pointsOf(static_cast<size_t>(k));
        std::vector<GeoPoint> all;
        for (const ClientFacts& f : std::as_const(facts)) {
            if (!f.client->hasCoordinates())
                continue;
            const GeoPoint p{*f.client->latitude, *f.client->longitude};
            all.push_back(p);
            const int o = f.role == Role::decided ? f.decidedOperator : f.planned;
            if (o >= 0)
                pointsOf[size_t(o)].push_back(p);
        }
        std::vector<std::optional<GeoPoint>> centres(static_cast<size_t>(k));
        for (int o = 0; o < k; ++o)
            centres[size_t(o)] = sphericalCentre(pointsOf[size_t(o)]);
        // An operator without clients is centred on the client farthest from
        // every other centre, one such operator after the other, so that a
        // newcomer (or a week planned from nothing) still gets a compact round.
        for (const int o : working) {
            if (centres[size_t(o)] || all.empty())
                continue;
            const std::optional<GeoPoint> middle = sphericalCentre(all);
            double farthest = -1;
            for (const GeoPoint& p : all) {
                double nearest = std::numeric_limits<double>::infinity();
                for (const std::optional<GeoPoint>& c : centres)
                    if (c)
                        nearest = std::min(nearest, greatCircleKm(p, *c));
                if (!std::isfinite(nearest))
                    nearest = middle ? greatCircleKm(p, *middle) : 0;
                if (nearest > farthest) {
                    farthest = nearest;
                    centres[size_t(o)] = p;
                }
            }
        }

        QHash<QString, int> decidedTo;
        QSet<QString> weighedMachines;
        for (const ClientFacts& f : std::as_const(facts)) {
            switch (f.role) {
            case Role::decided:
                out.decided.append({f.client->clientId, out.operatorIds[f.decidedOperator], f.onlyUnassigned});
                // With onlyUnassigned, machines that already have an operator are left out here
                // and are counted for that operator further down.
                for (const QString& serial : f.machines)
                    if (!f.onlyUnassigned || !getEffectiveOperator(s, in.pending, serial))
                        decidedTo.insert(serial, f.decidedOperator);
                break;
            case Role::unplaced:
                out.unplaced.append({f.client->clientId, f.reason});
                break;
            case Role::weighed: {
                AssignmentProblem::Item item;
                item.machines = int(f.machines.size());
                item.costs.assign(size_t(k), AssignmentProblem::notAllowed);
                const GeoPoint p{*f.client->latitude, *f.client->longitude};
                for (const int o : working) {
                    // The centre exists for each working operator: a weighed client has
                    // coordinates, so `all` is not empty and the loop above filled the gaps. With
                    // the reference operator 12 km away and another 10 km away, the other is
                    // cheaper only if changeOfOperator is below 2 * perKm. If the reference takes
                    // no work, each working operator carries the surcharge and their ranking is
                    // unchanged.
                    const double km = greatCircleKm(p, *centres[size_t(o)]);
                    const double change =
                        f.reference >= 0 && f.reference != o ? SuggestionWeights::changeOfOperator : 0.0;
                    item.costs[size_t(o)] = SuggestionWeights::perKm * km + change;
                }
                out.problem.items.push_back(std::move(item));
                out.itemClients.append(f.client->clientId);
                for (const QString& serial : f.machines)
                    weighedMachines.insert(serial);
                break;
            }
            case Role::leftAlone:
                break;
            }
        }

        // What each operator serves whatever the items do.
        out.problem.operators.assign(size_t(k), {});
        // Weighed machines are skipped because their item brings them in through item.machines;
        // counting them here too would double them. Decided machines count for their new operator,
        // the rest for the one they have now, and machines without either count for nobody.
        for (const QString& serial : s.countedMachineSerials()) {
            if (weighedMachines.contains(serial))
                continue;
            int o = decidedTo.value(serial, -1);
            if (o < 0)
                o = indexOf(getEffectiveOperator(s, in.pending, serial));
            if (o >= 0)
                ++out.problem.operators[size_t(o)].fixedMachines;
        }
        int total = 0;
        double shares = 0;
        for (const int o : working) {
            // Only machines of working operators and of the items are shared out. With 10 and 2
            // fixed machines and 8 in items, the total is 20; shares of 1 and 0.5 then give
            // targets of 13.33 and 6.67. Without a working operator `shares` stays 0, but the loop
            // below then skips everyone before dividing.
            total += out.problem.operators[size_t(o)].fixedMachines;
            shares += in.options.shareOf(out.operatorIds[o]);
        }
        for (const AssignmentProblem::Item& item : out.problem.items)
            total += item.machines;
        for (int o = 0; o < k; ++o) {
            AssignmentProblem::Operator& op = out.problem.operators[size_t(o)];
            op.balanced = takesWork(o);
            if (!op.balanced)
                continue;
            const double target = total * in.options.shareOf(out.operatorIds[o]) / shares;
            // The 1e-9 absorbs floating-point noise: a product meant to be 18 that comes out a
            // hair above would otherwise round up to 19.
            op.lower = int(std::ceil(target * (1 - SuggestionWeights::balanceTolerance) - 1e-9));
            op.upper = int(std::floor(target * (1 + SuggestionWeights::balanceTolerance) + 1e-9));
            // A small target can have no whole number within its tolerance. With a tolerance of
            // 0.1, a target of 2.5 allows 2.25 to 2.75, which rounds to lower 3 and upper 2; the
            // bounds then become 2 and 3.
            if (op.lower > op.upper) {
                op.lower = int(std::floor(target));
                op.upper = int(std::ceil(target));
            }
        }
        out.problem.balanceWeight = out.problem.lexicographicBalanceWeight();
    }

    const SuggestionInput& in;
    const PlanningState& s;
    SuggestionProblem out;
    QHash<QString, int> index;
    int k = 0;
    std::vector<int> working;
    QHash<QString, int> previousBySerial;
    QHash<QString, int> previousByClient;
    QList<ClientFacts> facts;
};

} // namespace

SuggestionProblem buildSuggestionProblem(const SuggestionInput& input) {
    return Builder(input).build();
}

PendingChanges suggestedPendingChanges(const SuggestionInput& input, const SuggestionProblem& problem,
                                       const Assignment& assignment) {
    const PlanningState& s = input.state;
    QHash<QString, QString> operatorOf;
    QSet<QString> onlyUnassigned;
    for (const SuggestionProblem::Decided& d : problem.decided) {
        operatorOf.insert(d.clientId, d.operatorId);
        if (d.onlyUnassigned)
            onlyUnassigned.insert(d.clientId);
    }
    // Each assignment value is an index into operatorIds, in the order of itemClients. If the two
    // lengths differ, the surplus is ignored.
    for (int i = 0; i < problem.itemClients.size() && i < int(assignment.size()); ++i)
        operatorOf.insert(problem.itemClients[i], problem.operatorIds[assignment[size_t(i)]]);
    const IsoWeek week{s.year(), s.weekNumber()};
    // Starts from the existing changes, so they survive. Clients left alone or unplaced are
    // missing from operatorOf and gain nothing below.
    PendingChanges pending = input.pending;
    for (const Client& client : s.clients()) {
        const auto found = operatorOf.constFind(client.clientId);
        if (found == operatorOf.constEnd())
            continue;
        for (const QString& serial : s.machineSerialsOfClient(client.clientId)) {
            if (s.isMachineDeleted(serial))
                continue;
            const std::optional<QString> now = getEffectiveOperator(s, input.pending, serial);
            // A machine already with the chosen operator needs no change. One without an operator
            // always gets it, while one with a different operator moves only if its client is not
            // in onlyUnassigned. An empty optional differs from any id, so the first test lets
            // unassigned machines through.
            if (now != *found && (!now || !onlyUnassigned.contains(client.clientId)))
                pending.set(serial, *found, week);
        }
    }
    return pending;
}
