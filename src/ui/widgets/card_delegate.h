#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

// One button drawn on a card. The same list gives the pointer its targets,
// the keyboard its keys, the context menu its entries and a screen reader
// the card's actions, so none of them can offer what another does not.
struct CardButton {
    enum class Look {
        icon,     // a round icon button (delete)
        outlined, // a pill with a coloured outline and label (Restore)
        filled,   // a pill filled with its colour (Delete permanently)
    };

    // What the button does, as the card list's owner names it ("delete").
    QString action;
    // Its tooltip, menu entry and accessible action name ("Delete").
    QString label;
    QRect rect;
    Look look = Look::icon;
    // The icon of an icon button, drawn in `color`.
    QString iconName;
    QColor color;
    bool enabled = true;
    // The key that presses it on the current card (Qt::Key_Delete); 0 for none.
    int key = 0;
};

class QPainter;

// A card's rounded body and border, as drawRoundedRect(line, radius, radius)
// with a pen of `width` would draw them, by two fills: stroking the outline
// of every card cost more than the rest of a list's paint.
void paintCardFrame(QPainter* painter, const QRectF& line, const QColor& fill, const QColor& border, qreal width,
                    qreal radius);

// The base of the card delegates: a card's buttons are data its subclass
// lays out, and this paints them with their hover and pressed states and
// answers their tooltips. The card list (CardListView) turns presses, keys,
// the menu and accessibility requests into actions on the record's key.
class CardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The buttons of the card of `index` laid out in `option.rect`; none for
    // a row that is not a record (a group heading).
    virtual QList<CardButton> buttons(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
    // The action Enter runs on the current card; empty to open the card
    // (the list's cardActivated) instead.
    virtual QString enterAction(const QModelIndex& index) const;
    // The menu entry that opens the card ("Edit"); empty when a card does
    // not open.
    virtual QString openLabel(const QModelIndex& index) const;

    // What the pointer is over or holding, for painting its state.
    void setHovered(const QPersistentModelIndex& index, const QString& action);
    void setPressed(const QPersistentModelIndex& index, const QString& action);
    const QPersistentModelIndex& hoveredIndex() const { return m_hoverIndex; }
    const QPersistentModelIndex& pressedIndex() const { return m_pressedIndex; }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    // Draws buttons(option, index); subclasses call it last in paint().
    void paintButtons(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // A tooltip for a point of the card off its buttons (a badge, a chip);
    // empty for none.
    virtual QString toolTipAt(const QPoint& pos, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const;

private:
    QPersistentModelIndex m_hoverIndex;
    QString m_hoverAction;
    QPersistentModelIndex m_pressedIndex;
    QString m_pressedAction;
};

// The button of `buttons` under `pos`; null for none.
const CardButton* cardButtonAt(const QList<CardButton>& buttons, const QPoint& pos);
