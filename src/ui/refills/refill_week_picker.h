#pragma once

#include "domain/refills/refill_summary.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// The week picker of the refill history: a year among five (two either side
// of the current calendar year) and a week number of that year. The history
// reaches week 53 in the years that have one, so the field accepts it there.
class RefillWeekPicker : public QDialog {
    Q_OBJECT
public:
    explicit RefillWeekPicker(RefillWeek selected, QWidget* parent = nullptr);

    // What Select would pass on now.
    RefillWeek chosen() const { return m_chosen; }

Q_SIGNALS:
    void weekChosen(int year, int weekNumber);

private:
    void onYearChanged();
    void onWeekEdited(const QString& text);
    void updateHint();

    RefillWeek m_chosen;
    QComboBox* m_year;
    QLineEdit* m_week;
};
