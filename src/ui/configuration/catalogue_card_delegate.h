#pragma once

#include "domain/configuration/catalogue_card.h"

#include <QStyledItemDelegate>
#include <functional>

// Draws the lines of a catalogue list: record cards (leading emoji or icon,
// title, subtitle or week strip, delete button at the right end; the
// selected one tinted with a 2-pixel primary border) and group headings.
class CatalogueCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using CardAt = std::function<const CatalogueCard*(const QModelIndex&)>;
    using IsSelected = std::function<bool(const QString& id)>;

    CatalogueCardDelegate(CardAt cardAt, IsSelected isSelected, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a card's delete button sits within the card's rectangle.
    static QRect deleteButtonRect(const QRect& itemRect);

private:
    void paintGroup(QPainter* painter, const QRect& rect, const CatalogueCard& card) const;
    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const CatalogueCard& card) const;

    CardAt m_cardAt;
    IsSelected m_isSelected;
};
