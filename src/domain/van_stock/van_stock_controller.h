#pragma once

#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/van_stock/picklist.h"
#include "domain/van_stock/van_stock_buffers.h"
#include "domain/van_stock/van_stock_rules.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ApiService;
class LoadState;
class RoutePlanningController;

// How a van stock notice is coloured.
enum class VanStockNotice { success, info, error };

// What the van stock screen does, without its widgets: the catalogue it
// shows, each operator's buffered quantities tied to the operator's route of
// the selected week, and the writes (save, keep the previous stock, copy the
// previous week's), which go through the planning controller. Texts for the
// user leave through notice(); the screen decides how to show them.
class VanStockController : public QObject {
    Q_OBJECT
public:
    VanStockController(ApiService* api, RoutePlanningController* planning, QObject* parent = nullptr);
    ~VanStockController() override;

    RoutePlanningController* planning() const { return m_planning; }
    // The catalogue load: progress, failure.
    LoadState* loadState() const { return m_loadState; }
    const QList<Category>& categories() const { return m_categories; }
    const QList<Item>& items() const { return m_items; }
    const VanStockBuffers& buffers() const { return m_buffers; }

    // Categories and items together.
    QCoro::Task<> loadItems();
    // The week and the catalogue again.
    void refresh();
    // Runs one of the operations above (or a planning load) for the view,
    // tied to this controller's life.
    void start(QCoro::Task<> task) { m_tasks.start(std::move(task)); }

    VanStockStatus status(const QString& operatorId) const;
    // The operator's form, from the catalogue and the operator's quantities.
    QList<StockGroup> groups(const QString& operatorId) const;
    bool showsKeepPreviousNote(const QString& operatorId) const;

    // A quantity field changed.
    void setQuantityText(const QString& operatorId, const QString& itemId, const QString& text);

    // Writes the operator's fields as the route's stock. "Stock saved", or
    // the error notice.
    QCoro::Task<> saveStock(QString operatorId);
    // Empties the operator's quantities; nothing is written until Save.
    void resetStock(const QString& operatorId);
    // Empties the quantities and saves an empty stock: the operator keeps the
    // previous week's.
    QCoro::Task<> keepPreviousStock(QString operatorId);
    // The operator's stock of the previous week into the route, then into the fields.
    QCoro::Task<> copyFromPreviousWeek(QString operatorId);

    // Loading sheets for the shown week: the operator's, or those of every
    // operator with a route (an empty operator id), from the buffered quantities.
    PicklistDocument picklist(const QString& operatorId) const;

Q_SIGNALS:
    // The operator's buffer was filled afresh: its fields show new quantities.
    void refilled(const QString& operatorId);
    void catalogueChanged();
    void notice(const QString& text, VanStockNotice style);

private:
    void syncWithState();
    void publishFailure(const std::exception_ptr& failure);

    ApiService* m_api;
    QPointer<RoutePlanningController> m_planning;
    LoadState* m_loadState;
    QList<Category> m_categories;
    QList<Item> m_items;
    VanStockBuffers m_buffers;
    TaskScope m_tasks;
};
