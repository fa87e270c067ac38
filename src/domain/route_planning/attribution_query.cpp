/*
 * Turns a planner's choices into what the attribution table shows: which rows and in what order,
 * which operator columns, and how operator names are shortened and searched. Rows are handled as
 * positions, so the row list itself is never copied or reordered. Searches compare folded text on
 * both sides, and the rows' text is prepared beforehand with attributionSearchText().
 */
#include "domain/route_planning/attribution_query.h"

#include "domain/route_planning/effective_assignment.h"
#include "shared/utils/search_text.h"

#include <QHash>
#include <algorithm>
#include <functional>

QString attributionSearchText(const Client& client) {
    // The name has to come first, since sorting by client reads the part before the break. The
    // break is added after folding, so folding cannot touch it.
    return foldForSearch(client.name) + QLatin1Char('\n') + foldForSearch(client.address);
}

bool attributionRowMatches(const AttributionRow& row, const QString& foldedText, const QString& foldedSearch,
                           const AttributionQuery& query) {
    // A client without a zone is compared as an empty id, so it fails every zone filter.
    if (!query.zoneId.isEmpty() && row.client.zoneId.value_or(QString()) != query.zoneId)
        return false;
    if (query.unassignedOnly && !row.hasUnassignedMachine)
        return false;
    return foldedContains(foldedText, foldedSearch);
}

QList<int> attributionOrder(const QList<AttributionRow>& rows, const QList<QString>& searchTexts,
                            const QList<Operator>& operators, const AttributionQuery& query) {
    const QString foldedSearch = foldForSearch(query.search.trimmed());
    QList<int> order;
    order.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        if (attributionRowMatches(rows.at(i), searchTexts.value(i), foldedSearch, query))
            order.append(i);

    // Counts are looked up by the operator's position in the list. It stays -1 when the chosen
    // operator is not loaded, and that sort then leaves the rows in their given order.
    int operatorIndex = -1;
    for (int i = 0; i < operators.size(); ++i)
        if (operators.at(i).employeeId == query.sortOperatorId)
            operatorIndex = i;
    // Both positions must exist in searchTexts, which therefore needs an entry for each row.
    const auto byName = [&](int a, int b) {
        // The folded name is the search text up to its line break.
        const QString& x = searchTexts.at(a);
        const QString& y = searchTexts.at(b);
        return QStringView(x).left(x.indexOf(QLatin1Char('\n'))) < QStringView(y).left(y.indexOf(QLatin1Char('\n')));
    };
    std::function<bool(int, int)> less;
    switch (query.sortKey) {
    case AttributionQuery::SortKey::none:
        return order;
    case AttributionQuery::SortKey::client:
        less = byName;
        break;
    case AttributionQuery::SortKey::machines:
        less = [&](int a, int b) { return rows.at(a).client.machineCount < rows.at(b).client.machineCount; };
        break;
    case AttributionQuery::SortKey::operatorCount:
        if (operatorIndex < 0)
            return order;
        less = [&](int a, int b) { return rows.at(a).count(operatorIndex) < rows.at(b).count(operatorIndex); };
        break;
    }
    // Descending swaps the arguments instead of reversing the result, so ties keep their order
    // both ways: counts of 2, 5, 5 come out as rows 1, 2, 0 and not 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return query.descending ? less(b, a) : less(a, b);
    });
    return order;
}

QList<Operator> shownOperators(const PlanningState& state, const PendingChanges& pending,
                               const OperatorColumnChoice& choice) {
    const QList<Operator>& operators = state.operators();
    QSet<QString> keep;
    switch (choice.kind) {
    case OperatorColumnChoice::Kind::all:
        return operators;
    case OperatorColumnChoice::Kind::picked:
        keep = choice.picked;
        break;
    case OperatorColumnChoice::Kind::zone: {
        // The machines the table counts: in creation mode, none from the bin.
        for (const Client& client : state.clients())
            if (client.zoneId.value_or(QString()) == choice.zoneId)
                for (const QString& serial : state.machineSerialsOfClient(client.clientId))
                    if (const std::optional<QString> op = getEffectiveOperator(state, pending, serial))
                        keep.insert(*op);
        break;
    }
    }
    // Walks the operators rather than the set, because a QSet has no order of its own. Ids in the
    // set that are no longer loaded drop out here.
    QList<Operator> shown;
    for (const Operator& op : operators)
        if (keep.contains(op.employeeId))
            shown.append(op);
    return shown.isEmpty() ? operators : shown;
}

QString twoLineName(const QString& name) {
    const QString trimmed = name.simplified();
    // "Ana de la Cruz" has 14 characters, so the middle is 7; its spaces lie at 3, 6 and 9, and
    // the one at 6 is nearest, giving "Ana de" and "la Cruz". At equal distance the earlier space
    // wins.
    const int middle = int(trimmed.size()) / 2;
    int best = -1;
    for (int i = 0; i < trimmed.size(); ++i)
        if (trimmed.at(i) == QLatin1Char(' ') && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    if (best < 0)
        return trimmed;
    return trimmed.left(best) + QLatin1Char('\n') + trimmed.mid(best + 1);
}

QString operatorInitials(const QString& name) {
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    QString initials = words.first().left(1).toUpper();
    // Middle words are passed over, so "Ana de la Cruz" gives "AC". A single word gives one
    // letter, not the same one twice.
    if (words.size() > 1)
        initials += words.last().left(1).toUpper();
    return initials;
}

QList<Operator> operatorsMatching(const QList<Operator>& operators, const QString& query,
                                  const QSet<QString>& servingFirst) {
    const QString folded = foldForSearch(query.trimmed());
    // Two lists filled in one pass put the serving operators in front without a sort, so each
    // group keeps its order.
    QList<Operator> first;
    QList<Operator> rest;
    for (const Operator& op : operators) {
        if (!foldedContains(foldForSearch(op.name), folded))
            continue;
        (servingFirst.contains(op.employeeId) ? first : rest).append(op);
    }
    return first + rest;
}
