#pragma once

#include "domain/configuration/catalogue_rules.h"

#include <QListView>
#include <QSet>
#include <QStringList>

class QStandardItemModel;

// The items of the catalogue as check boxes under their category headings
// ("☕ Coffees (2/5)"), ticked for the items the machine type holds. A
// pending item's box is disabled and shows an hourglass while its request runs.
class MachineTypeItemList : public QListView {
    Q_OBJECT
public:
    explicit MachineTypeItemList(QWidget* parent = nullptr);

    void setGroups(const QList<ItemGroup>& groups, const QStringList& heldItemIds, const QSet<QString>& pending);
    // The row of an item's check box, -1 for none.
    int rowOf(const QString& itemId) const;
    QStandardItemModel* itemModel() const { return m_model; }

Q_SIGNALS:
    void toggled(const QString& itemId, bool ticked);

private:
    QStandardItemModel* m_model;
    bool m_filling = false;
};
