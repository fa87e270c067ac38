/*
 * Shows grouped items as a flat list in which a heading row is followed by the check boxes of its
 * group. The caller passes the complete state to setGroups, which rebuilds the model from it, and
 * a tick by the user leaves as the toggled signal. The widget keeps no record of held or pending
 * items beyond what the rows show, so the caller has to call setGroups again when either changes.
 */
#include "ui/configuration/machine_type_item_list.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QScrollBar>
#include <QStandardItemModel>

namespace {
// Stored on item rows but not on headings.
constexpr int ItemIdRole = Qt::UserRole + 1;
}

MachineTypeItemList::MachineTypeItemList(QWidget* parent) : QListView(parent), m_model(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("machineTypeItems"));
    setModel(m_model);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setSpacing(2);
    // itemChanged also reports changes made by code, so m_filling mutes it during a rebuild, and
    // rows without a check box are ignored.
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (m_filling || !item->isCheckable())
            return;
        Q_EMIT toggled(item->data(ItemIdRole).toString(), item->checkState() == Qt::Checked);
    });
}

void MachineTypeItemList::setGroups(const QList<ItemGroup>& groups, const QStringList& heldItemIds,
                                    const QSet<QString>& pending) {
    m_filling = true;
    // Clearing the model loses the scroll position, so it is saved here and put back after the
    // refill. The bar limits the value to its range if the list has become shorter.
    const int scroll = verticalScrollBar() != nullptr ? verticalScrollBar()->value() : 0;
    m_model->clear();
    for (const ItemGroup& group : groups) {
        // Counts held items of this group alone. For items a, b and c with b and x held, the
        // heading reads (1/3).
        int held = 0;
        for (const Item& item : group.items)
            held += heldItemIds.contains(item.itemId) ? 1 : 0;
        auto* heading = new QStandardItem(QStringLiteral("%1  %2  (%3/%4)")
                                              .arg(group.category.categoryIcon, group.category.categoryName)
                                              .arg(held)
                                              .arg(group.items.size()));
        heading->setFlags(Qt::ItemIsEnabled);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        heading->setForeground(Theme::primary());
        m_model->appendRow(heading);
        for (const Item& item : group.items) {
            auto* row = new QStandardItem(item.name);
            row->setData(item.itemId, ItemIdRole);
            row->setCheckable(true);
            // The tick follows heldItemIds even for a pending item; being pending only disables
            // the row and adds the icon.
            row->setCheckState(heldItemIds.contains(item.itemId) ? Qt::Checked : Qt::Unchecked);
            if (pending.contains(item.itemId)) {
                row->setEnabled(false);
                row->setIcon(materialIcon(QStringLiteral("hourglass_empty"), Theme::primary(), 24));
            }
            m_model->appendRow(row);
        }
    }
    if (verticalScrollBar() != nullptr)
        verticalScrollBar()->setValue(scroll);
    m_filling = false;
}

// Headings count as rows too, so the first item of the first group is at row 1, not 0.
int MachineTypeItemList::rowOf(const QString& itemId) const {
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row)->data(ItemIdRole).toString() == itemId)
            return row;
    }
    return -1;
}
