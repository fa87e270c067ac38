#pragma once

#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/van_stock/picklist.h"
#include "domain/van_stock/van_stock_buffers.h"
#include "domain/van_stock/van_stock_rules.h"
#include "shared/utils/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QLocale>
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
    // Quantities are read in `locale`, the interface language by default.
    VanStockController(ApiService* api, RoutePlanningController* planning, QObject* parent = nullptr,
                       QLocale locale = QLocale());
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

    // Whether a write (save, keep, copy, reset) may start now: the week on
    // screen is the selected one and not past, the week and the catalogue
    // are loaded, and no other write of this screen runs
    // (mayWriteVanStock). Every write below does nothing otherwise.
    bool canWrite() const;
    bool isWriting() const { return m_writing; }
    // Whether the fields of the operator (of every operator with a route for
    // an empty id) differ from the stock the server holds for the route.
    bool hasUnsavedStock(const QString& operatorId) const;

    // A quantity field changed.
    void setQuantityText(const QString& operatorId, const QString& itemId, const QString& text);

    // Writes the operator's fields as the route's stock. "Stock saved" once
    // the server confirmed every quantity; a text that cannot be read is
    // named and nothing is written; else the error notice.
    QCoro::Task<> saveStock(QString operatorId);
    // Before a picklist: saves the fields of the operator (of every operator
    // with a route for an empty id) that differ from the server's stock, one
    // operator after the other. True when the server now holds every field.
    QCoro::Task<bool> saveForPicklist(QString operatorId);
    // Empties the operator's quantities; nothing is written until Save.
    void resetStock(const QString& operatorId);
    // Empties the quantities and saves an empty stock: the operator keeps the
    // previous week's.
    QCoro::Task<> keepPreviousStock(QString operatorId);
    // The operator's stock of the previous week into the route, then into the fields.
    QCoro::Task<> copyFromPreviousWeek(QString operatorId);

    // Loading sheets for the shown week: the operator's, or those of every
    // operator with a route (an empty operator id), from the stock the
    // server holds (the routes' saved stock), never from unsaved fields.
    PicklistDocument picklist(const QString& operatorId) const;

Q_SIGNALS:
    // The operator's buffer was filled afresh: its fields show new quantities.
    void refilled(const QString& operatorId);
    void catalogueChanged();
    void notice(const QString& text, VanStockNotice style);
    // canWrite() or isWriting() may have changed.
    void writableChanged();

private:
    class Writing;

    void syncWithState();
    void publishFailure(const std::exception_ptr& failure);
    // The operators of the shown week with a route: the one asked for, or all.
    QList<Operator> operatorsWithRoutes(const QString& operatorId) const;
    // One save of the operator's fields; true once the server confirmed it.
    QCoro::Task<bool> writeStock(QString operatorId);

    ApiService* m_api;
    QPointer<RoutePlanningController> m_planning;
    LoadState* m_loadState;
    QList<Category> m_categories;
    QList<Item> m_items;
    bool m_catalogueLoaded = false;
    bool m_writing = false;
    VanStockBuffers m_buffers;
    TaskScope m_tasks;
};
