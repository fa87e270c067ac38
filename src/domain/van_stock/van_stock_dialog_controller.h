#pragma once

#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/operators/operator.h"
#include "domain/routes/van_stock_item.h"
#include "domain/van_stock/van_stock_rules.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

class ApiService;
class LoadState;
class RoutePlanningController;

// What the van stock dialog does, without its widgets: which operators with
// a route this week visited the warehouse (ticked), what each loaded, and
// the one pass that writes it all: the ticked operators' stock (empty when
// nothing was typed) and a cleared stock for the others.
class VanStockDialogController : public QObject {
    Q_OBJECT
public:
    // Quantities are read in `locale`, the interface language by default.
    VanStockDialogController(ApiService* api, RoutePlanningController* planning, QObject* parent = nullptr,
                             QLocale locale = QLocale());
    ~VanStockDialogController() override;

    LoadState* loadState() const { return m_loadState; }
    const QList<Category>& categories() const { return m_categories; }
    const QList<Item>& items() const { return m_items; }
    QList<StockGroup> groups() const { return dialogStockGroups(m_categories, m_items); }

    // Categories, then items.
    QCoro::Task<> loadData();

    // The operators of the week, in order, that have a route.
    QList<Operator> getOperatorsWithRoutes() const;

    bool isTicked(const QString& operatorId) const { return m_ticked.contains(operatorId); }
    // A tick waiting for the operator's previous week's stock.
    bool isTickPending(const QString& operatorId) const { return m_pendingTicks.contains(operatorId); }
    // Ticking fills the fields with the operator's previous week's stock
    // (empty fields when it cannot be read); unticking drops them. Nothing
    // happens to an operator whose tick is pending.
    QCoro::Task<> onOperatorChecked(QString operatorId, bool ticked);

    QString text(const QString& operatorId, const QString& itemId) const {
        return m_texts.value(operatorId).value(itemId);
    }
    // Only digits with at most one decimal separator are taken; returns whether it was.
    bool setText(const QString& operatorId, const QString& itemId, const QString& text);

    // Whether Confirm may run now: the catalogue is loaded, no tick waits
    // for its previous week's stock, no confirmation runs, and the week on
    // screen may be written (mayWriteVanStock: the selected week, not past,
    // not loading).
    bool canConfirm() const;
    bool isConfirming() const { return m_confirming; }

    // Writes every listed operator's stock, clears the unticked ones' and
    // reloads the week. True when everything went through; a failure is
    // told through failed() and what was written stays written. Does
    // nothing (false) when it may not run (canConfirm()), and writes nothing
    // while a ticked operator's quantity cannot be read: failed() names it.
    QCoro::Task<bool> onConfirm();

    // The operations above, run for the view and tied to this controller's life.
    void startLoad() { m_tasks.start(loadData()); }
    void startOperatorChecked(const QString& operatorId, bool ticked) {
        m_tasks.start(onOperatorChecked(operatorId, ticked));
    }
    // `done` hears whether the confirmation went through.
    void startConfirm(std::function<void(bool)> done);

Q_SIGNALS:
    // The operator's box or fields changed as a whole (ticked, filled, dropped).
    void operatorChanged(const QString& operatorId);
    void catalogueChanged();
    void failed(const QString& text);
    // canConfirm() or isConfirming() may have changed.
    void confirmableChanged();

private:
    class Confirming;

    static QCoro::Task<> writeAll(QPointer<RoutePlanningController> planning,
                                  QList<QPair<QString, QList<VanStockItem>>> batch, QStringList clears);

    ApiService* m_api;
    QPointer<RoutePlanningController> m_planning;
    LoadState* m_loadState;
    QList<Category> m_categories;
    QList<Item> m_items;
    QLocale m_locale;
    bool m_catalogueLoaded = false;
    bool m_confirming = false;
    QSet<QString> m_ticked;
    QSet<QString> m_pendingTicks;
    QHash<QString, QHash<QString, QString>> m_texts;
    TaskScope m_tasks;
};
