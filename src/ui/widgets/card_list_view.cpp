/*
 * Turns pointer, key and menu input on a list of cards into two signals: cardActivated for the
 * card itself and actionTriggered for one of its buttons. The buttons are not widgets: the
 * delegate computes them on demand and they are hit-tested against the pointer. A press is
 * remembered in persistent indexes and decided on release, so it survives rows moving in between.
 * The delegate also holds the hovered and pressed button, and the view repaints the cards
 * concerned when these change.
 */
#include "ui/widgets/card_list_view.h"

#include "ui/widgets/card_list_accessible.h"
#include "ui/widgets/record_table_model.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

CardListView::CardListView(QWidget* parent) : QListView(parent) {
    installCardListAccessibility();
    setMouseTracking(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void CardListView::setCardDelegate(CardDelegate* delegate) {
    m_delegate = delegate;
    setItemDelegate(delegate);
}

QString CardListView::keyOf(const QModelIndex& index) {
    return index.isValid() ? index.data(RecordKeyRole).toString() : QString();
}

// A linear scan in row order, where the first match wins. The empty key is refused up front
// because rows that are not records also give an empty key and would match.
QModelIndex CardListView::indexOfKey(const QString& key) const {
    if (key.isEmpty() || model() == nullptr)
        return {};
    for (int row = 0; row < model()->rowCount(rootIndex()); ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        if (keyOf(index) == key)
            return index;
    }
    return {};
}

QList<CardButton> CardListView::buttonsOf(const QModelIndex& index) const {
    if (m_delegate == nullptr || keyOf(index).isEmpty())
        return {};
    // The option is prepared as for painting, with the card's current rectangle, so the result
    // holds only until the next scroll, resize or model change.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->buttons(option, index);
}

QRect CardListView::buttonRect(const QString& key, const QString& action) const {
    for (const CardButton& button : buttonsOf(indexOfKey(key)))
        if (button.action == action)
            return button.rect;
    return {};
}

bool CardListView::trigger(const QModelIndex& index, const QString& action) {
    // Read before the signal: a slot may change the model, after which the index must not be used.
    const QString key = keyOf(index);
    for (const CardButton& button : buttonsOf(index)) {
        if (button.action != action)
            continue;
        if (!button.enabled)
            return false;
        Q_EMIT actionTriggered(key, action);
        return true;
    }
    return false;
}

void CardListView::activate(const QModelIndex& index) {
    const QString key = keyOf(index);
    if (!key.isEmpty())
        Q_EMIT cardActivated(key);
}

void CardListView::repaintCard(const QPersistentModelIndex& index) {
    if (index.isValid())
        viewport()->update(visualRect(index));
}

void CardListView::setHover(const QPoint& pos) {
    if (m_delegate == nullptr)
        return;
    const QModelIndex index = indexAt(pos);
    // cardButtonAt points into the list: it must outlive the pointer.
    const QList<CardButton> buttons = buttonsOf(index);
    const CardButton* button = cardButtonAt(buttons, pos);
    const QPersistentModelIndex hovered =
        button != nullptr ? QPersistentModelIndex(index) : QPersistentModelIndex();
    // Taken before setHovered overwrites it, so that the card losing the highlight is repainted as
    // well as the one gaining it.
    const QPersistentModelIndex before = m_delegate->hoveredIndex();
    m_delegate->setHovered(hovered, button != nullptr ? button->action : QString());
    repaintCard(before);
    repaintCard(hovered);
}

void CardListView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Forgets an earlier click first; a press with another mouse button then leaves nothing for
    // the release to open.
    m_clickIndex = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton) {
        const QList<CardButton> buttons = buttonsOf(index);
        if (const CardButton* button = cardButtonAt(buttons, pos)) {
            // A press on a button is the button's alone: no selection, no
            // current card change, no click of the card on release.
            m_pressedIndex = index;
            m_pressedAction = button->action;
            if (m_delegate != nullptr)
                m_delegate->setPressed(m_pressedIndex, m_pressedAction);
            repaintCard(m_pressedIndex);
            event->accept();
            return;
        }
        m_clickIndex = index;
    }
    QListView::mousePressEvent(event);
}

void CardListView::mouseMoveEvent(QMouseEvent* event) {
    setHover(event->position().toPoint());
    if (m_pressedIndex.isValid()) {
        event->accept();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void CardListView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // The action is tested too, because the index turns invalid when the pressed row is removed;
    // the release still belongs to the button and must not reach the list.
    if (m_pressedIndex.isValid() || !m_pressedAction.isEmpty()) {
        const QPersistentModelIndex pressed = m_pressedIndex;
        const QString action = m_pressedAction;
        // Cleared before trigger, whose slots may run code that comes back to this view.
        m_pressedIndex = QPersistentModelIndex();
        m_pressedAction.clear();
        if (m_delegate != nullptr)
            m_delegate->setPressed({}, {});
        repaintCard(pressed);
        // Only a release over the same button of the same card presses it.
        const QList<CardButton> buttons = buttonsOf(index);
        const CardButton* button = cardButtonAt(buttons, pos);
        if (event->button() == Qt::LeftButton && pressed.isValid() && pressed == index && button != nullptr &&
            button->action == action)
            trigger(index, action);
        event->accept();
        return;
    }
    const QPersistentModelIndex started = m_clickIndex;
    m_clickIndex = QPersistentModelIndex();
    QListView::mouseReleaseEvent(event);
    // Opens the card only if press and release hit the same card and the release is off its
    // buttons. The list handles the release first.
    if (event->button() == Qt::LeftButton && started.isValid() && started == index &&
        cardButtonAt(buttonsOf(index), pos) == nullptr)
        activate(index);
}

void CardListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click on a button is a second press of it, never a
    // double click of the card.
    if (cardButtonAt(buttonsOf(indexAt(event->position().toPoint())), event->position().toPoint()) !=
        nullptr) {
        mousePressEvent(event);
        return;
    }
    // The first release already cleared m_clickIndex and this event does not set it for the same
    // card, so two quick clicks open the card once.
    QListView::mouseDoubleClickEvent(event);
}

void CardListView::leaveEvent(QEvent* event) {
    if (m_delegate != nullptr) {
        const QPersistentModelIndex before = m_delegate->hoveredIndex();
        m_delegate->setHovered({}, {});
        repaintCard(before);
    }
    QListView::leaveEvent(event);
}

void CardListView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // Keys with a modifier stay with the list. Enter is decided before the buttons' own keys, and
    // a key that matches a disabled button is still consumed although trigger refuses it.
    if (m_delegate != nullptr && !keyOf(current).isEmpty() && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            const QString action = m_delegate->enterAction(current);
            if (action.isEmpty())
                activate(current);
            else
                trigger(current, action);
            event->accept();
            return;
        }
        for (const CardButton& button : buttonsOf(current)) {
            if (button.key != 0 && button.key == event->key()) {
                trigger(current, button.action);
                event->accept();
                return;
            }
        }
    }
    QListView::keyPressEvent(event);
}

QMenu* CardListView::buildMenu(const QModelIndex& index) {
    const QString key = keyOf(index);
    if (m_delegate == nullptr || key.isEmpty())
        return nullptr;
    // The entries capture key and action by value, not the index, as rows may move or go while the
    // menu is open. They emit directly, so the enabled state is the one at build time.
    auto* menu = new QMenu(this);
    menu->setObjectName(m_menuName);
    const QString open = m_delegate->openLabel(index);
    if (!open.isEmpty())
        menu->addAction(open, this, [this, key] { Q_EMIT cardActivated(key); });
    for (const CardButton& button : buttonsOf(index)) {
        const QString action = button.action;
        QAction* entry =
            menu->addAction(button.label, this, [this, key, action] { Q_EMIT actionTriggered(key, action); });
        entry->setEnabled(button.enabled);
    }
    return menu;
}

void CardListView::contextMenuEvent(QContextMenuEvent* event) {
    const bool byPointer = event->reason() == QContextMenuEvent::Mouse;
    QModelIndex index = byPointer ? indexAt(event->pos()) : QModelIndex();
    // The menu key, or a pointer off the cards, falls back to the current card; the menu then
    // opens at that card's centre.
    if (!index.isValid())
        index = currentIndex();
    QMenu* menu = buildMenu(index);
    if (menu == nullptr)
        return;
    // popup returns at once, so the menu has to delete itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint at =
        byPointer && indexAt(event->pos()).isValid() ? event->pos() : visualRect(index).center();
    menu->popup(viewport()->mapToGlobal(at));
}
