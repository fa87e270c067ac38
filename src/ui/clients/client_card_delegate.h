#pragma once

#include "domain/clients/client.h"
#include "ui/clients/multi_level_completion_badges.h"

#include <QStyledItemDelegate>
#include <functional>

// Draws one client of the list as a card: a blue building icon, the name,
// the address, "zone • frequency" with the numbers of locations and
// machines, and at the right the completion badges and a red delete button.
// The selected client's card is tinted and outlined in the primary colour.
// All cards have one height, so a long list lays out at once.
//
// A click on the drawn delete button comes out as deleteClicked(row), one
// elsewhere on the card as cardClicked(row) (rows of the view's model); the
// badges answer with their tooltips.
class ClientCardDelegate : public QStyledItemDelegate {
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
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static constexpr int cardHeight = 96;
    // Where the card in `itemRect` draws its delete button (tests click it).
    static QRect deleteButtonRect(const QRect& itemRect);

Q_SIGNALS:
    void deleteClicked(int row);
    // A left click anywhere else on the card.
    void cardClicked(int row);

private:
    QList<MultiLevelCompletionBadges::Placed> badges(const QStyleOptionViewItem& option,
                                                     const Client& client) const;

    Context m_context;
};
