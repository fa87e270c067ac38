#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One day of the compact week strip of a visit frequency.
struct VisitStripDay {
    QString text; // "●", "○", or a landmark letter
    bool selected = false;
    bool landmark = false;
    friend bool operator==(const VisitStripDay&, const VisitStripDay&) = default;
};

// Wednesday and Saturday anchor the eye: they show their letter instead of a dot.
bool isLandmarkDay(int day);

// The seven cells Monday … Sunday for the given selected days (0 = Monday),
// with the day letters of the current language. An empty list gives no cells:
// the strip then shows "-" alone.
QList<VisitStripDay> visitStripDays(const QList<int>& selectedDays, const QStringList& dayLetters);
