/*
 * Presents a SlippyMap to assistive technology as a tree: the map's items come first as
 * button-like children, then the widget's ordinary child widgets. The factory builds one interface
 * for the map, which creates the item interfaces on demand and keeps their ids. An item interface
 * holds only an index and asks the map for name, rectangle and state at each query, so it caches
 * nothing that could go stale. Indexes run through the markers and then the clusters, the order
 * the map itself uses for keyboard focus.
 */
#include "ui/map/slippy_map_accessible.h"

#include "ui/map/slippy_map.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace {

class MarkerAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Bound to a place in the item list, not to a marker id: after the list is replaced, the same
    // interface describes whatever now sits at that index.
    MarkerAccessible(SlippyMap* map, int index) : m_map(map), m_index(index) {}

    // The map pointer turns null when the widget is destroyed, and the index can lie past the end
    // once there are fewer items; the queries below return empty results in both cases.
    bool isValid() const override { return m_map && m_index < m_map->itemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_map && m_map->window() ? m_map->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_map ? QAccessible::queryAccessibleInterface(m_map.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        // A marker whose label was left out for want of room keeps its name.
        if (t == QAccessible::Name)
            return m_map->itemName(m_index);
        if (t == QAccessible::Description)
            return m_map->itemDescription(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // Rounds outwards to whole pixels: a span from 10.4 to 30.4 becomes 10 to 31, so the item
        // stays fully covered.
        const QRect local = m_map->itemRect(m_index).toAlignedRect();
        return QRect(m_map->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = m_map->hasFocus() && m_map->focusedMarker() == m_index;
        // Cluster indexes start at markers().size(), so this test also guards the list access
        // below; a cluster is never selectable.
        const bool marker = m_index < m_map->markers().size();
        state.selectable = marker;
        state.selected = marker && (m_map->markers()[m_index].selected || m_map->isMarked(m_index));
        // Inside a cluster: the cluster stands for it.
        state.invisible = !m_map->isItemShown(m_index);
        if (!m_map->rect().intersects(m_map->itemRect(m_index).toAlignedRect()))
            state.offscreen = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // With two base classes, the void pointer has to address the action base itself, because
        // the caller casts it straight back to that type.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override {
        if (!isValid())
            return;
        if (name == pressAction()) {
            m_map->activateItem(m_index);
        } else if (name == setFocusAction()) {
            // An item reports itself focused only when the widget has focus and the item is the
            // current one, so both calls are needed.
            m_map->setFocus(Qt::OtherFocusReason);
            m_map->setFocusedMarker(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<SlippyMap> m_map;
    int m_index;
};

class SlippyMapAccessible : public QAccessibleWidget {
public:
    explicit SlippyMapAccessible(SlippyMap* map) : QAccessibleWidget(map, QAccessible::Client) {}
    ~SlippyMapAccessible() override {
        // The item interfaces have no QObject whose destruction would release them, so they are
        // removed from Qt's registry here.
        for (QAccessible::Id id : std::as_const(m_markerIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return markerCount() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0)
            return nullptr;
        if (index < markerCount())
            return markerInterface(index);
        // Shifts past the items: with 12 of them, child 13 is the widget's own child 1.
        // indexOfChild() applies the reverse shift.
        return QAccessibleWidget::child(index - markerCount());
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // Searches only interfaces already created, so a lookup creates none.
        for (int i = 0; i < m_markerIds.size() && i < markerCount(); ++i) {
            if (QAccessible::accessibleInterface(m_markerIds[i]) == child)
                return i;
        }
        const int own = QAccessibleWidget::indexOfChild(child);
        return own < 0 ? -1 : own + markerCount();
    }

    QAccessibleInterface* focusChild() const override {
        SlippyMap* m = map();
        if (m->hasFocus() && m->focusedMarker() >= 0)
            return markerInterface(m->focusedMarker());
        return QAccessibleWidget::focusChild();
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        SlippyMap* m = map();
        // Qt passes screen coordinates here, while the map's hit tests expect widget ones.
        const QPoint local = m->mapFromGlobal(QPoint(x, y));
        const int index = m->markerAt(local);
        if (index >= 0)
            return markerInterface(index);
        const int cluster = m->clusterAt(local);
        // With 10 markers, cluster 1 is item 11.
        if (cluster >= 0)
            return markerInterface(int(m->markers().size()) + cluster);
        return QAccessibleWidget::childAt(x, y);
    }

private:
    SlippyMap* map() const { return static_cast<SlippyMap*>(widget()); }
    // Markers, then clusters.
    int markerCount() const { return map()->itemCount(); }

    QAccessibleInterface* markerInterface(int index) const {
        // Interfaces follow the marker at a place in the list; a shorter
        // list lets the extra ones go.
        while (m_markerIds.size() > markerCount())
            QAccessible::deleteAccessibleInterface(m_markerIds.takeLast());
        // Fills every place up to the index, so that list position and item index stay equal:
        // asking for item 4 first creates items 0 to 4.
        while (m_markerIds.size() <= index)
            m_markerIds.append(QAccessible::registerAccessibleInterface(
                new MarkerAccessible(map(), int(m_markerIds.size()))));
        return QAccessible::accessibleInterface(m_markerIds[index]);
    }

    mutable QList<QAccessible::Id> m_markerIds;
};

QAccessibleInterface* slippyMapFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("SlippyMap") && object && object->isWidgetType())
        return new SlippyMapAccessible(static_cast<SlippyMap*>(object));
    // Null tells Qt that this factory does not handle the class, so it can look elsewhere.
    return nullptr;
}

} // namespace

void installSlippyMapAccessibility() {
    // A function-local static is initialised once, so repeated calls don't install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(slippyMapFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
