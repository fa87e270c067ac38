#pragma once

#include "domain/refills/refill_history_rules.h"
#include "ui/widgets/record_table_model.h"

#include <QStyledItemDelegate>
#include <functional>

// Draws one machine visit of the details panel as a card: machine icon,
// "{type} — {serial}", the visit time at the right in a monospace face, the
// location, then the items grouped by category with their quantity chips.
class RefillVisitCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Grouping = std::function<QList<RefillItemGroup>(const MachineVisit&)>;

    RefillVisitCardDelegate(const RecordTableModel<MachineVisit>* model, Grouping grouping,
                            QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RecordTableModel<MachineVisit>* m_model;
    Grouping m_grouping;
};
