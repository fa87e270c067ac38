#pragma once

#include "domain/operators/operator.h"
#include "domain/route_planning/visit_day_load.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

// The visit-day grid as a table: one row per operator, its name, Monday ...
// Sunday, then the week's total. A screen reader hears each count with its
// marks ("5 visits, busiest day, more than half above average"), which the
// eye sees as bold and a tinted cell.
class VisitDayLoadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int nameColumn = 0;
    static constexpr int firstDayColumn = 1;
    static constexpr int totalColumn = 8;
    // True on the busiest day of the row; "heavy" on days well above average.
    static constexpr int BusiestRole = Qt::UserRole + 1;
    static constexpr int HeavyRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    // Rows change only where the operators do; the counts change in place.
    void setLoad(const QList<Operator>& operators, const QList<QColor>& colors, const VisitDayLoad& load);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "5 visits, busiest day": what a screen reader says for one count.
    static QString spokenCount(int visits, bool busiest, bool heavy);

private:
    struct Row {
        Operator op;
        QColor color;
        OperatorDayLoad load;
    };
    QList<Row> m_rows;
};
