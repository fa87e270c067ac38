#pragma once

#include "domain/refills/refill_summary.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

// The compact week control of the refill history: previous week, the week
// label over its dates (a click opens the week picker), next week. It only
// shows the week and reports the user's wishes; the pane decides.
class RefillWeekSelector : public QWidget {
    Q_OBJECT
public:
    explicit RefillWeekSelector(QWidget* parent = nullptr);

    void setWeek(RefillWeek week);
    RefillWeek week() const { return m_week; }

Q_SIGNALS:
    void previousRequested();
    void nextRequested();
    // From the picker.
    void weekChosen(int year, int weekNumber);

private:
    void openPicker();

    RefillWeek m_week;
    QToolButton* m_previous;
    QPushButton* m_block;
    QLabel* m_label;
    QLabel* m_dates;
    QToolButton* m_next;
};
