#pragma once

#include "domain/operators/operator.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class StockGroupTable;
class VanStockController;

// One operator's tab of the van stock screen: without a route, a hint; with
// one, the route bar (Copy W-1, Keep W-1 stock, Reset, or the read-only
// badge of a past week), the keep-previous note, the stock form by category,
// and Save. The write controls and the fields follow the controller's
// canWrite(): while a write runs, the week loads or is not the selected
// one, nothing can be typed or started.
class VanStockOperatorPage : public QWidget {
    Q_OBJECT
public:
    VanStockOperatorPage(VanStockController* controller, const Operator& op, QWidget* parent = nullptr);

    QString operatorId() const { return m_operator.employeeId; }
    // The quantity field of an item; nullptr when not shown.
    QLineEdit* field(const QString& itemId) const;
    // The buffer was filled afresh: every field takes its new text.
    void reloadTexts();

Q_SIGNALS:
    void saveRequested(const QString& operatorId);
    void copyRequested(const QString& operatorId);
    void keepRequested(const QString& operatorId);
    void resetRequested(const QString& operatorId);

private:
    QWidget* buildRouteBar(int machines, int clients, bool past);
    void redrawNote();
    void redrawWritable();

    VanStockController* m_controller;
    Operator m_operator;
    QLabel* m_note = nullptr;
    QList<StockGroupTable*> m_groups;
    // Save, Copy W-1, Keep W-1 stock, Reset; none for a past week.
    QList<QPushButton*> m_writeButtons;
};
