#pragma once

#include "store.h"
#include "shared/utils/iso_week.h"

#include <QDate>

// Refill history is produced the first time a week is asked for, from a
// stored plan (seed number, weeks, visits per day), and then kept as it was:
// a large history costs nothing at start-up and never changes once read.
struct HistoryPlan {
    quint64 seed = 1;
    IsoWeek first;
    IsoWeek last;
    QDate lastDay; // no visits after this day (the day the data was made)
    int visitsPerDay = 5;

    bool isValid() const { return first.year > 0; }
    void save(Store& store) const;
    static HistoryPlan load(const Store& store);
};

// Writes the planned weeks in [from, to] that are not stored yet.
void ensureHistory(Store& store, IsoWeek from, IsoWeek to);
// A week without any refill: what the server answers for it.
QByteArray emptyWeekJson(int year, int week);
