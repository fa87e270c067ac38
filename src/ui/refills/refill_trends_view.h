#pragma once

#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QWidget>

class PaneHost;
class QComboBox;
class QStackedWidget;
class RefillTrendsController;
class StatusPane;
class TrendChartPanel;

// The Trends tab of the refill history: the range choice and the three
// charts (refills per week by category, machines visited and planned per
// week, the items most refilled), each readable as a table and exported as a
// picture. It only draws RefillTrendsController and forwards the choices.
class RefillTrendsView : public QWidget {
    Q_OBJECT
public:
    RefillTrendsView(RefillTrendsController* controller, PaneHost* host, QWidget* parent = nullptr);
    ~RefillTrendsView() override;

    RefillTrendsController* controller() const { return m_controller; }
    StatusPane* statusPane() const { return m_status; }
    TrendChartPanel* categoriesPanel() const { return m_categories; }
    TrendChartPanel* operatorsPanel() const { return m_operators; }
    TrendChartPanel* topItemsPanel() const { return m_topItems; }

    // Writes the panel's chart to `path` and tells the user how it went.
    bool exportChartTo(TrendChartPanel* panel, const QString& path);

private:
    QWidget* buildBar();
    QWidget* buildContent();
    void redraw();
    void redrawOperatorChoices();
    QCoro::Task<> exportChart(TrendChartPanel* panel);

    RefillTrendsController* m_controller;
    PaneHost* m_host;
    QComboBox* m_range = nullptr;
    QComboBox* m_operatorChoice = nullptr;
    QStackedWidget* m_contentStack = nullptr;
    QWidget* m_charts = nullptr;
    QWidget* m_emptyView = nullptr;
    TrendChartPanel* m_categories = nullptr;
    TrendChartPanel* m_operators = nullptr;
    TrendChartPanel* m_topItems = nullptr;
    StatusPane* m_status = nullptr;
    int m_drawnVersion = -1;
    TaskScope m_tasks; // last: cancelled first
};
