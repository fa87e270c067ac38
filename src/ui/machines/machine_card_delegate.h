#pragma once

#include "domain/machines/machine.h"
#include "ui/widgets/card_delegate.h"
#include "ui/widgets/record_table_model.h"

#include <functional>
#include <optional>

class MachineReferences;

// Draws one machine as a card: the coffee-machine icon, the type name (in
// its dependency style) and the serial, the client and location names in
// theirs, the pending serial pill, the completion badges and the delete
// button. A card is as wide as the list shows it.
//
// Its one button is "delete" (also the Delete key); Enter and a click off
// the button open the card in the form. The badges have tooltips.
class MachineCardDelegate : public CardDelegate {
    Q_OBJECT
public:
    struct Context {
        std::function<const MachineReferences&()> references;
        std::function<std::optional<QString>()> selectedSerial;
    };

    MachineCardDelegate(const RecordTableModel<Machine>* model, Context context, QObject* parent = nullptr);

    // The action of the delete button.
    static constexpr const char* deleteAction = "delete";

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QList<CardButton> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString openLabel(const QModelIndex& index) const override;

    struct Geometry {
        QRect card;
        QRect icon;
        QRect deleteButton;
        int textLeft = 0;
        int textRight = 0; // before the badges
        int height = 0;
    };
    Geometry geometry(const QStyleOptionViewItem& option, const Machine& machine) const;

protected:
    QString toolTipAt(const QPoint& pos, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const override;

private:
    const Machine& machineAt(const QModelIndex& index) const;

    const RecordTableModel<Machine>* m_model;
    Context m_context;
};
