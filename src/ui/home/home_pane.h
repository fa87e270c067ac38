#pragma once

#include "domain/dashboard/dashboard_counts.h"
#include "domain/dashboard/pane.h"
#include "domain/operators/operator.h"
#include "ui/widgets/record_table_model.h"

#include <QWidget>

class CounterCard;
class HomeController;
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

    HomeController* controller() const { return m_controller; }
    LoadState* loadState() const;
    StatusPane* statusPane() const { return m_status; }
    const DashboardCounts& counts() const;
    const QList<Operator>& operators() const;
    CounterCard* card(Pane pane) const;

    void reload();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildContent();
    void redraw();
    void placeCards();

    PaneHost* m_host;
    bool m_shellCallbacks;
    HomeController* m_controller;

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
};
