#pragma once

#include "domain/configuration/catalogue_pane_controller.h"
#include "domain/configuration/catalogue_rules.h"
#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/configuration/machine_type.h"

#include <QSet>

// The machine types pane: types in the API's order, a name form, and for
// the selected type every item as a check box grouped by category. A box
// adds or removes its item at once; while that request runs the item is
// pending.
class MachineTypesController : public CataloguePaneController {
    Q_OBJECT
public:
    explicit MachineTypesController(ApiService* api, QObject* parent = nullptr);

    const QList<MachineType>& machineTypes() const { return m_types; }
    const QList<Item>& items() const { return m_items; }
    std::optional<MachineType> selectedType() const;
    // Every loaded item with a loaded category, binned ones included.
    QList<ItemGroup> itemGroups() const;
    const QSet<QString>& pendingItems() const { return m_pending; }
    bool isPending(const QString& itemId) const { return m_pending.contains(itemId); }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // A check box changed: add or remove the item, then reload.
    void toggleItem(const QString& itemId, bool ticked);

    // "0 item", "1 item", "3 items".
    static QString itemCountText(int count);

    DeleteQuestion deleteQuestion(const QString& id) const override;
    int count() const override { return int(m_types.size()); }
    QList<CatalogueCard> cards() const override;
    bool isListEmpty() const override { return m_types.isEmpty(); }

protected:
    QCoro::Task<> fetch(LoadState::Load& load) override;
    std::optional<QString> validate(SaveMode mode) const override;
    QCoro::Task<> sendCreate() override;
    QCoro::Task<> sendUpdate(QString id) override;
    QCoro::Task<> sendDelete(QString id) override;
    QString savedNotice(SaveMode mode) const override;
    QString deletedNotice() const override;
    void fillForm(const QString& id) override;
    void resetForm() override;
    void afterSaved(SaveMode mode) override;

private:
    QCoro::Task<> toggleTask(QString typeId, QString itemId, bool ticked);
    const MachineType* find(const QString& id) const;

    QList<MachineType> m_types;
    QList<Item> m_items;
    QList<Category> m_categories;
    QSet<QString> m_pending;
    QString m_name;
};
