#pragma once

#include "ui/widgets/card_delegate.h"

#include <QListView>
#include <QPersistentModelIndex>

class QMenu;

// A list of cards drawn by a CardDelegate over a model whose rows carry
// their record's key (RecordKeyRole). It turns the cards' buttons into
// actions on that key, whatever row the record has moved to since:
// - the pointer: a button acts when pressed and released over it, a press
//   on a button neither selects nor opens the card, and a click elsewhere
//   on the card opens it (cardActivated);
// - the keyboard, on the current card: Enter runs the delegate's Enter
//   action or opens the card, a button's key (Delete) presses it, the menu
//   key opens the context menu;
// - the context menu: "open" first, then every button, disabled ones greyed;
// - a screen reader: each card is a list item named by the model's
//   accessible text whose actions are the same buttons.
class CardListView : public QListView {
    Q_OBJECT
public:
    explicit CardListView(QWidget* parent = nullptr);

    void setCardDelegate(CardDelegate* delegate);
    CardDelegate* cardDelegate() const { return m_delegate; }

    // The record key of a row; empty for a row that is not a record.
    static QString keyOf(const QModelIndex& index);
    // The row showing the record `key`; invalid when none does.
    QModelIndex indexOfKey(const QString& key) const;
    // The buttons of the card of `index` where they are drawn now, in
    // viewport coordinates (tests click them).
    QList<CardButton> buttonsOf(const QModelIndex& index) const;
    QRect buttonRect(const QString& key, const QString& action) const;
    // Presses the card's button `action` as a click would: emits
    // actionTriggered when the card has that button, enabled.
    bool trigger(const QModelIndex& index, const QString& action);
    void activate(const QModelIndex& index);

    // The context menu of the card of `index`, not yet shown; null for a
    // row that is not a record. Its entries act on the key the card had
    // when the menu was built.
    QMenu* buildMenu(const QModelIndex& index);
    void setMenuObjectName(const QString& name) { m_menuName = name; }

Q_SIGNALS:
    // A button of the card of record `key` was used (pointer, key, menu or
    // screen reader); only for enabled buttons.
    void actionTriggered(const QString& key, const QString& action);
    // The card of record `key` was clicked off its buttons, chosen with
    // Enter or opened from the menu.
    void cardActivated(const QString& key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHover(const QPoint& pos);
    void repaintCard(const QPersistentModelIndex& index);

    CardDelegate* m_delegate = nullptr;
    QString m_menuName;
    QPersistentModelIndex m_pressedIndex; // the card a button was pressed on
    QString m_pressedAction;
    QPersistentModelIndex m_clickIndex; // the card a plain click started on
};
