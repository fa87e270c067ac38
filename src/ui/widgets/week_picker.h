#pragma once

#include "shared/utils/iso_week.h"
#include "shared/utils/week_stepping.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// Chooses a week: a year among five (two either side of the current calendar
// year) and a week number from 1 to the year's last week under the screen's
// rule (always 52 for the planning; 53 in the ISO years that have one for the
// refill history). Text that is not such a number leaves the chosen week as it
// was; another year keeps the week number where that year has it.
class WeekPicker : public QDialog {
    Q_OBJECT
public:
    WeekPicker(IsoWeek selected, WeekStepping stepping, QWidget* parent = nullptr);

    // What Select would pass on now.
    IsoWeek chosen() const { return m_chosen; }

Q_SIGNALS:
    void weekChosen(IsoWeek week);

private:
    void onYearChanged();
    void onWeekEdited(const QString& text);
    void updateHint();

    WeekStepping m_stepping;
    IsoWeek m_chosen;
    QComboBox* m_year;
    QLineEdit* m_week;
};
