#pragma once

#include "ui/widgets/keyed_table_model.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <concepts>
#include <functional>
#include <utility>

// The role a RecordFilterProxy sorts by: each column's sort key.
inline constexpr int RecordSortRole = Qt::UserRole + 1;
// The row's position in the record list, so a view can find its record.
inline constexpr int RecordRowRole = Qt::UserRole + 2;
// The record's key (its id) in a model given one; how a view names the
// record a click or a key acts on, whatever row it has moved to.
inline constexpr int RecordKeyRole = Qt::UserRole + 3;

// One column of a record table: its header and what each role shows for a
// record. Only `display` is required; the sort key defaults to the display value.
template <typename T> struct RecordColumn {
    using Value = std::function<QVariant(const T&)>;
    using Text = std::function<QString(const T&)>;

    // A constructor rather than default member initialisers: g++ 12 fails on
    // those in this template.
    RecordColumn(QString header, Value display, Value decoration = nullptr, Text toolTip = nullptr,
                 Value sortKey = nullptr)
        : header(std::move(header)), display(std::move(display)), decoration(std::move(decoration)),
          toolTip(std::move(toolTip)), sortKey(std::move(sortKey)) {}

    QString header;
    Value display;
    Value decoration;
    Text toolTip;
    Value sortKey;
};

// A read-only table over a list of records, described by a column table, so
// a list screen states its columns once and keeps every rule elsewhere.
//
// Given a key (the record's id), replacing the list applies the difference
// by key: rows of records gone are removed, new ones inserted, the others
// kept with their persistent indexes (selection, current row) and told to
// redraw when they changed. A view over it keeps its place over a reload.
// Without a key, replacing the list resets the model.
template <typename T> class RecordTableModel : public KeyedTableModel {
public:
    using Key = std::function<QString(const T&)>;

    explicit RecordTableModel(QList<RecordColumn<T>> columns, QObject* parent = nullptr, Key key = nullptr)
        : KeyedTableModel(parent), m_columns(std::move(columns)), m_key(std::move(key)) {}

    void setRecords(QList<T> records) {
        m_sortKeys.clear();
        QStringList before;
        QStringList after;
        if (m_key && !m_records.isEmpty() && !records.isEmpty()) {
            before = keysOf(m_records);
            after = keysOf(records);
        }
        // The same records again, in the same order (a refresh): only their
        // values may have changed, and no key needs looking up.
        if (!before.isEmpty() && before == after) {
            m_records = std::move(records);
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            return;
        }
        if (before.isEmpty() || !keysAreUnique(before) || !keysAreUnique(after)) {
            beginResetModel();
            m_records = std::move(records);
            endResetModel();
            return;
        }
        const bool moved =
            moveRowsByKey(before, after,
                          // A proxy sorts again at each step: the cached keys go with the rows.
                          {[this](int first, int count) {
                               m_records.remove(first, count);
                               m_sortKeys.clear();
                           },
                           [this](const QList<int>& order) {
                               m_sortKeys.clear();
                               QList<T> reordered;
                               reordered.reserve(order.size());
                               for (int row : order)
                                   reordered.append(std::move(m_records[row]));
                               m_records = std::move(reordered);
                           },
                           // One pass per run: inserting row by row shifted the
                           // whole tail once per row (a search widened from
                           // 1,000 to 11,000 machines moved 10⁸ records).
                           [this, &records](int first, int count) {
                               QList<T> grown;
                               grown.reserve(m_records.size() + count);
                               for (int row = 0; row < first; ++row)
                                   grown.append(std::move(m_records[row]));
                               for (int row = first; row < first + count; ++row)
                                   grown.append(records.at(row));
                               for (qsizetype row = first; row < m_records.size(); ++row)
                                   grown.append(std::move(m_records[row]));
                               m_records = std::move(grown);
                               m_sortKeys.clear();
                           }});
        if (!moved) {
            beginResetModel();
            m_records = std::move(records);
            endResetModel();
            return;
        }
        redrawChanged(records);
    }
    const QList<T>& records() const { return m_records; }
    // The record of a row of this model (not of a proxy over it).
    const T& record(int row) const { return m_records.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_records.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const T& record = m_records.at(index.row());
        const RecordColumn<T>& column = m_columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return column.display ? column.display(record) : QVariant();
        case Qt::DecorationRole:
            return column.decoration ? column.decoration(record) : QVariant();
        case Qt::ToolTipRole:
            return column.toolTip ? QVariant(column.toolTip(record)) : QVariant();
        case RecordSortRole:
            return sortKey(index.row(), index.column());
        case RecordRowRole:
            return index.row();
        case RecordKeyRole:
            return m_key ? QVariant(m_key(record)) : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= m_columns.size())
            return {};
        return m_columns.at(section).header;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

    // A row's key in a column, worked out once per list: a proxy sorting ten
    // thousand rows asks for it hundreds of thousands of times.
    const QVariant& sortKey(int row, int column) const {
        if (m_sortKeys.size() != m_columns.size())
            m_sortKeys = QList<QList<QVariant>>(m_columns.size());
        QList<QVariant>& keys = m_sortKeys[column];
        if (keys.size() != m_records.size()) {
            const RecordColumn<T>& described = m_columns.at(column);
            keys.clear();
            keys.reserve(m_records.size());
            for (const T& record : m_records)
                keys.append(described.sortKey   ? described.sortKey(record)
                            : described.display ? described.display(record)
                                                : QVariant());
        }
        return keys.at(row);
    }

private:
    QStringList keysOf(const QList<T>& records) const {
        QStringList keys;
        keys.reserve(records.size());
        for (const T& record : records)
            keys.append(m_key(record));
        return keys;
    }

    // Rows now line up with `records`: the ones that changed take their new
    // value and redraw; without a comparison every row may have changed.
    void redrawChanged(const QList<T>& records) {
        qsizetype changedFirst = -1;
        for (qsizetype row = 0; row <= m_records.size(); ++row) {
            bool changed = false;
            if (row < m_records.size()) {
                if constexpr (std::equality_comparable<T>)
                    changed = !(m_records.at(row) == records.at(row));
                else
                    changed = true;
                if (changed) {
                    m_records[row] = records.at(row);
                    m_sortKeys.clear();
                }
            }
            if (changed && changedFirst < 0)
                changedFirst = row;
            if (!changed && changedFirst >= 0) {
                Q_EMIT dataChanged(index(int(changedFirst), 0), index(int(row - 1), columnCount() - 1));
                changedFirst = -1;
            }
        }
    }

    QList<RecordColumn<T>> m_columns;
    Key m_key;
    QList<T> m_records;
    mutable QList<QList<QVariant>> m_sortKeys; // per column, per row; empty until a sort asks
};

// Filters and sorts a RecordTableModel<T>. Which records show is decided by
// the domain's filter function, handed in as a predicate, so the rule lives
// in one place that tests call directly; the proxy only applies it.
template <typename T> class RecordFilterProxy : public QSortFilterProxyModel {
public:
    using Predicate = std::function<bool(const T&)>;

    explicit RecordFilterProxy(RecordTableModel<T>* source, QObject* parent = nullptr)
        : QSortFilterProxyModel(parent), m_source(source) {
        setSourceModel(source);
        setSortRole(RecordSortRole);
    }

    // No predicate shows every record.
    void setPredicate(Predicate predicate) {
        m_predicate = std::move(predicate);
        invalidateFilter();
    }
    // The predicate's inputs (search text, zone filter…) changed.
    void refilter() { invalidateFilter(); }

    // The record shown at a row of this proxy.
    const T& record(int row) const { return m_source->record(mapToSource(index(row, 0)).row()); }

protected:
    // The model's cached keys, compared as the base class would compare
    // them, without a QVariant built for each of the n log n comparisons.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const QVariant& a = m_source->sortKey(left.row(), left.column());
        const QVariant& b = m_source->sortKey(right.row(), right.column());
        if (sortRole() == RecordSortRole && !isSortLocaleAware() && a.typeId() == QMetaType::QString &&
            b.typeId() == QMetaType::QString)
            return QString::compare(*static_cast<const QString*>(a.constData()),
                                    *static_cast<const QString*>(b.constData()), sortCaseSensitivity()) < 0;
        return QSortFilterProxyModel::lessThan(left, right);
    }

    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
        if (sourceParent.isValid())
            return false;
        return !m_predicate || m_predicate(m_source->record(sourceRow));
    }

private:
    RecordTableModel<T>* m_source;
    Predicate m_predicate;
};
