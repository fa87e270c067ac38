#pragma once

#include "domain/refills/refill_history_rows.h"
#include "ui/widgets/record_table_model.h"

#include <QStyledItemDelegate>
#include <functional>

// Draws the lines of the history's left panel: operator headers, day lines
// with their ratio chip, client rows (chip and chevron; the selected one
// raised and tinted) and the grey "No visits" lines.
class RefillHistoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using IsSelected = std::function<bool(const RefillHistoryRow&)>;

    RefillHistoryRowDelegate(const RecordTableModel<RefillHistoryRow>* model, IsSelected isSelected,
                             QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RecordTableModel<RefillHistoryRow>* m_model;
    IsSelected m_isSelected;
};
