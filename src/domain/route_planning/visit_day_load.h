#pragma once

#include "domain/configuration/visit_definition.h"
#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"

#include <QList>
#include <QString>
#include <array>

// How many visits each operator makes on each weekday, from the clients'
// visit frequencies and the week as the attribution screen shows it (pending
// changes included). A client counts for every operator serving one of its
// machines; a day of a twice-a-day frequency counts two visits.
struct OperatorDayLoad {
    QString operatorId;
    // Monday ... Sunday.
    std::array<int, 7> visits{};
    // The day with most visits (the first of equals); -1 without any visit.
    int busiestDay = -1;
    // Days with more visits than the operator's daily average (its week's
    // visits over seven) by more than half of it.
    std::array<bool, 7> heavy{};

    int total() const;
    bool operator==(const OperatorDayLoad&) const = default;
};

enum class VisitFrequencyProblem {
    // The client names no visit frequency.
    missing,
    // It names one that is not among the definitions, or whose days do not make a frequency.
    unreadable,
};

struct ClientWithoutFrequency {
    QString clientId;
    VisitFrequencyProblem problem;
    bool operator==(const ClientWithoutFrequency&) const = default;
};

struct VisitDayLoad {
    // One per operator of the state, in operator order.
    QList<OperatorDayLoad> operators;
    // Clients with machines whose visits cannot be counted, in client order
    // (the table's rows: in creation mode without deleted clients).
    QList<ClientWithoutFrequency> withoutFrequency;
};

VisitDayLoad computeVisitDayLoad(const PlanningState& state, const PendingChanges& pending,
                                 const QList<VisitDefinition>& definitions);
