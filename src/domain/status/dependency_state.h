#pragma once

// Whether a record that another record points to still exists.
enum class DependencyState {
    active,  // the referenced record exists
    deleted, // it is in the bin
    unset,   // nothing is referenced
};
