#pragma once

#include "domain/dashboard/dashboard_counts.h"
#include "domain/operators/operator.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

class ApiService;
class LoadState;

// What the home dashboard shows, without a widget: the counters with their
// badges and the operators, from the four lists loaded one after the other.
// A failed load keeps the counters of the last good one.
class HomeController : public QObject {
    Q_OBJECT
public:
    // Without an API client a load fails.
    explicit HomeController(ApiService* api, QObject* parent = nullptr);
    ~HomeController() override;

    LoadState* loadState() const { return m_loadState; }
    const DashboardCounts& counts() const { return m_counts; }
    const QList<Operator>& operators() const { return m_operators; }

    QCoro::Task<> load();
    void reload();

Q_SIGNALS:
    // Counters and operators changed, together.
    void changed();

private:
    ApiService* m_api;
    LoadState* m_loadState;
    DashboardCounts m_counts;
    QList<Operator> m_operators;
    TaskScope m_tasks; // last: cancelled first
};
