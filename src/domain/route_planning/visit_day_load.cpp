/*
 * Builds the weekday table in stages: operators get an index, definitions are turned into weekly
 * counts, and each client's counts are added to the operators serving its machines. The busiest
 * and heavy days come last, because they depend on finished totals. A client whose frequency
 * yields no counts is listed apart and adds nothing to any operator.
 */
#include "domain/route_planning/visit_day_load.h"

#include "domain/route_planning/effective_assignment.h"
#include "shared/models/visit_frequency.h"

#include <QHash>
#include <optional>

namespace {

// Visits per weekday of one frequency; nothing when it cannot be read.
std::optional<std::array<int, 7>> visitsOf(const VisitDefinition& definition) {
    // An exception from the conversion becomes an empty result, so one bad definition affects only
    // the clients naming it and the computation goes on.
    try {
        const VisitFrequency frequency = definition.toFrequency();
        const int perDay = frequency.type() == FrequencyType::twiceDaily ? 2 : 1;
        std::array<int, 7> visits{};
        for (const int day : frequency.selectedDays())
            visits[size_t(day)] += perDay;
        return visits;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

int OperatorDayLoad::total() const {
    int sum = 0;
    for (const int v : visits)
        sum += v;
    return sum;
}

VisitDayLoad computeVisitDayLoad(const PlanningState& state, const PendingChanges& pending,
                                 const QList<VisitDefinition>& definitions) {
    VisitDayLoad load;
    QHash<QString, int> index;
    for (const Operator& op : state.operators()) {
        index.insert(op.employeeId, int(load.operators.size()));
        load.operators.append({op.employeeId, {}, -1, {}});
    }
    QHash<QString, std::optional<std::array<int, 7>>> byVisit;
    // For a repeated visitId the first definition wins; without the check, insert would replace
    // it.
    for (const VisitDefinition& definition : definitions)
        if (!byVisit.contains(definition.visitId))
            byVisit.insert(definition.visitId, visitsOf(definition));

    for (const Client& client : state.clients()) {
        if (state.isCreationMode() && client.isDeleted())
            continue;
        const QList<QString> machines = state.machineSerialsOfClient(client.clientId);
        if (machines.isEmpty())
            continue;
        const QString visitId = client.visitId.value_or(QString());
        const std::optional<std::array<int, 7>> visits =
            visitId.isEmpty() ? std::nullopt : byVisit.value(visitId, std::nullopt);
        if (!visits) {
            load.withoutFrequency.append({client.clientId, visitId.isEmpty() ? VisitFrequencyProblem::missing
                                                                             : VisitFrequencyProblem::unreadable});
            continue;
        }
        // Holds each operator once, so a client with three machines under one operator still
        // counts as one visit round. Machines without an operator, or with one outside the state,
        // add nothing.
        QList<int> serving;
        for (const QString& serial : machines)
            if (const std::optional<QString> op = getEffectiveOperator(state, pending, serial))
                if (const int o = index.value(*op, -1); o >= 0 && !serving.contains(o))
                    serving.append(o);
        for (const int o : serving)
            for (size_t day = 0; day < 7; ++day)
                load.operators[o].visits[day] += (*visits)[day];
    }

    for (OperatorDayLoad& op : load.operators) {
        const int total = op.total();
        if (total == 0)
            continue;
        // Starting at Monday with a strict comparison keeps the earliest of equal days. For the
        // heavy test, a total of 14 gives 42 on the right: 3 visits make 42 and are not heavy, 4
        // make 56 and are.
        op.busiestDay = 0;
        for (int day = 1; day < 7; ++day)
            if (op.visits[size_t(day)] > op.visits[size_t(op.busiestDay)])
                op.busiestDay = day;
        // visits > 1.5 × total / 7, in whole numbers.
        for (size_t day = 0; day < 7; ++day)
            op.heavy[day] = 14 * op.visits[day] > 3 * total;
    }
    return load;
}
