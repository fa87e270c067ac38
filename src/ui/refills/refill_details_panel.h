#pragma once

#include "domain/refills/refill_history_rows.h"
#include "ui/widgets/record_table_model.h"

#include <QWidget>

class QLabel;
class QListView;
class QStackedWidget;
class RefillsHistoryController;

// The right half of the refill history: an invitation to pick a client, or
// the picked client's day (date, operator, client, address) and one card per
// machine visit with its items grouped by category.
class RefillDetailsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RefillDetailsPanel(RefillsHistoryController* controller, QWidget* parent = nullptr);

    // Follows the controller's selection.
    void redraw();

    QListView* visitList() const { return m_visits; }
    const RecordTableModel<MachineVisit>* visitModel() const { return m_model; }

private:
    QWidget* buildPlaceholder();
    QWidget* buildDetails();

    RefillsHistoryController* m_controller;
    QStackedWidget* m_stack;
    QWidget* m_placeholder;
    QWidget* m_details;
    QLabel* m_date;
    QLabel* m_operator;
    QLabel* m_client;
    QLabel* m_address;
    QWidget* m_addressLine;
    QLabel* m_noVisits;
    QListView* m_visits;
    RecordTableModel<MachineVisit>* m_model;
};
