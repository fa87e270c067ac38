#pragma once

#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_errors.h"
#include "domain/route_planning/planning_state.h"
#include "domain/route_planning/week_rules.h"
#include "domain/routes/route_model.h"
#include "domain/routes/van_stock_item.h"
#include "domain/status/failure_reporting.h"
#include "domain/status/load_state.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class ApiService;

// Van stock to write for several routes at once: route id -> its new stock,
// written in list order.
using VanStockBatch = QList<QPair<QString, QList<VanStockItem>>>;

// The single owner of the planning week. It remembers the selected week,
// publishes that week's operators, clients, machines and routes as a
// PlanningState, and performs every change the planning screens ask for.
// Every change ends by reloading the week, so what is published is always the
// server's view; nothing is rolled back when a write fails half-way.
//
// isLoading is true while any load or long write runs. When loads overlap
// (the week changed while one was running), only the latest load publishes,
// so the state shown always belongs to the selected week.
//
// Writes act only on the week on screen, and only when they cannot land
// elsewhere: the published state must be the selected week's, no load may be
// running, the week may not be past and no other write may be running.
// Otherwise a write sends nothing and says why (writeRefusal). A write the
// server refuses because the week changed meanwhile (409) reloads the week and
// fails with WeekChangedElsewhere.
class RoutePlanningController : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<PlanningState> state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // The failure of the last failed load, so screens can tell a connection
    // failure from a refusal of the server; null after a successful load.
    Q_PROPERTY(std::exception_ptr lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(ViewMode viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(
        QString selectedClientId READ selectedClientId WRITE selectClient NOTIFY selectedClientIdChanged)
    Q_PROPERTY(QString selectedOperatorId READ selectedOperatorId NOTIFY selectedOperatorIdChanged)
    Q_PROPERTY(IsoWeek selectedWeek READ selectedWeek NOTIFY selectedWeekChanged)
    Q_PROPERTY(bool isWriting READ isWriting NOTIFY isWritingChanged)
    Q_PROPERTY(bool canWrite READ canWrite NOTIFY canWriteChanged)
public:
    // Starts on the current week; nothing is loaded before onInit() or loadWeekData().
    explicit RoutePlanningController(ApiService* api, QObject* parent = nullptr);

    // Registry hook: starts loading the selected (current) week.
    void onInit();

    const std::optional<PlanningState>& state() const { return m_state; }
    // What a planning screen's body shows: a load of the week (or a write)
    // running, and the failure of the last load or write, whose text is
    // errorMessage.
    LoadState* loadState() { return &m_loadState; }
    bool isLoading() const { return m_loadState.showsProgress(); }
    QString errorMessage() const { return m_loadState.failureText(); }
    std::exception_ptr lastError() const { return m_lastError; }
    ViewMode viewMode() const { return m_viewMode; }
    QString selectedClientId() const { return m_selectedClientId; }
    QString selectedOperatorId() const { return m_selectedOperatorId; }
    PlanningWeek selectedWeek() const { return m_selectedWeek; }
    // The published state is the selected week's (not the one shown before a
    // failed or still running load of another week).
    bool showsSelectedWeek() const;
    // A write (save, copy, reset, van stock) is running.
    bool isWriting() const { return m_writing; }
    // Why a write would be refused now, or nothing when one may start.
    std::optional<QString> writeRefusal() const;
    bool canWrite() const { return !writeRefusal(); }

    // Loads the selected week. Never throws: a failure keeps the previous
    // state and lands in lastError and errorMessage.
    QCoro::Task<> loadWeekData();
    // The same, started without waiting (Retry).
    void reload();

    // Select a week and start loading it without waiting.
    void selectWeek(PlanningWeek week);
    void nextWeek();
    void previousWeek();

    // Deletes every route of the week, then reloads it. Never throws.
    QCoro::Task<> resetWeek();
    // Replaces the selected week's routes by copies of the previous week's
    // (operators, clients, machines; not the van stock). Never throws.
    QCoro::Task<> copyFromPreviousWeek();
    // Applies the attribution screen's pending changes, then reloads. A
    // failure is recorded in errorMessage and rethrown.
    QCoro::Task<> saveAttributions(PendingChanges pending);

    // Nothing selects every operator.
    void selectOperator(const std::optional<QString>& operatorId);
    void selectClient(const QString& clientId);
    void setViewMode(ViewMode mode);

    // Replaces one route's van stock, then reloads. A failure is recorded and rethrown.
    QCoro::Task<> saveVanStock(QString routeId, QList<VanStockItem> items);
    // Replaces several routes' van stock one after the other, then empties
    // the stock of `toClear`, then reloads; stops at the first failure, which
    // is recorded and rethrown.
    QCoro::Task<> saveVanStockBatch(VanStockBatch batch, QStringList toClear = {});
    // Writes the operator's van stock of the previous week into the
    // operator's route of the selected week. Never throws.
    QCoro::Task<> copyVanStockFromPreviousWeek(QString operatorId);
    // The operator's van stock in the previous week (empty when there was no
    // route). API failures reach the caller.
    QCoro::Task<QList<VanStockItem>> getPreviousWeekVanStock(QString operatorId);

Q_SIGNALS:
    void stateChanged();
    void isLoadingChanged(bool loading);
    void errorMessageChanged(const QString& message);
    void lastErrorChanged();
    void viewModeChanged(ViewMode mode);
    void selectedClientIdChanged(const QString& clientId);
    void selectedOperatorIdChanged(const QString& operatorId);
    void selectedWeekChanged(IsoWeek week);
    void isWritingChanged(bool writing);
    void canWriteChanged(bool canWrite);

private:
    class Writing;

    // Runs one write made of `steps`: refused (nothing sent) when writeRefusal()
    // says so, marked as running, its failure published in errorMessage, a
    // 409 turned into a reload and WeekChangedElsewhere. Refusals and failures
    // reach the caller only with AfterFailure::rethrow.
    QCoro::Task<> runWrite(std::function<QCoro::Task<>()> steps, AfterFailure after);

    // The bodies of the public operations, which add the failure reporting.
    QCoro::Task<> resetWeekSteps(QList<RouteModel> routes);
    QCoro::Task<> copyWeekSteps(PlanningWeek week, QList<RouteModel> current);
    QCoro::Task<> saveAttributionsSteps(PendingChanges pending, PlanningState working);
    QCoro::Task<> saveVanStockSteps(QString routeId, QList<VanStockItem> items);
    QCoro::Task<> saveVanStockBatchSteps(VanStockBatch batch, QStringList toClear);
    QCoro::Task<> copyVanStockSteps(QString operatorId, std::optional<PlanningState> state,
                                    PlanningWeek week);

    // Each operator's share of a save: removes the machines from the other
    // routes, adds them to the operator's route and adds their missing clients.
    // `working` is the save's own copy of the state; a route created here is
    // appended to it so that the next operators see it.
    QCoro::Task<> assignMachinesInternal(QStringList machines, QString operatorId, PlanningState* working,
                                         PlanningWeek week);
    // The operator's route in `working`, or a new one for `week`.
    QCoro::Task<RouteModel> getOrCreateRoute(QString operatorId, PlanningState* working, PlanningWeek week);

    // The first route of the week before `week` whose operator is `operatorId`.
    QCoro::Task<std::optional<RouteModel>> previousWeekRoute(QString operatorId, PlanningWeek week);

    // The week the writes work on: the published state's, else the selected one.
    PlanningWeek shownWeek() const;
    void setState(PlanningState state);
    // A write's failure or refusal as the body shows it; "" clears it.
    void setErrorMessage(const QString& message);
    void setLastError(std::exception_ptr error);
    // The load state changed: tells isLoading, errorMessage and canWrite.
    void publishLoadState();
    void setWriting(bool writing);
    // Emits canWriteChanged when what writeRefusal() answers has changed.
    void updateCanWrite();

    ApiService* m_api;
    std::optional<PlanningState> m_state;
    // The latest load publishes; a write holds the progress. Its failure is
    // the last load's or write's.
    LoadState m_loadState;
    bool m_loadingPublished = false;
    QString m_errorPublished;
    bool m_writing = false;
    bool m_canWrite = false;
    std::exception_ptr m_lastError;
    ViewMode m_viewMode = ViewMode::split;
    QString m_selectedClientId;
    QString m_selectedOperatorId;
    PlanningWeek m_selectedWeek;
    // Last, so that it goes first: no coroutine resumes into a half-destroyed controller.
    TaskScope m_tasks;
};
