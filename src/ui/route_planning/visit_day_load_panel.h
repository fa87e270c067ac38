#pragma once

#include "domain/configuration/visit_definition.h"
#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/planning_state.h"

#include <QFrame>
#include <QList>

class QLabel;
class QListWidget;
class QTableView;
class VisitDayLoadModel;

// The attribution screen's panel of visits per operator and weekday (shown
// by a toggle): the grid of VisitDayLoadModel, a legend, and the clients with
// machines whose visits cannot be counted.
class VisitDayLoadPanel : public QFrame {
    Q_OBJECT
public:
    explicit VisitDayLoadPanel(QWidget* parent = nullptr);

    // Recounts from the week as shown; the definitions are the catalogue's.
    void setData(const PlanningState& state, const PendingChanges& pending,
                 const QList<VisitDefinition>& definitions);
    // A line in place of the figures' status: loading, or a failure ("" for none).
    void setStatus(const QString& text);

    VisitDayLoadModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }
    QListWidget* uncountedList() const { return m_uncounted; }

    static QString problemText(bool missing);

private:
    VisitDayLoadModel* m_model;
    QTableView* m_table;
    QLabel* m_status;
    QLabel* m_uncountedTitle;
    QListWidget* m_uncounted;
};
