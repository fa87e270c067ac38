/*
 * Flattens the operator, day and client tree of a week into one list of lines, and derives from a
 * line what is shown for it. refillHistoryRows builds the list by copying: a day line starts as
 * its operator's header and a client line as its day line, so a line carries its whole context
 * without a link to its parent. The text and chip methods then branch on `kind` to choose which of
 * those parts they read.
 */
#include "domain/refills/refill_history_rows.h"

#include "domain/refills/refill_history_rules.h"
#include "domain/refills/refills_history_texts.h"

QString RefillHistoryRow::dayLabel() const {
    return RefillsHistoryTexts::dayLabel(getDayName(day.dayOfWeek), formatDateShort(day.date));
}

// A day goes by its visitedMachines counter, because refillHistoryRows has cleared the client list
// of its copy.
bool RefillHistoryRow::isMuted() const {
    switch (kind) {
    case Kind::day:
        return day.visitedMachines < 1;
    case Kind::client:
        return client.visits.isEmpty();
    case Kind::noVisits:
        return true;
    case Kind::operatorHeader:
        break;
    }
    return false;
}

std::optional<QString> RefillHistoryRow::chipText() const {
    if (kind == Kind::day && day.plannedMachines > 0)
        return QStringLiteral("%1/%2").arg(day.visitedMachines).arg(day.plannedMachines);
    // Unlike a day, a client keeps its chip when the total is 0 and then shows "0/0".
    if (kind == Kind::client)
        return QStringLiteral("%1/%2").arg(client.visits.size()).arg(client.totalMachines);
    return std::nullopt;
}

QRgb RefillHistoryRow::chipColor() const {
    if (kind == Kind::day)
        return visitRatioColor(day.visitedMachines, day.plannedMachines);
    // Kinds without a chip also land here; their default client counts 0 of 0, which gives light
    // grey.
    return visitRatioColor(int(client.visits.size()), client.totalMachines);
}

QString RefillHistoryRow::accessibleText() const {
    const std::optional<QString> chip = chipText();
    const QString suffix = chip ? QStringLiteral(", ") + *chip : QString();
    switch (kind) {
    case Kind::operatorHeader:
        return operatorName;
    case Kind::day:
        return dayLabel() + suffix;
    case Kind::client:
        return client.clientName + suffix;
    case Kind::noVisits:
        return RefillsHistoryTexts::noVisits();
    }
    return {};
}

ClientSelection RefillHistoryRow::selection() const {
    return ClientSelection{operatorId, operatorName, day.date, client};
}

// An operator with one day of two clients and one day without clients gives 1 + (1 + 2) + (1 + 1)
// = 6 lines.
QList<RefillHistoryRow> refillHistoryRows(const QList<OperatorSummary>& operators) {
    using Kind = RefillHistoryRow::Kind;
    QList<RefillHistoryRow> rows;
    for (const OperatorSummary& op : operators) {
        RefillHistoryRow header;
        header.kind = Kind::operatorHeader;
        header.operatorId = op.operatorId;
        header.operatorName = op.operatorName;
        rows.append(header);
        for (const DaySummary& day : op.days) {
            RefillHistoryRow dayRow = header;
            dayRow.kind = Kind::day;
            dayRow.day = day;
            // The lines below carry their own client; the day's list is not repeated.
            dayRow.day.clients.reset();
            rows.append(dayRow);
            // Read from `day`, since the copy in dayRow was just cleared. An absent list and an
            // empty one both end in the noVisits line.
            const QList<ClientVisits> clients = day.clients.value_or(QList<ClientVisits>());
            if (clients.isEmpty()) {
                RefillHistoryRow none = dayRow;
                none.kind = Kind::noVisits;
                rows.append(none);
                continue;
            }
            for (const ClientVisits& client : clients) {
                RefillHistoryRow clientRow = dayRow;
                clientRow.kind = Kind::client;
                clientRow.client = client;
                rows.append(clientRow);
            }
        }
    }
    return rows;
}
