#pragma once

#include <QHashFunctions>

// The panes the dashboard shell shows, by their index in the shell. What each
// pane is (route, title, sidebar entry, flags, page) is its row in the ui's
// pane table.
enum class Pane : int {
    none = -1, // no sidebar item highlighted
    home = 0,
    clients = 1,
    machines = 2,
    refills = 3,
    homeWithoutCallbacks = 4, // no control leads here
    categories = 5,
    items = 6,
    machineTypes = 7,
    visitFrequencies = 8,
    zones = 9,
    about = 10,
    planning = 11,
    attribution = 12,
    vanStock = 13,
    clientForm = 14,
    machineForm = 15,
    bin = 16,
};

inline int paneIndex(Pane pane) { return static_cast<int>(pane); }

inline size_t qHash(Pane pane, size_t seed = 0) noexcept { return qHash(paneIndex(pane), seed); }
