#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <typeindex>
#include <unordered_map>

class Navigator;

// Long-lived objects looked up by type. An object is either permanent or
// bound to the navigator entry on top when it was created; it is destroyed
// (its public onClose() run first, if it has one) when that entry leaves the
// stack. Registration runs the object's public onInit(), if it has one.
class ServiceRegistry {
public:
    static ServiceRegistry& instance();

    // The registered object of type T, creating it first when only a factory
    // is registered; nullptr when there is neither.
    template <class T> T* find();

    // Whether T is registered, as an object or as a factory (creates nothing).
    template <class T> bool isRegistered() const { return m_entries.count(std::type_index(typeid(T))) != 0; }

    // Takes ownership of `object`. An object already registered under T is
    // closed and destroyed first.
    template <class T> T* put(T* object, bool permanent = false);

    // Registers a factory, bound to the navigator entry on top; the object is
    // created at the first find<T>(). Does nothing when T is already registered.
    template <class T> void lazyPut(std::function<T*()> factory);

    // Closes and destroys the object of type T now; false when there was none.
    template <class T> bool remove() { return removeKey(std::type_index(typeid(T)), false); }

    // Closes and destroys everything (tests, and the end of the process).
    void clear();

private:
    struct Entry {
        void* object = nullptr;
        std::function<void*()> create; // lazy entries, until first lookup
        std::function<void(void*)> close;
        std::function<void(void*, bool deferred)> destroy;
        bool permanent = false;
        quint64 routeEntry = 0; // 0: not bound to any route
    };

    template <class T> static Entry makeEntry();
    template <class T> static void runInit(T* object);

    // The id of the navigator entry on top, watching that navigator so bound
    // objects go with their route.
    quint64 bindToTop();
    void onRouteRemoved(quint64 entryId);
    bool removeKey(std::type_index key, bool deferred);
    static void dispose(Entry& entry, bool deferred);

    std::unordered_map<std::type_index, Entry> m_entries;
    QPointer<Navigator> m_watched;
};

template <class T> void ServiceRegistry::runInit(T* object) {
    if constexpr (requires { object->onInit(); }) {
        // A coroutine onInit starts here and finishes on its own.
        static_cast<void>(object->onInit());
    }
}

template <class T> ServiceRegistry::Entry ServiceRegistry::makeEntry() {
    Entry entry;
    entry.close = [](void* object) {
        if constexpr (requires(T * t) { t->onClose(); }) {
            static_cast<void>(static_cast<T*>(object)->onClose());
        } else {
            Q_UNUSED(object);
        }
    };
    entry.destroy = [](void* object, bool deferred) {
        T* typed = static_cast<T*>(object);
        if constexpr (std::is_base_of_v<QObject, T>) {
            // Deferred when a route leaves: the object may be the one whose
            // code asked for the navigation, still on the call stack.
            if (deferred)
                typed->deleteLater();
            else
                delete typed;
        } else {
            Q_UNUSED(deferred);
            delete typed;
        }
    };
    return entry;
}

template <class T> T* ServiceRegistry::find() {
    const auto it = m_entries.find(std::type_index(typeid(T)));
    if (it == m_entries.end())
        return nullptr;
    if (!it->second.object && it->second.create) {
        T* object = static_cast<T*>(it->second.create());
        // Re-looked up: the factory may have registered other objects.
        auto& entry = m_entries.at(std::type_index(typeid(T)));
        entry.object = object;
        entry.create = nullptr;
        entry.routeEntry = bindToTop();
        runInit(object);
        return object;
    }
    return static_cast<T*>(it->second.object);
}

template <class T> T* ServiceRegistry::put(T* object, bool permanent) {
    removeKey(std::type_index(typeid(T)), false);
    Entry entry = makeEntry<T>();
    entry.object = object;
    entry.permanent = permanent;
    if (!permanent)
        entry.routeEntry = bindToTop();
    m_entries.emplace(std::type_index(typeid(T)), std::move(entry));
    runInit(object);
    return object;
}

template <class T> void ServiceRegistry::lazyPut(std::function<T*()> factory) {
    if (m_entries.count(std::type_index(typeid(T))))
        return;
    Entry entry = makeEntry<T>();
    entry.create = [factory = std::move(factory)]() -> void* {
        return factory();
    };
    entry.routeEntry = bindToTop();
    m_entries.emplace(std::type_index(typeid(T)), std::move(entry));
}
