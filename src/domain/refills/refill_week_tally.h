#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// What the trends need of one stored week, and nothing more: per operator the
// machines visited and planned, and how many times each item went into a
// machine. A week of the large data set is half a megabyte of text; the
// trends read a year of them, so they count straight from the stored text
// instead of building every record of it.
struct OperatorWeekTally {
    QString operatorId;
    QString operatorName;
    int visitedMachines = 0;
    int plannedMachines = 0;
    bool operator==(const OperatorWeekTally&) const = default;
};

struct WeekTally {
    QList<OperatorWeekTally> operators; // in the week's order, one entry per operator id
    QHash<QString, int> itemRefills;    // item name → times it was put into a machine
    bool operator==(const WeekTally&) const = default;
};

// Counts a week in the stored layout (the server's keys, in any order).
// Throws DecodingError when the text is not such a week, as reading the
// stored week whole would.
WeekTally tallyStoredWeek(const QByteArray& text);
