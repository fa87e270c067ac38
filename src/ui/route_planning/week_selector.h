#pragma once

#include "domain/route_planning/week_rules.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class RoutePlanningController;

// The week control of the planning screens: previous week, the week label
// over its dates (a click opens the week picker), next week. It shows a week
// and reports what the user asks; bindTo() wires it to the planning
// controller, which decides.
class WeekSelector : public QWidget {
    Q_OBJECT
public:
    explicit WeekSelector(QWidget* parent = nullptr);

    void setWeek(int year, int weekNumber);
    PlanningWeek week() const { return m_week; }

    // Shows the controller's selected week from now on, and sends previous,
    // next and the picker's choice to previousWeek, nextWeek and selectWeek.
    void bindTo(RoutePlanningController* controller);

    // Opens the week picker (what a click on the week does).
    void openPicker();

Q_SIGNALS:
    void previousRequested();
    void nextRequested();
    void weekSelected(int year, int weekNumber);

private:
    PlanningWeek m_week;
    QToolButton* m_previous;
    QPushButton* m_block;
    QLabel* m_label;
    QLabel* m_dates;
    QToolButton* m_next;
};
