#pragma once

#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class PaneHost;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class VanStockController;
class VanStockOperatorPage;
class WeekSelector;
struct PaneServices;
class QWidget;

// The van stock pane and the page of "/planning/van-stock": one tab per
// operator of the selected week, with the operator's route, its stock form
// and the actions on it, plus loading sheets to print. The view draws
// VanStockController and the planning controller and forwards the user's
// actions to them.
class VanStockScreen : public QWidget {
    Q_OBJECT
public:
    enum class Body { progress, error, catalogueError, noOperator, tabs };

    explicit VanStockScreen(const PaneServices& services, QWidget* parent = nullptr);
    ~VanStockScreen() override;

    VanStockController* controller() const { return m_controller; }
    Body body() const { return m_body; }
    QTabWidget* tabs() const { return m_tabs; }
    // The page of an operator's tab; nullptr while not shown.
    VanStockOperatorPage* page(const QString& operatorId) const;

    // The loading sheets of the selected operator (or of all operators with
    // a route) written as a PDF, from the stock the server holds; tells the
    // user how it went.
    bool savePicklistPdf(const QString& path, bool allOperators);

private:
    QWidget* buildHeader(const PaneServices& services);
    QWidget* buildErrorView();
    void redraw();
    void syncTabs();
    void redrawTabIcons();
    void rebuildPage(const QString& operatorId);
    QString selectedOperatorId() const;
    // The picklist shows what the server holds: with fields that differ
    // from it, asks first ("Save and print" or Cancel, Cancel the default)
    // and saves them. The operator to print (empty for all) once the server
    // holds what the fields show; nothing after Cancel or a failed save.
    QCoro::Task<std::optional<QString>> preparePicklist(bool allOperators);
    QCoro::Task<> printPicklist(bool allOperators);
    QCoro::Task<> askPdfPath(bool allOperators);
    void redrawPrintButton();

    PaneHost* m_host;
    VanStockController* m_controller;
    WeekSelector* m_weekSelector = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_progressPage = nullptr;
    QWidget* m_errorPage = nullptr;
    QLabel* m_errorText = nullptr;
    QLabel* m_catalogueError = nullptr;
    QLabel* m_noOperator = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_printButton = nullptr;
    Body m_body = Body::progress;
    // What each page was built from, to rebuild only the pages that changed.
    QHash<QString, QString> m_pageKeys;
    bool m_printing = false;
    // Last, so that it goes first.
    TaskScope m_tasks;
};
