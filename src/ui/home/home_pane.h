#pragma once

#include "domain/dashboard/dashboard_counts.h"
#include "domain/operators/operator.h"
#include "shared/utils/task_scope.h"
#include "ui/widgets/record_table_model.h"

#include <QCoroTask>
#include <QWidget>

class ApiService;
class CounterCard;
class LoadState;
class PaneHost;
class QGridLayout;
class QLabel;
class QListView;
class QStackedWidget;
class StatusPane;
struct PaneServices;

// The home dashboard (pane 0, and the bare pane 4): three counters with the
// badges of the records needing attention, three quick actions and the
// operators. It loads everything each time it is built or refreshed.
class HomePane : public QWidget {
    Q_OBJECT
public:
    explicit HomePane(const PaneServices& services, QWidget* parent = nullptr);
    ~HomePane() override;

    LoadState* loadState() const { return m_loadState; }
    StatusPane* statusPane() const { return m_status; }
    const DashboardCounts& counts() const { return m_counts; }
    const QList<Operator>& operators() const { return m_operators; }
    CounterCard* card(int paneIndex) const;

    void reload();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildContent();
    QCoro::Task<> loadData();
    void redraw();
    void placeCards();

    ApiService* m_api;
    PaneHost* m_host;
    bool m_shellCallbacks;
    LoadState* m_loadState;
    DashboardCounts m_counts;
    QList<Operator> m_operators;

    StatusPane* m_status = nullptr;
    QGridLayout* m_cardGrid = nullptr;
    int m_cardColumns = 0;
    CounterCard* m_clientsCard = nullptr;
    CounterCard* m_machinesCard = nullptr;
    CounterCard* m_routesCard = nullptr;
    QLabel* m_operatorCount = nullptr;
    QStackedWidget* m_operatorStack = nullptr;
    QListView* m_operatorList = nullptr;
    QLabel* m_noOperators = nullptr;
    RecordTableModel<Operator>* m_operatorModel = nullptr;
    TaskScope m_tasks; // last: cancelled first
};
