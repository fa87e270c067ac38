#pragma once

#include "shared/utils/iso_week.h"
#include "shared/utils/week_stepping.h"

#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

// The week control of the planning screens and the refill history: previous
// week, the week label over its dates (a click opens the week picker), next
// week. It shows the week its screen gives it and reports the week the user
// chose, stepped by the screen's rule; the screen decides, and shows the week
// it settled on with setWeek().
class WeekSelector : public QWidget {
    Q_OBJECT
public:
    explicit WeekSelector(WeekStepping stepping, QWidget* parent = nullptr);

    void setWeek(IsoWeek week);

    // Opens the week picker (what a click on the week does).
    void openPicker();

Q_SIGNALS:
    // From previous, next or the picker.
    void weekChosen(IsoWeek week);

private:
    WeekStepping m_stepping;
    // Nothing to step from or pick around before the screen gives a week.
    std::optional<IsoWeek> m_week;
    QToolButton* m_previous;
    QPushButton* m_block;
    QLabel* m_label;
    QLabel* m_dates;
    QToolButton* m_next;
};
