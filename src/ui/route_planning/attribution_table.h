#pragma once

#include "domain/route_planning/pending_changes.h"
#include "domain/route_planning/attribution_query.h"
#include "domain/route_planning/planning_state.h"

#include <QTableView>
#include <QWidget>
#include <optional>

class AttributionTableModel;
class QStackedWidget;

// The attribution table's cell grid with the client column frozen at the
// left while the operators scroll by. Keyboard: the arrows move between
// cells, Space or Enter opens the client's assignment (with the operator of
// the cell chosen), the digits 1-9 send every machine of the client to that
// operator column and 0 to nobody.
class AttributionTableView : public QTableView {
    Q_OBJECT
public:
    explicit AttributionTableView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;
    QTableView* frozenView() const { return m_frozen; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    // Space or Enter on a cell.
    void cellActivatedByKey(const QModelIndex& index);
    // A digit on a cell: 1-9 the operator column, 0 nobody.
    void digitPressed(const QModelIndex& index, int digit);
    // A printable key that is neither a digit nor Space: the start of a search.
    void textTyped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void layoutFrozen();
    void syncFrozenColumns();
    void syncShownColumns();

    QTableView* m_frozen;
};

// The table of one week: a row per client, a column per operator, the
// counts seen through the pending changes. It only shows and reports; the
// attribution screen decides.
class AttributionTable : public QWidget {
    Q_OBJECT
public:
    explicit AttributionTable(QWidget* parent = nullptr);

    void setState(const std::optional<PlanningState>& state, const PendingChanges& pending);
    void setPendingChanges(const PendingChanges& pending);
    void setSelectedClientId(const QString& clientId);
    // Rows shown and their order. The focused client stays focused while it
    // is shown; `focusFirst` makes the first row current (a search found it).
    void setQuery(const AttributionQuery& query, bool focusFirst);
    // The operators whose columns show; empty for all.
    void setShownOperators(const QSet<QString>& operatorIds);
    // Makes the client's row current, scrolled into view; `centre` puts it
    // in the middle (a search found it).
    void focusClient(const QString& clientId, bool centre);

    AttributionTableModel* model() const { return m_model; }
    AttributionTableView* view() const { return m_view; }
    // The client of the focused cell, "" for none.
    QString focusedClientId() const;

Q_SIGNALS:
    void clientTapped(const QString& clientId);
    // `operatorId` "" when the cell is not an operator's (the keyboard on the
    // client or machines column).
    void cellTapped(const QString& clientId, const QString& operatorId);
    // A digit key: every machine of the client to `operatorId`, "" nobody.
    void assignAllRequested(const QString& clientId, const QString& operatorId);
    // The current row moved to another client (keys, clicks, a search).
    void focusedClientChanged(const QString& clientId);
    void textTyped(const QString& text);

private:
    void restoreFocus(const QString& clientId, int column, bool focusFirst);
    void onActivated(const QModelIndex& index, bool fromKeyboard);
    void onDigit(const QModelIndex& index, int digit);

    AttributionTableModel* m_model;
    QStackedWidget* m_stack;
    AttributionTableView* m_view;
    QWidget* m_empty;
};
