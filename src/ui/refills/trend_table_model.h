#pragma once

#include "domain/refills/refill_trend_tables.h"

#include <QAbstractTableModel>

// A chart's numbers for its table view: the row label, then one number per
// series. Its columns change with the range's categories, so a new table
// replaces the old one whole; it is never more than a year of weeks.
class TrendTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TrendTableModel(QObject* parent = nullptr);

    void setTable(TrendTable table);
    const TrendTable& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TrendTable m_table;
};
