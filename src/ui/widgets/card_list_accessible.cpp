/*
 * Presents the card list to assistive technology as a list with one item per model row, whose
 * buttons are actions of the item rather than children. Qt asks cardListFactory() for a view's
 * interface, and the list then makes its cards on demand in child() and remembers them by id. A
 * card stores no text or state but asks the view and model each time, and actions go back to the
 * view. installCardListAccessibility() has to run before a view's interface is first requested.
 */
#include "ui/widgets/card_list_accessible.h"

#include "ui/widgets/card_list_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace {

// The accessible text comes first; a model that gives none is read by its display text.
QString cardText(const QModelIndex& index) {
    const QString text = index.data(Qt::AccessibleTextRole).toString();
    return text.isEmpty() ? index.data(Qt::DisplayRole).toString() : text;
}

// One card: it holds its row by a persistent index, so after a reload it
// still names the record it was made for, or is no longer valid.
class CardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardAccessible(CardListView* view, const QModelIndex& index) : m_view(view), m_index(index) {}

    // A reader may keep the interface after the row or the whole view has gone, in which case the
    // persistent index is invalid or the QPointer is null. Methods that read the row test this
    // first.
    bool isValid() const override { return m_view && m_index.isValid(); }
    // A card is painted, not a widget, so there is no object to name. That is also why the list
    // has to track the cards by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}
    int row() const { return m_index.row(); }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return cardText(m_index);
        // What can be done now, for a reader that does not list actions.
        if (t == QAccessible::Description) {
            QStringList labels;
            for (const CardButton& button : m_view->buttonsOf(m_index))
                if (button.enabled)
                    labels.append(button.label);
            return labels.join(QStringLiteral(", "));
        }
        return {};
    }

    QRect rect() const override {
        if (!isValid())
            return {};
        // visualRect() is in viewport coordinates while a reader expects screen coordinates, so
        // the corner is mapped and the size kept.
        const QRect local = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        // Keyboard focus stays on the view; a card counts as focused when it is the current one of
        // a view that has it.
        s.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        s.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
        if (!m_view->viewport()->rect().intersects(m_view->visualRect(m_index)))
            s.offscreen = true;
        return s;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the action interface is the second base and lies at another address
        // than the object's start, so a bare `this` returned as void* would be wrong.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // The open entry, then every button by its own label: a disabled one
    // stays listed, as it stays drawn, and does nothing.
    QStringList actionNames() const override {
        QStringList names;
        if (!isValid() || m_view->cardDelegate() == nullptr)
            return names;
        const QString open = m_view->cardDelegate()->openLabel(m_index);
        if (!open.isEmpty())
            names.append(open);
        for (const CardButton& button : m_view->buttonsOf(m_index))
            names.append(button.label);
        return names;
    }

    void doAction(const QString& name) override {
        if (!isValid() || m_view->cardDelegate() == nullptr)
            return;
        // Actions are known by label, and the open entry is tried first, as it is listed first.
        // Labels on one card should therefore differ, since the first match wins. A name that fits
        // nothing, perhaps from before a reload, has no effect.
        if (name == m_view->cardDelegate()->openLabel(m_index)) {
            m_view->activate(m_index);
            return;
        }
        for (const CardButton& button : m_view->buttonsOf(m_index))
            if (button.label == name) {
                m_view->trigger(m_index, button.action);
                return;
            }
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        if (!isValid())
            return {};
        // A key of 0 means the button has none, and the reader then gets an empty list.
        for (const CardButton& button : m_view->buttonsOf(m_index))
            if (button.label == name && button.key != 0)
                return {QKeySequence(button.key).toString(QKeySequence::NativeText)};
        return {};
    }

private:
    QPointer<CardListView> m_view;
    QPersistentModelIndex m_index;
};

// The list: its children are the cards, in row order, as the view counts
// them when it tells a screen reader which card has the focus.
class CardListAccessibleList : public QAccessibleWidget {
public:
    explicit CardListAccessibleList(CardListView* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~CardListAccessibleList() override {
        // The cards belong to no QObject whose end would remove them, so the list deletes the
        // interfaces it registered.
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    CardListView* view() const { return static_cast<CardListView*>(widget()); }

    int childCount() const override {
        const QAbstractItemModel* model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    QAccessibleInterface* child(int row) const override {
        // Without a model childCount() is 0, so this range test also guards the use of the model
        // below.
        if (row < 0 || row >= childCount())
            return nullptr;
        if (const auto found = m_children.constFind(row); found != m_children.cend()) {
            auto* cached = static_cast<CardAccessible*>(QAccessible::accessibleInterface(*found));
            // A cached card is good only while it still sits at the row asked for. If a row is
            // inserted above the card cached under 2, its row() becomes 3, so it is deleted and a
            // new card is made for row 2.
            if (cached != nullptr && cached->isValid() && cached->row() == row)
                return cached;
            QAccessible::deleteAccessibleInterface(*found);
            m_children.remove(row);
        }
        const QModelIndex index = view()->model()->index(row, view()->modelColumn(), view()->rootIndex());
        auto* card = new CardAccessible(view(), index);
        // Registering hands the card to Qt's cache. Keeping the id instead of a pointer lets the
        // lookup above yield null if the interface has been deleted elsewhere.
        m_children.insert(row, QAccessible::registerAccessibleInterface(card));
        return card;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // These tests come before the unchecked cast below: a list item whose parent is this list
        // is a CardAccessible.
        if (child == nullptr || child->role() != QAccessible::ListItem || child->parent() != this)
            return -1;
        const auto* card = static_cast<const CardAccessible*>(child);
        return card->isValid() ? card->row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        // Uses the same conditions as `focused` in a card's state(), so list and card agree on
        // which one has the focus.
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    // Mutable because child() is const in Qt's interface and yet fills and prunes this cache.
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* cardListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("CardListView") || qobject_cast<CardListView*>(object) != nullptr) {
        // The name may match while the object is null or of another type, so the object decides.
        // Returning null lets Qt go on to its other factories.
        if (auto* view = qobject_cast<CardListView*>(object))
            return new CardListAccessibleList(view);
    }
    return nullptr;
}

} // namespace

void installCardListAccessibility() {
    // A static local is initialised once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(cardListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
