#pragma once

#include "domain/machines/machine.h"
#include "ui/widgets/record_table_model.h"

#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class MachineReferences;

// Draws one machine as a card: the coffee-machine icon, the type name (in
// its dependency style) and the serial, the client and location names in
// theirs, the pending serial pill, the completion badges and the delete
// button. A click on the drawn delete button comes out as deleteClicked,
// a click anywhere else on the card as cardClicked, never both; the badges
// and the button have tooltips. A card is as wide as the list shows it.
class MachineCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Context {
        std::function<const MachineReferences&()> references;
        std::function<std::optional<QString>()> selectedSerial;
    };

    MachineCardDelegate(const RecordTableModel<Machine>* model, Context context, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    struct Geometry {
        QRect card;
        QRect icon;
        QRect deleteButton;
        int textLeft = 0;
        int textRight = 0; // before the badges
        int height = 0;
    };
    Geometry geometry(const QStyleOptionViewItem& option, const Machine& machine) const;

Q_SIGNALS:
    void deleteClicked(int sourceRow);
    void cardClicked(int sourceRow);

private:
    const Machine& machineAt(const QModelIndex& index) const;

    const RecordTableModel<Machine>* m_model;
    Context m_context;
    // Where the left button went down, when the view told: a release on the
    // delete button deletes only after a press on it.
    bool m_pressSeen = false;
    bool m_pressedOnDelete = false;
};
