#pragma once

#include "domain/clients/client.h"
#include "ui/clients/multi_level_completion_badges.h"

#include "ui/widgets/card_delegate.h"

#include <functional>

// Draws one client of the list as a card: a blue building icon, the name,
// the address, "zone • frequency" with the numbers of locations and
// machines, and at the right the completion badges and a red delete button.
// The selected client's card is tinted and outlined in the primary colour.
// All cards have one height, so a long list lays out at once.
//
// Its one button is "delete" (also the Delete key); Enter and a click off
// the button open the card, and the menu offers "Edit" then "Delete". The
// badges answer with their tooltips.
class ClientCardDelegate : public CardDelegate {
    Q_OBJECT
public:
    struct Context {
        // The client shown at a row of the view's model.
        std::function<const Client&(const QModelIndex&)> clientAt;
        // "Zone name • frequency text" for a client.
        std::function<QString(const Client&)> detailLine;
        std::function<bool(const Client&)> isSelected;
    };

    explicit ClientCardDelegate(Context context, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QList<CardButton> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString openLabel(const QModelIndex& index) const override;

    static constexpr int cardHeight = 96;
    // Where the card in `itemRect` draws its delete button (tests click it).
    static QRect deleteButtonRect(const QRect& itemRect);

protected:
    QString toolTipAt(const QPoint& pos, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const override;

private:
    QList<MultiLevelCompletionBadges::Placed> badges(const QStyleOptionViewItem& option,
                                                     const Client& client) const;

    Context m_context;
};
