/*
 * Turns the computed visit load into table rows and answers the view's questions about them.
 * setLoad() joins operators, colours and loads by position into m_rows, which data() and the
 * counts then read. It also picks the notification: a data change when the operators are the same,
 * or a removal followed by an insertion when they differ. data() serves the same marks as looks
 * for the eye, as spoken text and as custom roles.
 */
#include "ui/route_planning/visit_day_load_model.h"

#include "domain/l10n/app_localizations.h"
#include "ui/route_planning/operator_disc.h"
#include "ui/theme/theme.h"

#include <QFont>
#include <QPixmap>

void VisitDayLoadModel::setLoad(const QList<Operator>& operators, const QList<QColor>& colors,
                                const VisitDayLoad& load) {
    QList<Row> rows;
    // value(i) gives a default colour or load if either list is shorter than the operators.
    for (int i = 0; i < operators.size(); ++i)
        rows.append({operators[i], colors.value(i), load.operators.value(i)});
    bool sameOperators = rows.size() == m_rows.size();
    // Compares position by position, so a new order counts as a change. Testing sameOperators in
    // the condition stops at the first difference and avoids reading m_rows when the sizes differ.
    for (int i = 0; sameOperators && i < rows.size(); ++i)
        sameOperators = rows[i].op == m_rows[i].op;
    if (sameOperators) {
        m_rows = std::move(rows);
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, totalColumn));
        return;
    }
    // Each half is skipped when empty, since its last row would be -1, which is no valid range.
    // Three old rows are removed as 0 to 2.
    if (!m_rows.isEmpty()) {
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    if (!rows.isEmpty()) {
        beginInsertRows({}, 0, int(rows.size()) - 1);
        m_rows = std::move(rows);
        endInsertRows();
    }
}

int VisitDayLoadModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int VisitDayLoadModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : totalColumn + 1;
}

QString VisitDayLoadModel::spokenCount(int visits, bool busiest, bool heavy) {
    QString text = tr("%n visit(s)", nullptr, visits);
    if (busiest)
        text = tr("%1, busiest day").arg(text);
    if (heavy)
        text = tr("%1, more than half above average").arg(text);
    return text;
}

QVariant VisitDayLoadModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    const int column = index.column();
    if (column == nameColumn) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.op.name;
        case Qt::DecorationRole:
            return operatorDisc(row.color);
        default:
            return {};
        }
    }
    const bool isDay = column >= firstDayColumn && column < totalColumn;
    const int day = column - firstDayColumn;
    const int visits = isDay ? row.load.visits[size_t(day)] : row.load.total();
    const bool busiest = isDay && row.load.busiestDay == day;
    // Columns 1 to 7 become days 0 to 6. The total column would give day 7, past the last weekday,
    // so isDay has to be tested before the array is read.
    const bool heavy = isDay && row.load.heavy[size_t(day)];
    switch (role) {
    case Qt::DisplayRole:
        return visits;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return isDay ? spokenCount(visits, busiest, heavy) : tr("%n visit(s) this week", nullptr, visits);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        // The total is bold in each row, apart from the busiest day.
        if (busiest || !isDay) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        if (heavy)
            return Theme::heavyLoad();
        return {};
    case BusiestRole:
        return busiest;
    case HeavyRole:
        return heavy;
    default:
        return {};
    }
}

QVariant VisitDayLoadModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    if (section == nameColumn)
        return tr("Operator");
    if (section == totalColumn)
        return tr("Total");
    return AppLocalizations::weekdayNames().value(section - firstDayColumn);
}
