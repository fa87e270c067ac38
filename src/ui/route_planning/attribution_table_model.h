#pragma once

#include "domain/route_planning/attribution_query.h"
#include "domain/route_planning/attribution_rows.h"
#include "ui/widgets/keyed_table_model.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <optional>

// The attribution table's cells: one row per client (without deleted ones in
// creation mode), the columns "Client", "Machines", then one per operator.
// It holds the rows computed from the snapshot and the pending changes; an
// assignment recomputes them and repaints, never rebuilds the views. A query
// (search, zone, unassigned only, sort) picks the rows shown and their order;
// the order then stays while assignments are made, so a row never jumps away
// from under the keyboard, until the query or the snapshot changes.
class AttributionTableModel : public KeyedTableModel {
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

    // A new snapshot. Of the same week with the same operators the rows
    // follow it by client (removed, moved, inserted), so the view keeps its
    // place; another week or other operators lay rows and columns out again.
    void setState(const std::optional<PlanningState>& state, const PendingChanges& pending);
    // The same snapshot seen through other pending changes: the rows of the
    // machines whose pending operator changed are computed again and repaint.
    void setPendingChanges(const PendingChanges& pending);
    void setSelectedClientId(const QString& clientId);
    void setQuery(const AttributionQuery& query);
    const AttributionQuery& query() const { return m_query; }
    // The operators whose columns show (empty: all); digits follow them.
    void setShownOperatorIds(const QSet<QString>& operatorIds);
    bool isColumnShown(int column) const;
    // Rows of every client, whatever the query: the screen counts them.
    int clientTotal() const { return int(m_rows.size()); }

    // Sorting from the headers: the client column by name, the machines
    // column and an operator's column by count.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowOfClient(const QString& clientId) const;
    QString clientIdAt(int row) const;
    // "" outside the operator columns.
    QString operatorIdAt(int column) const;
    int columnOfOperatorId(const QString& operatorId) const;
    // The operator column of the n-th shown operator (0-based), -1 when there is none.
    int columnOfOperator(int operatorIndex) const;
    const std::optional<PlanningState>& state() const { return m_state; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void applyQuery();
    QList<int> queriedOrder() const;
    QStringList shownClientIds() const;
    void moveToOrder(const QStringList& before, const QList<int>& order);
    void updateShownRows();
    QVariant clientData(const AttributionRow& row, int role) const;
    QVariant operatorData(const AttributionRow& row, int operatorIndex, int role) const;

    std::optional<PlanningState> m_state;
    PendingChanges m_pending;
    QList<AttributionRow> m_rows;
    QList<QString> m_searchTexts;        // parallel to m_rows
    QHash<QString, int> m_rowOfClientId; // into m_rows
    QList<int> m_order;                  // shown row → index into m_rows
    QList<int> m_shownRowOf;             // index into m_rows → shown row, -1
    AttributionQuery m_query;
    QSet<QString> m_shownOperatorIds;
    // The m_rows index each machine is counted in, so a change redraws only its rows.
    QHash<QString, int> m_rowOfSerial;
    QList<QColor> m_colors;
    QList<QIcon> m_dots;
    QString m_selectedClientId;
};
