#pragma once

#include <QList>
#include <QWidget>

class VisitFrequency;

// The compact week strip of a visit frequency: "2× " for twice a day, then
// Monday to Sunday as dots (●/○) with Wednesday and Saturday shown by their
// letter; selected days black and bold. No day at all shows "-".
class VisitFrequencyDisplay : public QWidget {
    Q_OBJECT
public:
    VisitFrequencyDisplay(const QList<int>& selectedDays, bool twiceDaily, int textSize = 11,
                          QWidget* parent = nullptr);
    explicit VisitFrequencyDisplay(const VisitFrequency& frequency, int textSize = 11,
                                   QWidget* parent = nullptr);
};
