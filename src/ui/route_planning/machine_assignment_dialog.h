#pragma once

#include "domain/route_planning/machine_assignment.h"

#include <QCoroTask>
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// Gives a client's machines to operators. Machines are selected on the left
// (checkbox rows), then a target tile on the right ("Available" or an
// operator) takes the whole selection. Each tap is reported at once through
// `assigned`; the host keeps them as pending changes and saves after the
// dialog has closed. There is no cancel: Save, the close button and Escape
// all just close.
//
// Keyboard: Tab runs through the selection buttons, the rows, the tiles and
// Save; Space toggles a row; Enter or Space on a tile assigns.
class MachineAssignmentDialog : public QDialog {
    Q_OBJECT
public:
    using AssignmentCallback =
        std::function<void(const QStringList& serialNumbers, const QString& operatorId)>;

    // `preselectedOperatorId`: the tile that takes the keyboard focus first
    // (the operator of the table cell the dialog was opened from), when it is
    // enabled.
    MachineAssignmentDialog(Client client, PlanningState state, QString preselectedOperatorId = {},
                            QWidget* parent = nullptr);

    // Opens the dialog modally over `parent` (no nested event loop) and
    // completes once it has closed; `callback` gets every assignment made in
    // it. The parent may be gone by then: check it after awaiting.
    static QCoro::Task<> show(Client client, QWidget* parent, AssignmentCallback callback,
                              PlanningState state, QString preselectedOperatorId = {});
    using QDialog::show;

    const MachineAssignment& assignment() const { return m_model; }

    // The row checkbox and target tile of a machine or an operator ("" for
    // "Available"); null when absent.
    QCheckBox* checkBoxFor(const QString& serialNumber) const { return m_checks.value(serialNumber); }
    QWidget* rowFor(const QString& serialNumber) const { return m_rows.value(serialNumber); }
    QAbstractButton* tileFor(const QString& operatorId) const { return m_tiles.value(operatorId); }

    // "{n} machine", with "s" from 2 on.
    static QString countText(int count);
    // "{n} sélectionnée(s)".
    static QString selectedText(int count);
    // Background of a row held by that operator colour; grey for a deleted machine.
    static QColor rowTint(const QColor& operatorColor);

Q_SIGNALS:
    void assigned(const QStringList& serialNumbers, const QString& operatorId);

private:
    QWidget* buildHeader();
    QWidget* buildMachineColumn();
    QWidget* buildTargetColumn();
    QWidget* buildMachineRow(const Machine& machine);
    QAbstractButton* buildTile(const QString& operatorId, const QString& name, const QColor& color,
                               bool available);
    void toggle(const QString& serialNumber, bool checked);
    void tapTarget(const QString& operatorId);
    void refresh();

    MachineAssignment m_model;
    QLabel* m_selectedCount = nullptr;
    QHash<QString, QCheckBox*> m_checks;
    QHash<QString, QWidget*> m_rows;
    QHash<QString, QAbstractButton*> m_tiles;
    QList<QAbstractButton*> m_tileOrder;
};
