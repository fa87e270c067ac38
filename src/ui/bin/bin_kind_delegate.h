#pragma once

#include "ui/widgets/record_table_model.h"

#include <QStyledItemDelegate>
#include <functional>

// One entry of the bin's kind list: the kind, its icon and how many of its
// records are binned.
struct BinKindEntry {
    QString key;
    QString icon;
    int count = 0;
};

// The material icon of a kind in the kind list.
QString binKindIcon(const QString& kindKey);

// Draws a kind entry: icon, label and, when the kind has records, a count
// badge; the selected entry is tinted and its label bold.
class BinKindDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    BinKindDelegate(const RecordTableModel<BinKindEntry>* model, std::function<int()> selectedRow,
                    QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RecordTableModel<BinKindEntry>* m_model;
    std::function<int()> m_selectedRow;
};
