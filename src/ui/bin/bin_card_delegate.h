#pragma once

#include "domain/bin/bin_records.h"
#include "ui/widgets/card_delegate.h"
#include "ui/widgets/record_table_model.h"

#include <functional>

// Draws one binned record as a card (BinItemCard): name with the orange
// chip of the devices holding its purge back, parent name, deletion date,
// active references under the kind's header, the records deleted with it,
// and at the right the outlined Restore button and the red purge button,
// drawn disabled while devices hold the purge back.
//
// Its buttons are "restore" (also Enter) and "purge" (also Delete); the
// chip's tooltip lists the blocking devices.
class BinCardDelegate : public CardDelegate {
    Q_OBJECT
public:
    struct Context {
        std::function<QString()> kindKey;
        std::function<QList<SyncStatusEntry>()> syncStatus;
    };

    BinCardDelegate(const RecordTableModel<BinItem>* model, Context context, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QList<CardButton> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString enterAction(const QModelIndex& index) const override;

    // Where the card of `rect` draws its buttons and chip (tests click them).
    struct Geometry {
        QRect card;
        QRect restore;
        QRect purge;
        QRect chip; // empty without blocking devices
        int height = 0;
    };
    Geometry geometry(const QStyleOptionViewItem& option, const BinItem& item) const;

protected:
    QString toolTipAt(const QPoint& pos, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const override;

private:
    const RecordTableModel<BinItem>* m_model;
    Context m_context;
};
