#pragma once

#include "shared/utils/task_scope.h"

#include <QWidget>

class PaneHost;
class PlanningBody;
class PlanningStatsCard;
class QPushButton;
class RoutePlanningController;
class WeekSelector;
struct PaneServices;

// The entry of weekly planning (pane "planning" and the page of "/planning"):
// the selected week, how much of it is planned, and what can be done with it.
// Everything comes from the shared planning controller.
class PlanningDashboardContent : public QWidget {
    Q_OBJECT
public:
    explicit PlanningDashboardContent(const PaneServices& services, QWidget* parent = nullptr);

    PlanningBody* body() const { return m_body; }

private:
    QWidget* buildContent();
    void redraw();
    QCoro::Task<> confirmReset();
    QCoro::Task<> confirmCopy();

    PaneHost* m_host;
    RoutePlanningController* m_controller;
    WeekSelector* m_weekSelector = nullptr;
    PlanningBody* m_body = nullptr;
    PlanningStatsCard* m_operators = nullptr;
    PlanningStatsCard* m_clients = nullptr;
    PlanningStatsCard* m_machines = nullptr;
    QPushButton* m_viewAttribution = nullptr;
    QPushButton* m_viewVanStock = nullptr;
    QPushButton* m_attribution = nullptr;
    QPushButton* m_manageVanStock = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_reset = nullptr;
    TaskScope m_tasks;
};
