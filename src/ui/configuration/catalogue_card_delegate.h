#pragma once

#include "domain/configuration/catalogue_card.h"
#include "ui/widgets/card_delegate.h"

#include <functional>

// Draws the lines of a catalogue list: record cards (leading emoji or icon,
// title, subtitle or week strip, delete button at the right end; the
// selected one tinted with a 2-pixel primary border) and group headings.
// A record card has one button, "delete"; a heading has none.
class CatalogueCardDelegate : public CardDelegate {
    Q_OBJECT
public:
    using CardAt = std::function<const CatalogueCard*(const QModelIndex&)>;
    using IsSelected = std::function<bool(const QString& id)>;

    CatalogueCardDelegate(CardAt cardAt, IsSelected isSelected, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QList<CardButton> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintGroup(QPainter* painter, const QRect& rect, const CatalogueCard& card) const;
    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const CatalogueCard& card) const;

    CardAt m_cardAt;
    IsSelected m_isSelected;
};
