/*
 * Builds the week strip of a visit frequency, one cell per day, with letters on landmark days and
 * dots on the others.
 */
#include "domain/status/visit_frequency_strip.h"

bool isLandmarkDay(int day) {
    return day == 2 || day == 5;
}

QList<VisitStripDay> visitStripDays(const QList<int>& selectedDays, const QStringList& dayLetters) {
    QList<VisitStripDay> days;
    if (selectedDays.isEmpty())
        return days;
    // With days 0 and 2 selected, day 0 gives "●", day 1 "○" and day 2 its letter, with selected
    // set.
    for (int day = 0; day < 7; ++day) {
        VisitStripDay cell;
        cell.selected = selectedDays.contains(day);
        cell.landmark = isLandmarkDay(day);
        if (cell.landmark)
            cell.text = dayLetters.value(day).left(1);
        else
            cell.text = cell.selected ? QStringLiteral("●") : QStringLiteral("○");
        days.append(cell);
    }
    return days;
}
