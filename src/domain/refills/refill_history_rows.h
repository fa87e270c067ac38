#pragma once

#include "domain/refills/refill_summary.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

// The client a user picked in the history's left panel: whose day it was,
// which day, and the client's visits that day.
struct ClientSelection {
    QString operatorId;
    QString operatorName;
    QString date; // the day's ISO date, as received
    ClientVisits client;

    // Same operator, same day, same client.
    bool matches(const QString& otherOperatorId, const QString& otherDate, const QString& clientId) const {
        return operatorId == otherOperatorId && date == otherDate && client.clientId == clientId;
    }
};

// One line of the history's left panel: an operator header, a day line,
// one client of that day, or the "No visits" line of a day without clients.
struct RefillHistoryRow {
    enum class Kind { operatorHeader, day, client, noVisits };

    Kind kind = Kind::operatorHeader;
    QString operatorId;
    QString operatorName;
    DaySummary day;      // day, client and noVisits lines (without its clients)
    ClientVisits client; // client lines

    // The day line's text: "Wednesday 04/03".
    QString dayLabel() const;
    // Whether the day or client line is drawn in grey (nothing visited).
    bool isMuted() const;
    // The chip of a day or client line ("3/5"); none for a day planned at 0
    // and for the other kinds.
    std::optional<QString> chipText() const;
    QRgb chipColor() const;
    // What a screen reader reads for the line.
    QString accessibleText() const;
    // The selection a click on a client line makes.
    ClientSelection selection() const;
};

// The left panel's lines for the operators shown, in the summary's order.
QList<RefillHistoryRow> refillHistoryRows(const QList<OperatorSummary>& operators);
