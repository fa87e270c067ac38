#include "ui/route_planning/attribution_table_model.h"

#include "domain/l10n/app_localizations.h"
#include "domain/route_planning/operator_colors.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

namespace {
QIcon dot(const QColor& color) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(pixmap);
}
} // namespace

AttributionTableModel::AttributionTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void AttributionTableModel::setState(const std::optional<PlanningState>& state,
                                     const PendingChanges& pending) {
    beginResetModel();
    m_state = state;
    m_rows = state ? attributionRows(*state, pending) : QList<AttributionRow>{};
    m_colors.clear();
    m_dots.clear();
    if (state) {
        for (const Operator& op : state->operators()) {
            m_colors.append(operatorColor(state->operators(), op.employeeId));
            m_dots.append(dot(m_colors.last()));
        }
    }
    endResetModel();
}

void AttributionTableModel::setPendingChanges(const PendingChanges& pending) {
    if (!m_state)
        return;
    m_rows = attributionRows(*m_state, pending);
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void AttributionTableModel::setSelectedClientId(const QString& clientId) {
    const int before = rowOfClient(m_selectedClientId);
    m_selectedClientId = clientId;
    const int after = rowOfClient(clientId);
    for (int row : {before, after})
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {SelectedRole});
}

int AttributionTableModel::rowOfClient(const QString& clientId) const {
    if (clientId.isEmpty())
        return -1;
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).client.clientId == clientId)
            return row;
    return -1;
}

QString AttributionTableModel::clientIdAt(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).client.clientId : QString();
}

QString AttributionTableModel::operatorIdAt(int column) const {
    const int position = column - firstOperatorColumn;
    if (!m_state || position < 0 || position >= m_state->operators().size())
        return {};
    return m_state->operators().at(position).employeeId;
}

int AttributionTableModel::columnOfOperator(int operatorIndex) const {
    if (!m_state || operatorIndex < 0 || operatorIndex >= m_state->operators().size())
        return -1;
    return firstOperatorColumn + operatorIndex;
}

int AttributionTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AttributionTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_state)
        return 0;
    return firstOperatorColumn + int(m_state->operators().size());
}

QVariant AttributionTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AttributionRow& row = m_rows.at(index.row());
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
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == clientColumn)
        return role == Qt::DisplayRole ? QVariant(QCoreApplication::translate("AttributionTable", "Client"))
                                       : QVariant();
    if (section == machinesColumn)
        return role == Qt::DisplayRole ? QVariant(QCoreApplication::translate("AttributionTable", "Machines"))
                                       : QVariant();
    const int position = section - firstOperatorColumn;
    switch (role) {
    case Qt::DisplayRole:
        return m_state->operators().at(position).name;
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
