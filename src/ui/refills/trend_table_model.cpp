/*
 * Serves a TrendTable to a table view, read only: column 0 is the row label and column c shows
 * cell c - 1 of that row. setTable() swaps the whole table in a model reset, and the other methods
 * read from the one m_table.
 */
#include "ui/refills/trend_table_model.h"

#include "domain/refills/refill_trends_texts.h"

TrendTableModel::TrendTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TrendTableModel::setTable(TrendTable table) {
    // An equal table causes no reset, so the view keeps its selection and scroll position.
    if (table == m_table)
        return;
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int TrendTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_table.rowLabels.size());
}

int TrendTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant TrendTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return column == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (column == 0)
        return m_table.rowLabels.at(row);
    // Rows missing from `known` count as known. An unknown row shows a dash, while screen readers
    // get the text from notStored().
    if (!m_table.known.value(row, true))
        return role == Qt::DisplayRole ? QStringLiteral("–") : RefillTrendsTexts::notStored();
    return m_table.cells.at(row).value(column - 1);
}

QVariant TrendTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_table.columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_table.columns.at(section);
}
