#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QHash>
#include <QPointer>

class ApiService;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class RoutePlanningController;
class StockGroupTable;
class VanStockDialogController;

// After attributions are saved: which operators with a route this week
// visited the warehouse, and what each loaded. Confirm writes every listed
// operator's stock at once (an unticked operator's is cleared); Skip writes
// nothing.
//
//     const bool confirmed = co_await VanStockDialog::show(this, planning, api);
//
// Opened without a nested event loop; tests find the shown dialog and click
// it like a user.
class VanStockDialog : public QDialog {
    Q_OBJECT
public:
    // Completes with true after a confirmation, false after Skip, Escape, or
    // when the parent goes first.
    static QCoro::Task<bool> show(QWidget* parent, RoutePlanningController* planning, ApiService* api);

    VanStockDialog(RoutePlanningController* planning, ApiService* api, QWidget* parent = nullptr);
    ~VanStockDialog() override;

    VanStockDialogController* controller() const { return m_controller; }
    QCheckBox* checkBox(const QString& operatorId) const { return m_boxes.value(operatorId); }
    // A ticked operator's quantity field; nullptr otherwise.
    QLineEdit* field(const QString& operatorId, const QString& itemId) const;
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* skipButton() const { return m_skip; }

    // Escape or the window's close button: as Skip, except while a
    // confirmation writes, which the dialog waits for.
    void reject() override;

private:
    void redraw();
    void redrawButtons();
    void buildOperators();
    void redrawOperator(const QString& operatorId);
    void onConfirm();
    void fitToWindow();

    VanStockDialogController* m_controller;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_errorView = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QHash<QString, QCheckBox*> m_boxes;
    QHash<QString, QWidget*> m_forms;
    QHash<QString, QList<StockGroupTable*>> m_tables;
    QPushButton* m_skip = nullptr;
    QPushButton* m_confirm = nullptr;
    bool m_built = false;
};
