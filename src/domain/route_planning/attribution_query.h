#pragma once

#include "domain/operators/operator.h"
#include "domain/route_planning/attribution_rows.h"

#include <QList>
#include <QSet>
#include <QString>

// Which rows of the attribution table a planner looks at, and in what order:
// a search over name and address, a zone, only the clients with unassigned
// machines, and a sort by client, machine count or one operator's count.
struct AttributionQuery {
    enum class SortKey { none, client, machines, operatorCount };

    QString search; // as typed
    QString zoneId; // "" for every zone
    bool unassignedOnly = false;
    SortKey sortKey = SortKey::none;
    QString sortOperatorId; // with SortKey::operatorCount
    bool descending = false;

    bool operator==(const AttributionQuery&) const = default;
};

// The folded name and address of a row's client, computed once per load so
// a keystroke only compares.
QString attributionSearchText(const Client& client);

// Whether a row is shown: `foldedText` is the row's attributionSearchText.
// "Unassigned machines only" keeps the clients with a machine that has no
// effective operator, counted through the pending changes.
bool attributionRowMatches(const AttributionRow& row, const QString& foldedText, const QString& foldedSearch,
                           const AttributionQuery& query);

// Positions in `rows` of the rows shown, in display order. `searchTexts` is
// parallel to `rows`; `operators` gives the column of SortKey::operatorCount.
// Ties keep client order, so the same query always gives the same rows.
QList<int> attributionOrder(const QList<AttributionRow>& rows, const QList<QString>& searchTexts,
                            const QList<Operator>& operators, const AttributionQuery& query);

// Which operator columns a planner sees.
struct OperatorColumnChoice {
    enum class Kind { all, zone, picked };
    Kind kind = Kind::all;
    QString zoneId;       // Kind::zone
    QSet<QString> picked; // Kind::picked

    bool operator==(const OperatorColumnChoice&) const = default;
};

// The operators whose columns show, in operator order. A zone's operators
// are those that serve a client of the zone this week, pending changes
// included; a picked set keeps only operators still loaded. Never empty
// when there are operators: a choice that would hide every column shows all.
QList<Operator> shownOperators(const PlanningState& state, const PendingChanges& pending,
                               const OperatorColumnChoice& choice);

// An operator's name on two lines, cut at the space nearest its middle
// ("Sophie Doobu-Martin" → "Sophie\nDoobu-Martin"); a single word stays whole.
QString twoLineName(const QString& name);

// Up to two letters that tell operators apart when their colours repeat:
// the first letters of the first and last words ("Sophie Doobu" → "SD").
QString operatorInitials(const QString& name);

// The operators whose name holds `query` (accents and case ignored), those
// in `servingFirst` first, each group in operator order.
QList<Operator> operatorsMatching(const QList<Operator>& operators, const QString& query,
                                  const QSet<QString>& servingFirst = {});
