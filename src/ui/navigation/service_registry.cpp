/*
 * Ends registered objects together with their route. bindToTop() supplies the entry id an object
 * is stored with, and the navigator's routeRemoved signal brings that id back to onRouteRemoved(),
 * which removes what is bound to it.
 */
#include "ui/navigation/service_registry.h"

#include "ui/navigation/navigator.h"

ServiceRegistry& ServiceRegistry::instance() {
    static ServiceRegistry registry;
    return registry;
}

quint64 ServiceRegistry::bindToTop() {
    Navigator* navigator = Navigator::instance();
    if (!navigator)
        return 0;
    // Connects once per navigator; a second connection would repeat the clean-up.
    if (m_watched != navigator) {
        m_watched = navigator;
        QObject::connect(navigator, &Navigator::routeRemoved, navigator,
                         [this](const QString&, quint64 entryId) { onRouteRemoved(entryId); });
    }
    return navigator->currentEntryId();
}

void ServiceRegistry::onRouteRemoved(quint64 entryId) {
    if (entryId == 0)
        return;
    // Keys are collected first, since removeKey() erases from the map being walked.
    std::vector<std::type_index> bound;
    for (const auto& [key, entry] : m_entries)
        if (!entry.permanent && entry.routeEntry == entryId)
            bound.push_back(key);
    for (const std::type_index& key : bound)
        removeKey(key, true);
}

bool ServiceRegistry::removeKey(std::type_index key, bool deferred) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    // Out of the map before its hooks run, so that they see it gone.
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    dispose(entry, deferred);
    return true;
}

void ServiceRegistry::dispose(Entry& entry, bool deferred) {
    // A factory that was not used yet has nothing to close.
    if (!entry.object)
        return;
    entry.close(entry.object);
    entry.destroy(entry.object, deferred);
}

void ServiceRegistry::clear() {
    // Starts from begin() each time, because a close hook may change the map.
    while (!m_entries.empty())
        removeKey(m_entries.begin()->first, false);
}
