#pragma once

#include "domain/route_planning/week_rules.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// Chooses a planning week: a year among five (two either side of the current
// calendar year) and a week number from 1 to 52. Text that is not such a
// number leaves the chosen week as it was.
class WeekPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit WeekPickerDialog(PlanningWeek selected, QWidget* parent = nullptr);

    // What Select would pass on now.
    PlanningWeek chosen() const { return m_chosen; }

Q_SIGNALS:
    void weekChosen(int year, int weekNumber);

private:
    void onWeekEdited(const QString& text);

    PlanningWeek m_chosen;
    QComboBox* m_year;
    QLineEdit* m_week;
};
