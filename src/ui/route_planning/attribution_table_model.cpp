/*
 * Serves a table of clients against operators for one week, with the pending changes counted in.
 * Rows are kept once in source order; the order shown is a list of source indexes worked out from
 * the query, with an inverse list to find a client on screen. A new state rebuilds the rows, a new
 * query changes just the order, and new pending changes recompute just the rows they touch. Where
 * it can, a change of order is told as row removals, moves and insertions matched by client id, so
 * that views keep their current cell; otherwise the model resets.
 */
#include "ui/route_planning/attribution_table_model.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/operator_colors.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <algorithm>

namespace {
// The operator's colour with its initials: colours repeat past the
// palette's size, initials tell those operators apart.
QIcon dot(const QColor& color, const QString& initials) {
    // In logical pixels: the pixmap is 40 x 40 with a ratio of 2, so it stays sharp on dense
    // screens while the painting below uses coordinates from 0 to 20.
    constexpr int size = 20;
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QFont font = painter.font();
    // Two or more letters take the smaller size so that they fit the circle.
    font.setPixelSize(initials.size() > 1 ? 8 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, initials);
    return QIcon(pixmap);
}
} // namespace

AttributionTableModel::AttributionTableModel(QObject* parent) : KeyedTableModel(parent) {}

namespace {
// Order counts: an operator's column is its position in this list, so equal lists mean that the
// columns still stand for the same operators.
QStringList operatorIdsOf(const std::optional<PlanningState>& state) {
    QStringList ids;
    if (state)
        for (const Operator& op : state->operators())
            ids.append(op.employeeId);
    return ids;
}
} // namespace

// Takes over a new state in one of two ways. When keyed, the rows are rebuilt silently and
// moveToOrder then tells the views how the old ones moved; otherwise the whole rebuild sits
// between beginResetModel and endResetModel. No state leaves an empty table.
void AttributionTableModel::setState(const std::optional<PlanningState>& state,
                                     const PendingChanges& pending) {
    // The same week again with the same operator columns (a save, a
    // refresh): the rows follow by client, so the table keeps its current
    // row, selection and scroll. Another week is laid out afresh.
    const bool keyed = m_state && state && !m_order.isEmpty() && m_state->year() == state->year() &&
                       m_state->weekNumber() == state->weekNumber() &&
                       operatorIdsOf(m_state) == operatorIdsOf(state);
    // Taken as ids before the rows are rebuilt, because the source indexes in m_order may mean
    // other clients afterwards.
    const QStringList before = keyed ? shownClientIds() : QStringList();
    if (!keyed)
        beginResetModel();
    // Another week brings the same clients again: a search text is folded
    // anew only for a client whose name or address changed.
    const QList<AttributionRow> previousRows = std::move(m_rows);
    const QList<QString> previousTexts = std::move(m_searchTexts);
    const QHash<QString, int> previousRowOf = std::move(m_rowOfClientId);
    m_state = state;
    m_pending = pending;
    m_rows = state ? attributionRows(*state, pending) : QList<AttributionRow>{};
    m_rowOfSerial.clear();
    m_rowOfClientId.clear();
    m_searchTexts.clear();
    m_searchTexts.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row) {
        const Client& client = m_rows.at(row).client;
        m_rowOfClientId.insert(client.clientId, row);
        const auto known = previousRowOf.constFind(client.clientId);
        const bool same = known != previousRowOf.cend() && *known < previousTexts.size() &&
                          previousRows.at(*known).client.name == client.name &&
                          previousRows.at(*known).client.address == client.address;
        // One text is appended per row, so m_searchTexts stays parallel to m_rows, as queriedOrder
        // needs.
        m_searchTexts.append(same ? previousTexts.at(*known) : attributionSearchText(client));
        // Lets setPendingChanges get from a machine to its row. Without a state there are no rows,
        // so the empty optional is not read here.
        for (const QString& serial : state->machineSerialsOfClient(client.clientId))
            m_rowOfSerial.insert(serial, row);
    }
    // Both lists run parallel to the operators and are indexed by column minus
    // firstOperatorColumn.
    m_colors.clear();
    m_dots.clear();
    if (state) {
        for (const Operator& op : state->operators()) {
            m_colors.append(operatorColor(state->operators(), op.employeeId));
            m_dots.append(dot(m_colors.last(), operatorInitials(op.name)));
        }
    }
    // The order has to be ready before endResetModel, when the views ask for the rows.
    if (!keyed) {
        applyQuery();
        endResetModel();
        return;
    }
    moveToOrder(before, queriedOrder());
    // Counts, names and marks may differ in rows that did not move, so the whole table is
    // repainted. With no rows there is no valid corner index to give.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // The operator ids are the same as before, but a name may have changed.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// A query equal to the current one does nothing. With no state or no rows shown there is no
// position to keep, so a plain reset is enough; otherwise the rows move by client id.
void AttributionTableModel::setQuery(const AttributionQuery& query) {
    if (query == m_query)
        return;
    m_query = query;
    if (!m_state || m_order.isEmpty()) {
        beginResetModel();
        applyQuery();
        endResetModel();
        return;
    }
    moveToOrder(shownClientIds(), queriedOrder());
}

// m_order must hold no -1 here, which is so except while moveToOrder is at work.
QStringList AttributionTableModel::shownClientIds() const {
    QStringList ids;
    ids.reserve(m_order.size());
    for (int source : m_order)
        ids.append(m_rows.at(source).client.clientId);
    return ids;
}

QList<int> AttributionTableModel::queriedOrder() const {
    return m_state ? attributionOrder(m_rows, m_searchTexts, m_state->operators(), m_query) : QList<int>{};
}

// From the clients shown now (`before`, ids) to `order` (indexes into the
// current rows) by client id; the rows between the steps point at the
// current rows, or nowhere for a client that left them.
void AttributionTableModel::moveToOrder(const QStringList& before, const QList<int>& order) {
    QStringList after;
    after.reserve(order.size());
    for (int source : order)
        after.append(m_rows.at(source).client.clientId);
    // Rewrites the shown rows in the current source numbering without changing their count, which
    // the views still go by. If A, B, C were shown and the new rows are A = 0 and C = 1, m_order
    // becomes 0, -1, 1 until B is removed.
    m_order.clear();
    m_order.reserve(before.size());
    for (const QString& clientId : before)
        m_order.append(m_rowOfClientId.value(clientId, -1));
    // The callbacks keep m_order in step as rows are removed, reordered and inserted. A
    // permutation lists old rows by new place: m_order 5, 6, 7 with 2, 0, 1 gives 7, 5, 6. An
    // inserted run is copied from the same positions of the final order, so the rows before it
    // must already be in place.
    const bool moved = moveRowsByKey(before, after,
                                     {[this](int first, int count) { m_order.remove(first, count); },
                                      [this](const QList<int>& permutation) {
                                          QList<int> reordered;
                                          reordered.reserve(permutation.size());
                                          for (int row : permutation)
                                              reordered.append(m_order.at(row));
                                          m_order = std::move(reordered);
                                      },
                                      // The run in one shift of the tail, not one per row.
                                      [this, &order](int first, int count) {
                                          m_order.insert(first, count, -1);
                                          std::copy(order.cbegin() + first, order.cbegin() + first + count,
                                                    m_order.begin() + first);
                                      }});
    if (!moved) {
        // Too many runs to move one by one (a search): laid out again.
        beginResetModel();
        m_order = order;
        updateShownRows();
        endResetModel();
        return;
    }
    // The inverse list follows after the last step, so code called during the moves has to go by
    // m_order.
    updateShownRows();
}

// Emits nothing itself: its callers hold it between beginResetModel and endResetModel.
void AttributionTableModel::applyQuery() {
    m_order = queriedOrder();
    updateShownRows();
}

// Inverts m_order, from source row to shown row. With four rows and m_order 2, 0 the result is 1,
// -1, 0, -1, where -1 marks a row that the query leaves out.
void AttributionTableModel::updateShownRows() {
    m_shownRowOf.fill(-1, m_rows.size());
    for (int shown = 0; shown < m_order.size(); ++shown)
        m_shownRowOf[m_order.at(shown)] = shown;
}

// Reached from the views on a header click. Sorting is part of the query, so the rest of the query
// stays as it is and setQuery does the moving. A cleared sort mark arrives as column -1, has no
// operator and ends in the branch for no sort.
void AttributionTableModel::sort(int column, Qt::SortOrder order) {
    AttributionQuery query = m_query;
    query.descending = order == Qt::DescendingOrder;
    query.sortOperatorId.clear();
    if (column == clientColumn)
        query.sortKey = AttributionQuery::SortKey::client;
    else if (column == machinesColumn)
        query.sortKey = AttributionQuery::SortKey::machines;
    else if (!operatorIdAt(column).isEmpty()) {
        query.sortKey = AttributionQuery::SortKey::operatorCount;
        query.sortOperatorId = operatorIdAt(column);
    } else
        query.sortKey = AttributionQuery::SortKey::none;
    setQuery(query);
}

// Changes no rows or columns of the model; the signal makes the grid ask isColumnShown again.
void AttributionTableModel::setShownOperatorIds(const QSet<QString>& operatorIds) {
    if (operatorIds == m_shownOperatorIds)
        return;
    m_shownOperatorIds = operatorIds;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// A column without an operator, such as client or machines, is shown whatever the filter.
bool AttributionTableModel::isColumnShown(int column) const {
    const QString op = operatorIdAt(column);
    return op.isEmpty() || m_shownOperatorIds.isEmpty() || m_shownOperatorIds.contains(op);
}

// Finds the rows whose pending assignments differ and recomputes those. They keep their place even
// when the count sorted by changes; a new order comes with the next setState or a changed query.
void AttributionTableModel::setPendingChanges(const PendingChanges& pending) {
    if (!m_state) {
        m_pending = pending;
        return;
    }
    QSet<int> touched;
    const auto compare = [&](const QList<QString>& serials) {
        // A machine without a row is skipped, since a pending change may name one that the state
        // shown does not have.
        for (const QString& serial : serials)
            if (m_pending.value(serial) != pending.value(serial))
                if (const int row = m_rowOfSerial.value(serial, -1); row >= 0)
                    touched.insert(row);
    };
    // Both sides are needed: a change taken back is found in the old list alone, a new one in the
    // new list alone.
    compare(m_pending.serialNumbers());
    compare(pending.serialNumbers());
    m_pending = pending;
    for (const int row : touched) {
        // m_pending is already the new one here. A row that the query leaves out is updated too,
        // without a signal, so it is right when it shows again.
        m_rows[row] = attributionRow(*m_state, m_pending, m_rows.at(row).client);
        if (const int shown = m_shownRowOf.value(row, -1); shown >= 0)
            Q_EMIT dataChanged(index(shown, 0), index(shown, columnCount() - 1));
    }
}

// The old row is looked up before the id changes, so that its mark is cleared as the new one is
// drawn. A row of -1, for no client or one not shown, is left out.
void AttributionTableModel::setSelectedClientId(const QString& clientId) {
    const int before = rowOfClient(m_selectedClientId);
    m_selectedClientId = clientId;
    const int after = rowOfClient(clientId);
    for (int row : {before, after})
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {SelectedRole});
}

// Goes from id to source row to shown row. A miss at either step gives -1, since value() returns
// its default for an index out of range.
int AttributionTableModel::rowOfClient(const QString& clientId) const {
    if (clientId.isEmpty())
        return -1;
    return m_shownRowOf.value(m_rowOfClientId.value(clientId, -1), -1);
}

// Accepts rows out of range, such as -1 from an invalid index, and gives an empty id for them, as
// for the row of a client that has left.
QString AttributionTableModel::clientIdAt(int row) const {
    return row >= 0 && row < m_order.size() && m_order.at(row) >= 0
               ? m_rows.at(m_order.at(row)).client.clientId
               : QString();
}

// Empty for a column that is not an operator's, which sort and isColumnShown use to tell the two
// kinds apart.
QString AttributionTableModel::operatorIdAt(int column) const {
    const int position = column - firstOperatorColumn;
    if (!m_state || position < 0 || position >= m_state->operators().size())
        return {};
    return m_state->operators().at(position).employeeId;
}

// Finds hidden columns too, unlike columnOfOperator.
int AttributionTableModel::columnOfOperatorId(const QString& operatorId) const {
    if (!m_state)
        return -1;
    for (int position = 0; position < m_state->operators().size(); ++position)
        if (m_state->operators().at(position).employeeId == operatorId)
            return firstOperatorColumn + position;
    return -1;
}

// Numbers the shown operators alone, as the digit keys need. With operators A, B and C and B
// hidden, index 0 is A's column, 1 is C's and 2 gives -1. The && keeps a hidden column from
// raising the count.
int AttributionTableModel::columnOfOperator(int operatorIndex) const {
    if (!m_state || operatorIndex < 0)
        return -1;
    int seen = 0;
    for (int position = 0; position < m_state->operators().size(); ++position) {
        const int column = firstOperatorColumn + position;
        if (isColumnShown(column) && seen++ == operatorIndex)
            return column;
    }
    return -1;
}

int AttributionTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_order.size());
}

// No state means no columns, so data() and headerData() turn a request away before they would read
// the missing state.
int AttributionTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_state)
        return 0;
    return firstOperatorColumn + int(m_state->operators().size());
}

QVariant AttributionTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int source = m_order.at(index.row());
    // Between the steps of a reload, a row of a client that left the week.
    if (source < 0)
        return {};
    const AttributionRow& row = m_rows.at(source);
    // This role and the next describe the row, so they are answered before the column is looked
    // at.
    if (role == ClientIdRole)
        return row.client.clientId;
    if (role == SelectedRole)
        return !m_selectedClientId.isEmpty() && row.client.clientId == m_selectedClientId;
    if (index.column() == clientColumn)
        return clientData(row, role);
    if (index.column() == machinesColumn) {
        if (role == Qt::DisplayRole)
            return row.client.machineCount;
        if (role == Qt::AccessibleTextRole)
            return QString::number(row.client.machineCount);
        return {};
    }
    return operatorData(row, index.column() - firstOperatorColumn, role);
}

QVariant AttributionTableModel::clientData(const AttributionRow& row, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return row.client.isDeleted() ? row.client.name + QLatin1Char(' ') + AppLocalizations::deletedSuffix()
                                      : row.client.name;
    case Qt::AccessibleTextRole: {
        // The icons' meanings, read after the name.
        QStringList parts{clientData(row, Qt::DisplayRole).toString()};
        if (row.multiOperator)
            parts << QStringLiteral("Client multi-opérateur");
        if (row.unassigned)
            parts << QCoreApplication::translate("AttributionTable", "Unassigned");
        if (row.withoutCoordinates)
            parts << QCoreApplication::translate("AttributionTable", "No GPS coordinates");
        return parts.join(QStringLiteral(", "));
    }
    case MultiOperatorRole:
        return row.multiOperator;
    case UnassignedRole:
        return row.unassigned;
    case WithoutCoordinatesRole:
        return row.withoutCoordinates;
    case DeletedRole:
        return row.client.isDeleted();
    default:
        return {};
    }
}

// operatorIndex comes from an index that data() has checked, so it lies within the operators. A
// count of 0 displays as a dash, while CountRole keeps the number.
QVariant AttributionTableModel::operatorData(const AttributionRow& row, int operatorIndex, int role) const {
    switch (role) {
    case Qt::DisplayRole: {
        const int count = row.count(operatorIndex);
        return count == 0 ? QVariant(QStringLiteral("-")) : QVariant(count);
    }
    case Qt::AccessibleTextRole: {
        const int count = row.count(operatorIndex);
        const QString value = count == 0 ? QStringLiteral("-") : QString::number(count);
        return row.isPending(operatorIndex)
                   ? value + QStringLiteral(", ") + QCoreApplication::translate("AttributionTable", "unsaved")
                   : value;
    }
    case OperatorIdRole:
        return m_state->operators().at(operatorIndex).employeeId;
    case CountRole:
        return row.count(operatorIndex);
    case PendingRole:
        return row.isPending(operatorIndex);
    case ColorRole:
        return m_colors.value(operatorIndex);
    default:
        return {};
    }
}

QVariant AttributionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Without a state columnCount() is 0 and this returns, so the operator branches below can read
    // m_state.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == clientColumn)
        return role == Qt::DisplayRole ? QVariant(QCoreApplication::translate("AttributionTable", "Client"))
                                       : QVariant();
    if (section == machinesColumn) {
        // The first click on this header sorts from the largest number down.
        if (role == Qt::InitialSortOrderRole)
            return int(Qt::DescendingOrder);
        return role == Qt::DisplayRole ? QVariant(QCoreApplication::translate("AttributionTable", "Machines"))
                                       : QVariant();
    }
    const int position = section - firstOperatorColumn;
    switch (role) {
    case Qt::DisplayRole:
        // The header's painting splits this text at line breaks and shortens the lines separately;
        // the tooltip gives the name whole.
        return twoLineName(m_state->operators().at(position).name);
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return m_state->operators().at(position).name;
    case Qt::InitialSortOrderRole:
        // Who serves the most first.
        return int(Qt::DescendingOrder);
    case Qt::DecorationRole:
        return m_dots.value(position);
    case OperatorIdRole:
        return m_state->operators().at(position).employeeId;
    case ColorRole:
        return m_colors.value(position);
    default:
        return {};
    }
}
