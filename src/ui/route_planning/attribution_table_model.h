#pragma once

#include "domain/route_planning/attribution_rows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <optional>

// The attribution table's cells: one row per client (without deleted ones in
// creation mode), the columns "Client", "Machines", then one per operator.
// It holds the rows computed from the snapshot and the pending changes; an
// assignment recomputes them and repaints, never rebuilds the views.
class AttributionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ClientIdRole = Qt::UserRole + 1,
        OperatorIdRole, // operator columns; the header's too
        CountRole,      // int: machines of the client the operator serves
        PendingRole,    // bool: a pending change sends one of them there
        ColorRole,      // QColor: the operator's colour
        MultiOperatorRole,
        UnassignedRole,
        WithoutCoordinatesRole,
        DeletedRole,
        SelectedRole, // the row of the selected client
    };
    static constexpr int clientColumn = 0;
    static constexpr int machinesColumn = 1;
    static constexpr int firstOperatorColumn = 2;

    explicit AttributionTableModel(QObject* parent = nullptr);

    // A new snapshot: the rows and columns are laid out again.
    void setState(const std::optional<PlanningState>& state, const PendingChanges& pending);
    // The same snapshot seen through other pending changes: cells repaint.
    void setPendingChanges(const PendingChanges& pending);
    void setSelectedClientId(const QString& clientId);

    int rowOfClient(const QString& clientId) const;
    QString clientIdAt(int row) const;
    // "" outside the operator columns.
    QString operatorIdAt(int column) const;
    // The operator column of the n-th operator (0-based), -1 when there is none.
    int columnOfOperator(int operatorIndex) const;
    const std::optional<PlanningState>& state() const { return m_state; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant clientData(const AttributionRow& row, int role) const;
    QVariant operatorData(const AttributionRow& row, int operatorIndex, int role) const;

    std::optional<PlanningState> m_state;
    QList<AttributionRow> m_rows;
    QList<QColor> m_colors;
    QList<QIcon> m_dots;
    QString m_selectedClientId;
};
